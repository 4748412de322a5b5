#pragma once
// Numbers as text in the invariant form: a '.' decimal point and no grouping,
// whatever locale the process that loads the engine has set. The C library's
// strtod and printf follow that locale; these do not.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace tabulo::automation {

// The whole of `text` as a number, read as strtod reads it in the "C" locale:
// leading white space, an optional sign, decimal digits with an optional point
// and exponent, or a hexadecimal number after "0x". Nothing when anything is left
// over, or when the value is infinite, not a number, or out of range (an
// overflow, or an underflow to zero or a subnormal).
std::optional<double> ParseInvariantDouble(std::string_view text);

// `value` as printf's %.*g (general) or %.*e (scientific) write it in the "C"
// locale, with `precision` digits.
std::string FormatInvariantDouble(double value, std::chars_format format, int precision);

}  // namespace tabulo::automation
