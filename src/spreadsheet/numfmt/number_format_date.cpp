/*
 * Renders a serial date-time through a date section's tokens. RenderDate first scans the tokens
 * for the finest sub-second precision and for an AM/PM marker. Split then rounds the serial once
 * to that precision and breaks it into a calendar date, clock fields and total elapsed seconds, so
 * every token reads the same rounded moment. A second pass appends each token's text from name
 * tables or zero-padded numbers. Serials past the date system's last day, and negative serials in
 * the 1900 system, give no text.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "spreadsheet/model/serial_date.h"
#include "spreadsheet/numfmt/number_format_render.h"

namespace tabulo::spreadsheet::numfmt {

namespace {

// Indexed by month minus one; the three-letter and one-letter forms are prefixes of these names.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Left-pads with zeros up to width and never truncates: Padded(7, 2) is "07", while Padded(2024,
// 2) stays "2024".
std::string Padded(std::int64_t number, int width) {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

// The parts of a serial number, rounded to the shown fraction of a second.
struct Moment {
  CivilDate date;
  int hour = 0, minute = 0, second = 0;
  std::int64_t totalSeconds = 0;  // since serial 0, for elapsed time
  std::int64_t subSecond = 0;     // in units of 10^-precision seconds
};

// Example at precision 0: serial 1.5 gives day 1 and 43200 seconds, so hour 12 and totalSeconds
// 129600, which "[h]" shows as 36.
Moment Split(double serial, int precision, bool date1904, bool& inRange) {
  std::int64_t unitsPerSecond = 1;
  for (int i = 0; i < precision; ++i) unitsPerSecond *= 10;
  const std::int64_t unitsPerDay = 86400 * unitsPerSecond;
  Moment moment;
  // Checked before the floor, so a serial past the date system is turned away before it is
  // converted to an integer.
  inRange = serial < static_cast<double>(LastSerialDay(date1904) + 1);
  if (!inRange) return moment;
  auto day = static_cast<std::int64_t>(std::floor(serial));
  // Seconds are rounded; larger fields are then cut, as the spreadsheet shows
  // 10:59:59.6 as 11:00 with "h:mm" but 10:59:40 as 10:59.
  auto units =
      static_cast<std::int64_t>(std::floor((serial - std::floor(serial)) * unitsPerDay + 0.5));
  // A fraction that rounds to a whole day carries into the next date: 0.999999 at precision 0
  // gives 86400 units, which is midnight of the next day rather than 24:00:00.
  if (units >= unitsPerDay) {
    ++day;
    units -= unitsPerDay;
  }
  inRange = day <= LastSerialDay(date1904);
  if (!inRange) return moment;
  moment.date = DateFromSerial(day, date1904);
  const std::int64_t seconds = units / unitsPerSecond;
  moment.subSecond = units % unitsPerSecond;
  moment.hour = static_cast<int>(seconds / 3600);
  moment.minute = static_cast<int>(seconds / 60 % 60);
  moment.second = static_cast<int>(seconds % 60);
  moment.totalSeconds = day * 86400 + seconds;
  return moment;
}

}  // namespace

std::optional<std::string> RenderDate(const Section& section, double serial, bool date1904) {
  std::string out;
  if (serial < 0) {
    // The 1904 system shows negative dates and times with a sign; 1900 cannot.
    if (!date1904) return std::nullopt;
    out = "-";
    serial = -serial;
  }
  // Rounding once to the largest count means shorter sub-second tokens show prefixes of the same
  // digits, and hours know the 12-hour clock before any hour token is reached.
  int precision = 0;
  bool twelveHour = false;
  for (const Token& token : section.tokens) {
    if (token.kind == TokenKind::kSubSecond) precision = std::max(precision, token.count);
    if (token.kind == TokenKind::kAmPm) twelveHour = true;
  }
  bool inRange = true;
  const Moment moment = Split(serial, precision, date1904, inRange);
  if (!inRange) return std::nullopt;

  const CivilDate& date = moment.date;
  for (const Token& token : section.tokens) {
    switch (token.kind) {
      case TokenKind::kYear:
        out += token.count <= 2 ? Padded(date.year % 100, 2) : Padded(date.year, 4);
        break;
      case TokenKind::kMonth:
        // Counts 1 and 2 show the month number padded to that width, 3 the abbreviated name, 5 the
        // initial, and 4 or anything above 5 the full name.
        if (token.count <= 2) {
          out += Padded(date.month, token.count);
        } else if (token.count == 3) {
          out += kMonthNames[date.month - 1].substr(0, 3);
        } else if (token.count == 5) {
          out += kMonthNames[date.month - 1].substr(0, 1);
        } else {
          out += kMonthNames[date.month - 1];
        }
        break;
      case TokenKind::kDay:
        if (token.count <= 2) {
          out += Padded(date.day, token.count);
        } else if (token.count == 3) {
          out += kDayNames[date.weekday].substr(0, 3);
        } else {
          out += kDayNames[date.weekday];
        }
        break;
      case TokenKind::kHour: {
        int hour = moment.hour;
        // On a 12-hour clock, hour 0 shows as 12 and hour 13 shows as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += Padded(hour, std::min(token.count, 2));
        break;
      }
      case TokenKind::kMinute:
        out += Padded(moment.minute, std::min(token.count, 2));
        break;
      case TokenKind::kSecond:
        out += Padded(moment.second, std::min(token.count, 2));
        break;
      case TokenKind::kSubSecond:
        out += '.';
        // Pads to the shared precision, then keeps this token's count of leading digits: subSecond
        // 45 at precision 3 is "045", which a two-digit token shows as ".04".
        out += Padded(moment.subSecond, precision).substr(0, token.count);
        break;
      case TokenKind::kAmPm:
        // Only the exact text AM/PM gives two letters; any other marker gives the single capital A
        // or P.
        if (token.text == "AM/PM") {
          out += moment.hour < 12 ? "AM" : "PM";
        } else {
          out += moment.hour < 12 ? 'A' : 'P';
        }
        break;
      // Elapsed fields count from serial 0 and are not reduced by the next larger unit; they pad
      // to the token's count.
      case TokenKind::kElapsedHours:
        out += Padded(moment.totalSeconds / 3600, token.count);
        break;
      case TokenKind::kElapsedMinutes:
        out += Padded(moment.totalSeconds / 60, token.count);
        break;
      case TokenKind::kElapsedSeconds:
        out += Padded(moment.totalSeconds, token.count);
        break;
      default:
        out += token.text;
        break;
    }
  }
  return out;
}

}  // namespace tabulo::spreadsheet::numfmt
