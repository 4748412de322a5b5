#pragma once
// Byte-wise text helpers shared by every layer: trimming, hexadecimal digits and
// ASCII case-insensitive comparison. None of them follows the process's locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabulo::base {

// What Trim takes off unless told otherwise: spaces and tabs.
inline constexpr std::string_view kBlanks = " \t";

// `text` without the leading, trailing or both runs of characters for which
// `trimmed(ch)` holds.
template <class Pred>
std::string_view TrimLeftIf(std::string_view text, Pred trimmed) {
  while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
  return text;
}
template <class Pred>
std::string_view TrimRightIf(std::string_view text, Pred trimmed) {
  while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
  return text;
}
template <class Pred>
std::string_view TrimIf(std::string_view text, Pred trimmed) {
  return TrimRightIf(TrimLeftIf(text, trimmed), trimmed);
}

// The same for the characters listed in `chars`.
std::string_view TrimLeft(std::string_view text, std::string_view chars = kBlanks);
std::string_view TrimRight(std::string_view text, std::string_view chars = kBlanks);
std::string_view Trim(std::string_view text, std::string_view chars = kBlanks);

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
// Inline: readers call it for every digit of a handle or a colour.
constexpr int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
// `text` read as one to eight hexadecimal digits; nothing when it is empty, longer
// or holds any other character.
std::optional<std::uint32_t> ParseHex(std::string_view text);
// The sixteen digits in upper case, by value.
inline constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// ASCII lower case; other bytes stay as they are.
std::string LowerCase(std::string_view text);
// ASCII case-insensitive equality, as names compare in both applications.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix`, ASCII case-insensitively.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

}  // namespace tabulo::base
