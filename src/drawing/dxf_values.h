#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace tabulo::drawing {

// What both DXF readers check of a file's lines, so that they refuse the same
// files with the same words.

// The longest line either reader takes, its line end not counted. Writers split
// long text into 255-character pieces, so no drawing comes near it; a longer line
// is damage, or a file made to hold the reader's memory.
inline constexpr std::size_t kMaxDxfLineLength = std::size_t{1} << 20;
// Why such a line is refused.
std::string LineTooLongReason();

// A group code in -5..1071; plain digits are read directly, anything else as the
// integer reader takes it.
bool ParseGroupCode(std::string_view text, int& code);

// A value as an error message quotes it: at most 40 characters, control
// characters as '?', in single quotes.
std::string ShownValue(std::string_view text);

// A group code line of plain form at `p` (blanks, one to four digits, blanks, a
// '\r' perhaps, the '\n'), read in the one pass that finds its end: `p` moves
// past the '\n'. False, `p` unmoved, for anything else, which ParseGroupCode
// takes.
bool ReadPlainGroupCodeSlowly(const char*& p, const char* end, int& code);
inline bool ReadPlainGroupCode(const char*& p, const char* end, int& code) {
  // Most are written right-aligned in three columns: "  0", " 10", "100".
  if (end - p >= 4 && p[3] == '\n' && static_cast<unsigned>(p[2] - '0') < 10) {
    const auto digit = [](char ch) { return static_cast<unsigned>(ch - '0'); };
    if (digit(p[1]) < 10 && digit(p[0]) < 10) {
      code = static_cast<int>(digit(p[0]) * 100 + digit(p[1]) * 10 + digit(p[2]));
      p += 4;
      return true;
    }
    if (digit(p[1]) < 10 && p[0] == ' ') {
      code = static_cast<int>(digit(p[1]) * 10 + digit(p[2]));
      p += 4;
      return true;
    }
    if (p[1] == ' ' && p[0] == ' ') {
      code = static_cast<int>(digit(p[2]));
      p += 4;
      return true;
    }
  }
  // Any other plain form, out of line.
  return ReadPlainGroupCodeSlowly(p, end, code);
}

// The first '\n' in [p, end), or nullptr. A line of a drawing is short: the
// first eight bytes are looked at as one word before memchr is called.
inline const char* FindNewline(const char* p, const char* end) {
  if (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    word ^= 0x0A0A0A0A0A0A0A0Au;
    // The lowest byte flagged is the first '\n' (false flags only follow a true one).
    const std::uint64_t found = (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
    if (found) return p + std::countr_zero(found) / 8;
    p += 8;
  }
  return static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
}

// What a group code's value must be.
enum class ValueKind : std::uint8_t { Text, Real, Integer, Handle };

constexpr ValueKind KindByRange(int code) {
  if (code == 5 || code == 105) return ValueKind::Handle;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueKind::Real;
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
      (code >= 420 && code <= 429) || (code >= 440 && code <= 459) ||
      (code >= 1060 && code <= 1071))
    return ValueKind::Integer;
  return ValueKind::Text;
}

// Every tag is asked its kind: the group codes' kinds looked up, not compared.
inline constexpr auto kValueKinds = [] {
  std::array<ValueKind, 1072> kinds{};
  for (int code = 0; code < static_cast<int>(kinds.size()); ++code) kinds[code] = KindByRange(code);
  return kinds;
}();

inline ValueKind KindOf(int code) {
  return static_cast<unsigned>(code) < kValueKinds.size() ? kValueKinds[code] : KindByRange(code);
}

// "-12.5", "3": the common form of a number in a DXF file, surely readable as
// one; anything else is left to the number reader.
inline bool IsPlainDecimal(std::string_view text) {
  if (text.size() > 24) return false;
  const char* p = text.data();
  const char* const end = p + text.size();
  auto digits = [&] {
    const char* const first = p;
    while (p != end && static_cast<unsigned>(*p - '0') < 10) ++p;
    return p != first;
  };
  if (p != end && *p == '-') ++p;
  if (!digits()) return false;
  if (p == end) return true;
  if (*p++ != '.') return false;
  return digits() && p == end;
}

// True when the value is surely what the code needs (any text, a plain decimal
// for a number): the common case, checked inline.
inline bool PlainlyValid(int code, std::string_view value) {
  ValueKind kind = KindOf(code);
  return kind == ValueKind::Text || (kind != ValueKind::Handle && IsPlainDecimal(value));
}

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
// Eight bytes at a time: it is asked of nearly every value read.
inline bool IsAscii(std::string_view text) {
  const char* p = text.data();
  std::size_t size = text.size();
  std::uint64_t any = 0;
  if (size >= 8) {
    for (; size > 8; p += 8, size -= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      any |= word;
    }
    // The last eight bytes, overlapping those already seen.
    std::uint64_t word;
    std::memcpy(&word, p + size - 8, sizeof word);
    any |= word;
  } else if (size >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, p, sizeof head);
    std::memcpy(&tail, p + size - 4, sizeof tail);
    any = head | tail;
  } else {
    for (std::size_t i = 0; i < size; ++i) any |= static_cast<unsigned char>(p[i]);
  }
  return (any & 0x8080808080808080u) == 0;
}

}  // namespace tabulo::drawing
