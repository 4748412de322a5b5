/*
 * Locale-free byte helpers: trimming by a set of characters, hexadecimal parsing, and lower-casing
 * and comparison that fold only A to Z.
 */
#include "base/text.h"

namespace tabulo::base {
namespace {

char AsciiLower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace

std::string_view TrimLeft(std::string_view text, std::string_view chars) {
  return TrimLeftIf(text, [chars](char ch) { return chars.find(ch) != std::string_view::npos; });
}

std::string_view TrimRight(std::string_view text, std::string_view chars) {
  return TrimRightIf(text, [chars](char ch) { return chars.find(ch) != std::string_view::npos; });
}

std::string_view Trim(std::string_view text, std::string_view chars) {
  return TrimRight(TrimLeft(text, chars), chars);
}

// More than eight digits could overflow 32 bits, so such text is refused. For example, "1aF"
// shifts in one digit per step and gives 0x1AF, which is 431.
std::optional<std::uint32_t> ParseHex(std::string_view text) {
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char ch : text) {
    const int digit = HexDigit(ch);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = AsciiLower(ch);
  return out;
}

// Lengths are compared first, so strings of different sizes never reach the byte loop. Bytes
// outside A to Z must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace tabulo::base
