#include "spreadsheet/numfmt/number_format_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tabulo::spreadsheet::numfmt {

namespace {

// Keeps the first `keep` digits, rounding half up on the next one. A carry out of
// the leading digit adds a digit in front and moves the point one place right.
void RoundDigits(std::string& digits, int& pointPos, int keep) {
  if (keep >= static_cast<int>(digits.size())) return;
  if (keep < 0) {
    digits.clear();
    return;
  }
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      ++pointPos;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

namespace {

// The digits and point position of d.ddd...e[+-]xx as to_chars writes it
// (`e` points at the 'e', `end` past the exponent), trailing zeros dropped.
ShortDigits FromScientific(const char* text, const char* e, const char* end) {
  ShortDigits result;
  result.digits[0] = text[0];
  std::size_t size = 1;
  if (e - text > 2) {
    std::copy(text + 2, e, result.digits + 1);
    size += static_cast<std::size_t>(e - text - 2);
  }
  const char* exponent = e + 1;
  if (*exponent == '+') ++exponent;
  std::from_chars(exponent, end, result.pointPos);
  ++result.pointPos;
  while (size > 0 && result.digits[size - 1] == '0') --size;
  result.size = static_cast<int>(size);
  return result;
}

}  // namespace

ShortDigits ShortDigits::Of(double value) {
  if (value == 0 || !std::isfinite(value)) return {};
  const double magnitude = std::fabs(value);
  char text[32];  // to_chars follows no locale
  // The shortest digits that read back as a normal (not subnormal) value are
  // those of the value rounded to 15 digits whenever there are at most 15 of
  // them: they lie within half a binary unit of it (1.2e-16 of it at most),
  // nearer than half a step of 15 digits (5e-16 of it at least). Writing them is
  // far quicker than exact rounding.
  char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
  const char* e = std::find(text, end, 'e');
  const auto mantissa = static_cast<std::size_t>(e - text);
  const std::size_t digits = mantissa > 1 ? mantissa - 1 : mantissa;  // the point not counted
  if (digits <= 15 && magnitude >= std::numeric_limits<double>::min())
    return FromScientific(text, e, end);
  end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
  return FromScientific(text, std::find(text, end, 'e'), end);
}

DecimalDigits DecimalDigits::Of(double value) {
  const ShortDigits shortDigits = ShortDigits::Of(value);
  DecimalDigits result;
  if (shortDigits.size == 0) return result;
  result.digits.assign(shortDigits.digits, static_cast<std::size_t>(shortDigits.size));
  result.pointPos = shortDigits.pointPos;
  return result;
}

double DecimalDigits::Value() const {
  if (IsZero()) return 0;
  const std::string text = "0." + digits + "e" + std::to_string(pointPos);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

DecimalDigits DecimalDigits::Shifted(int power) const {
  DecimalDigits result = *this;
  if (!result.IsZero()) result.pointPos += power;
  return result;
}

FixedDigits RoundToDecimals(const DecimalDigits& value, int decimals) {
  std::string digits = value.digits;
  int pointPos = value.pointPos;
  RoundDigits(digits, pointPos, pointPos + decimals);
  FixedDigits result;
  if (digits.empty()) {
    result.fraction.assign(decimals, '0');
    return result;
  }
  if (pointPos > 0) {
    result.integer = digits.substr(0, std::min<std::size_t>(pointPos, digits.size()));
    result.integer.append(pointPos - result.integer.size(), '0');
  }
  for (int i = 0; i < decimals; ++i) {
    const int index = pointPos + i;
    result.fraction.push_back(index >= 0 && index < static_cast<int>(digits.size()) ? digits[index]
                                                                                    : '0');
  }
  return result;
}

SignificantDigits RoundToSignificant(const DecimalDigits& value, int significant) {
  SignificantDigits result;
  if (value.IsZero()) {
    result.digits.assign(significant, '0');
    return result;
  }
  std::string digits = value.digits;
  int pointPos = value.pointPos;
  RoundDigits(digits, pointPos, significant);
  digits.resize(significant, '0');
  result.digits = digits;
  result.exponent = pointPos - 1;
  return result;
}

}  // namespace tabulo::spreadsheet::numfmt
