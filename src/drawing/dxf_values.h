#pragma once
#include <optional>

#include <string>
#include <string_view>
#include "base/text.h"

namespace tabulo::drawing {

// What both DXF readers check of a file's lines, so that they refuse the same
// files with the same words.

// A group code in -5..1071; plain digits are read directly, anything else as the
// integer reader takes it.
bool ParseGroupCode(std::string_view text, int& code);

// A value as an error message quotes it: at most 40 characters, control
// characters as '?', in single quotes.
std::string ShownValue(std::string_view text);

// Why the decoded value of a tag with `code` is not what the code needs (a
// number, a hexadecimal handle); nothing when it is.
std::optional<std::string> ValueProblem(int code, std::string_view value);

// The spaces and tabs base::Trim takes off, inline: it is asked of every group code.
inline std::string_view TrimBlanks(std::string_view text) {
  return base::TrimIf(text, [](char ch) { return ch == ' ' || ch == '\t'; });
}

// A line without the '\r' of a CRLF line end.
inline std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Plain ASCII reads the same in every code page and in UTF-8.
inline bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (char ch : text) any |= static_cast<unsigned char>(ch);
  return any < 0x80;
}

}  // namespace tabulo::drawing
