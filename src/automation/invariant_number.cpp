/*
 * Parses and formats doubles without regard to locale, using std::from_chars and std::to_chars.
 * Parsing adds the strtod behaviours that from_chars lacks: leading white space, a '+' sign and a
 * "0x" prefix.
 */
#include "automation/invariant_number.h"
#include "base/text.h"

#include <cfloat>
#include <cmath>

namespace tabulo::automation {

std::optional<double> ParseInvariantDouble(std::string_view text) {
  text = base::TrimLeft(text, " \t\n\v\f\r");  // white space, as strtod skips it
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars takes no '+' and no "0x"; a second sign is no number.
  auto format = std::chars_format::general;
  // Requiring more than two characters leaves a bare "0x" to the general format. There, from_chars
  // reads the 0 and stops at 'x', and the leftover character rejects the text.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    format = std::chars_format::hex;
    text.remove_prefix(2);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, format);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  // A nonzero result below DBL_MIN, such as that of "1e-310", is subnormal and counts as out of
  // range.
  if (value != 0 && std::fabs(value) < DBL_MIN) return std::nullopt;
  return negative ? -value : value;
}

std::string FormatInvariantDouble(double value, std::chars_format format, int precision) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

}  // namespace tabulo::automation
