/*
 * Turns serial days into calendar dates, and ISO 8601 dates, times and durations into serials or
 * days. Both directions go through days since 1970-01-01, shifted by each system's epoch, and the
 * fictitious 1900 leap day is handled by hand on either side. The parsers consume their text from
 * the front through TakeNumber and Take, and each of these leaves the text as it was when it
 * fails.
 */
#include "spreadsheet/model/serial_date.h"

#include <charconv>
#include <cmath>

namespace tabulo::spreadsheet {

namespace {

// Days since 1970-01-01 to the proleptic Gregorian date and back (H. Hinnant's
// algorithms).
CivilDate CivilFromDays(std::int64_t days) {
  // Counting from 0000-03-01 in 400-year eras of 146097 days puts each leap day at the end of its
  // year.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  // Month steps run from March (0) to February (11); January and February belong to the next civil
  // year.
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yoe = year - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// 1899-12-30 and 1904-01-01 as days since 1970-01-01.
constexpr std::int64_t kEpoch1900 = -25569;
constexpr std::int64_t kEpoch1904 = -24107;
// Serial day of the fictitious 29 February 1900.
constexpr std::int64_t kLeapBugDay = 60;

// Reads a number at the front of `text` and drops it from there.
std::optional<double> TakeNumber(std::string_view& text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Infinity and NaN, which from_chars accepts, are refused.
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// "hh:mm[:ss[.fff]]" as a fraction of a day.
std::optional<double> TimeOfDay(std::string_view text) {
  auto h = TakeNumber(text);
  if (!h || !Take(text, ':')) return std::nullopt;
  auto m = TakeNumber(text);
  if (!m) return std::nullopt;
  double s = 0;
  if (Take(text, ':')) {
    auto sec = TakeNumber(text);
    if (!sec) return std::nullopt;
    s = *sec;
  }
  // A time zone suffix ("Z", "+01:00") does not move the local time shown.
  return (*h * 3600 + *m * 60 + s) / 86400.0;
}

}  // namespace

CivilDate DateFromSerial(std::int64_t day, bool date1904) {
  CivilDate date;
  if (date1904) {
    date = CivilFromDays(kEpoch1904 + day);
  } else if (day == 0) {
    date = CivilDate{1900, 1, 0};
  } else if (day == kLeapBugDay) {
    date = CivilDate{1900, 2, 29};
  } else {
    // Days before 60 are one short of the true count: day 1 is kEpoch1900 + 2, which is
    // 1900-01-01, while day 61 is kEpoch1900 + 61, which is 1900-03-01.
    date = CivilFromDays(kEpoch1900 + day - (day < kLeapBugDay ? -1 : 0));
  }
  // In 1900-system days; 1904 day 0 is 1900 day 1462.
  const std::int64_t day1900 = date1904 ? day + 1462 : day;
  // Day 1 gives (1 + 6) % 7 = 0, a Sunday; 1904 day 0 is 1900 day 1462, which gives 5, a Friday.
  date.weekday = static_cast<int>((day1900 + 6) % 7);
  return date;
}

std::optional<double> IsoDateTimeToSerial(std::string_view text, bool date1904) {
  // A colon as the third character marks a bare time such as 12:30:00, read as a fraction of a
  // day.
  if (text.size() >= 3 && text[2] == ':') return TimeOfDay(text);
  std::string_view rest = text;
  auto y = TakeNumber(rest);
  if (!y || !Take(rest, '-')) return std::nullopt;
  auto mo = TakeNumber(rest);
  if (!mo || !Take(rest, '-')) return std::nullopt;
  auto d = TakeNumber(rest);
  if (!d || *mo < 1 || *mo > 12 || *d < 1 || *d > 31) return std::nullopt;
  const std::int64_t days = DaysFromCivil(
      static_cast<std::int64_t>(*y), static_cast<std::int64_t>(*mo), static_cast<std::int64_t>(*d));
  double serial = static_cast<double>(days - (date1904 ? kEpoch1904 : kEpoch1900));
  // 1900-02-28 lies 60 days after the epoch but is serial 59, below the fictitious day; 1900-03-01
  // stays 61.
  if (!date1904 && serial < kLeapBugDay + 1) serial -= 1;  // before the fictitious 1900-02-29
  // Only a 'T' brings a time; any other text after the date is ignored.
  if (Take(rest, 'T')) {
    auto time = TimeOfDay(rest);
    if (!time) return std::nullopt;
    serial += *time;
  }
  return serial;
}

std::optional<double> IsoDurationToDays(std::string_view text) {
  const bool negative = Take(text, '-');
  if (!Take(text, 'P')) return std::nullopt;
  double days = 0;
  bool inTime = false;
  while (!text.empty()) {
    // After 'T', M means minutes; years, months and weeks are refused, as is a unit used outside
    // its part.
    if (Take(text, 'T')) {
      inTime = true;
      continue;
    }
    auto n = TakeNumber(text);
    // Each number needs its unit letter: PT12H30M gives 12/24 + 30/1440 = 0.520833 days.
    if (!n || text.empty()) return std::nullopt;
    const char unit = text.front();
    text.remove_prefix(1);
    if (unit == 'D' && !inTime)
      days += *n;
    else if (unit == 'H' && inTime)
      days += *n / 24;
    else if (unit == 'M' && inTime)
      days += *n / 1440;
    else if (unit == 'S' && inTime)
      days += *n / 86400;
    else
      return std::nullopt;
  }
  return negative ? -days : days;
}

}  // namespace tabulo::spreadsheet
