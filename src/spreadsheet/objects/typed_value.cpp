#include "spreadsheet/objects/typed_value.h"

#include "automation/object.h"
#include "base/text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace tabulo::spreadsheet {
namespace {

using base::EqualsIgnoreCase;

struct NumberShape {
  bool ok = false;
  bool hasFraction = false;
  bool hasExponent = false;
};

// Checks the whole text against [+-] (digits [. digits] | . digits) [e [+-] digits].
NumberShape CheckNumber(std::string_view s) {
  NumberShape shape;
  std::size_t i = 0;
  // Advances i past a run of ASCII digits and returns how many it passed.
  auto digits = [&] {
    std::size_t start = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    return i - start;
  };
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t whole = digits(), fraction = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    fraction = digits();
    shape.hasFraction = fraction > 0;
  }
  // A sign or point with no digit on either side is not a number: "." and "-" fail here, while
  // "1." and ".5" go on.
  if (whole + fraction == 0) return shape;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent marker needs digits, so "1e" and "1e+" fail instead of being read as 1.
    if (digits() == 0) return shape;
    shape.hasExponent = true;
  }
  shape.ok = i == s.size();
  return shape;
}

std::optional<double> ToDouble(std::string_view s) {
  // The leading plus is dropped because std::from_chars does not accept it; CheckNumber has
  // already allowed it.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // This rejects an overflowing value such as "1e400" and anything from_chars stops short of, so
  // the caller keeps the text.
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value == 0.0 ? 0.0 : value;  // no negative zero
}

}  // namespace

TypedEntry ValueFromTyping(std::string_view text) {
  if (text.empty()) return {};
  // The apostrophe is tested before trimming, so " 'x" does not count as a quoted entry.
  if (text.front() == '\'') return {std::string(text.substr(1)), std::nullopt};
  // Spaces only: a tab around a typed value is not trimmed.
  const std::string_view trimmed = base::Trim(text, " ");
  if (EqualsIgnoreCase(trimmed, "TRUE")) return {true, std::nullopt};
  if (EqualsIgnoreCase(trimmed, "FALSE")) return {false, std::nullopt};

  std::string_view number = trimmed;
  const bool percent = !number.empty() && number.back() == '%';
  // Spaces between the number and the sign are trimmed too: "5.5 %" gives 0.055 with "0.00%",
  // while "5%" gives 0.05 with "0%".
  if (percent) number = base::Trim(number.substr(0, number.size() - 1), " ");
  const NumberShape shape = CheckNumber(number);
  // A percentage with an exponent, such as "1e2%", is kept as text.
  if (shape.ok && !(percent && shape.hasExponent)) {
    if (std::optional<double> value = ToDouble(number)) {
      if (percent) return {*value / 100.0, std::string(shape.hasFraction ? "0.00%" : "0%")};
      if (shape.hasExponent) return {*value, std::string("0.00E+00")};
      return {*value, std::nullopt};
    }
  }
  // The original untrimmed text is returned, not the trimmed form.
  return {std::string(text), std::nullopt};
}

}  // namespace tabulo::spreadsheet
