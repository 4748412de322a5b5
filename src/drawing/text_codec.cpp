/*
 * Converts DXF text between file bytes and UTF-8. Drawings of AC1021 and later must already be
 * valid UTF-8. Older ones map bytes from 0x80 up through a 128-entry code page. A byte with no
 * mapping becomes a private-use code point, so Encode can restore it. A character not in the page
 * is written as a \U+XXXX escape. DecodeStoredText and EncodeStoredText handle those escapes and
 * the caret notation for control bytes, and AppendUtf8 and NextCodePoint serve both directions.
 */
#include "drawing/text_codec.h"

#include <cstdio>
#include <stdexcept>

#include "base/text.h"
#include "drawing/code_pages.h"

namespace tabulo::drawing {
namespace {

// Byte 0x80 + n decodes to U+F780 + n. For example, an unmapped 0xA9 becomes U+F7A9, and Encode
// writes 0xA9 back.
constexpr char32_t kRawByteBase = 0xF780;  // U+F780..U+F7FF carry undefined bytes

using base::ParseHex;

// The UTF-16 unit of a \U+XXXX escape at text[pos], or -1 when there is none.
int EscapeAt(std::string_view text, std::size_t pos) {
  // Needs seven characters: a backslash, U or u, a plus sign, then four characters that must give
  // ParseHex a value.
  if (pos + 7 > text.size() || text[pos] != '\\' ||
      (text[pos + 1] != 'U' && text[pos + 1] != 'u') || text[pos + 2] != '+')
    return -1;
  const std::optional<std::uint32_t> unit = ParseHex(text.substr(pos + 3, 4));
  return unit ? static_cast<int>(*unit) : -1;
}

void AppendEscape(std::string& out, unsigned unit) {
  // Units here are at most 0xFFFF, so "\U+" and four hex digits take 7 characters plus the
  // terminator.
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "\\U+%04X", unit);
  out += buffer;
}

// ORs all bytes together, so one high byte is enough to fail; an empty text counts as ASCII.
bool IsAscii(std::string_view text) {
  unsigned char any = 0;
  for (char ch : text) any |= static_cast<unsigned char>(ch);
  return any < 0x80;
}

}  // namespace

// Six-character versions compare as text in the same order as their numbers.
bool IsUtf8Version(std::string_view acadVersion) {
  // AC1021 (R2007) and later; versions compare as text of the same length.
  return acadVersion.size() == 6 && acadVersion >= "AC1021";
}

TextCodec TextCodec::For(std::string_view acadVersion, std::string_view codePage) {
  if (IsUtf8Version(acadVersion)) return Utf8();
  return TextCodec(FindCodePage(codePage), false);
}

std::string TextCodec::Decode(std::string_view bytes) const {
  // Plain ASCII, nearly every value of a drawing, reads the same in every code
  // page and in UTF-8.
  if (IsAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  // UTF-8 input is only validated and copied unchanged. The error names the bad sequence's 1-based
  // byte position.
  if (utf8_) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
      std::size_t start = pos;
      char32_t cp = NextCodePoint(bytes, pos);
      if (cp == kInvalidCodePoint)
        throw std::runtime_error("the text is not valid UTF-8 (byte " + std::to_string(start + 1) +
                                 " of the value), which this drawing version requires");
      out.append(bytes.substr(start, pos - start));
    }
    return out;
  }
  for (unsigned char byte : bytes) {
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      continue;
    }
    // With no page, or a unit of 0, the byte has no mapping and is kept as a raw code point.
    char16_t unit = page_ ? (*page_)[byte - 0x80] : 0;
    AppendUtf8(out, unit ? char32_t(unit) : kRawByteBase + (byte - 0x80));
  }
  return out;
}

std::string TextCodec::Encode(std::string_view text) const {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    char32_t cp = NextCodePoint(text, pos);
    if (utf8_) {
      // Invalid UTF-8 is written as U+FFFD instead of throwing as Decode does.
      if (cp == kInvalidCodePoint)
        AppendUtf8(out, 0xFFFD);
      else
        out.append(text.substr(start, pos - start));
      continue;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    if (cp >= kRawByteBase && cp < kRawByteBase + 0x80) {
      out += static_cast<char>(0x80 + (cp - kRawByteBase));
      continue;
    }
    bool found = false;
    // A reverse search over the 128 entries; pages hold only 16-bit units, so code points above
    // 0xFFFF skip it.
    if (page_ && cp <= 0xFFFF) {
      for (std::size_t i = 0; i < 128; ++i)
        if ((*page_)[i] == cp) {
          out += static_cast<char>(0x80 + i);
          found = true;
          break;
        }
    }
    if (found) continue;
    if (cp == kInvalidCodePoint) cp = 0xFFFD;
    // Split into a surrogate pair. U+1F600 gives v = 0xF600, so \U+D83D followed by \U+DE00.
    if (cp > 0xFFFF) {
      char32_t v = cp - 0x10000;
      AppendEscape(out, 0xD800 + (v >> 10));
      AppendEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
      AppendEscape(out, cp);
    }
  }
  return out;
}

// Turns escapes and caret notation back into UTF-8 text. For example, "^J" becomes a newline (0x4A
// - 0x40), and "^ " becomes '^'. A caret at the end, or before any other character, is kept as it
// is.
std::string DecodeStoredText(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size();) {
    int unit = EscapeAt(stored, i);
    if (unit >= 0) {
      i += 7;
      // A high surrogate joins a following low one into one code point. A surrogate left unpaired
      // becomes U+FFFD.
      if (unit >= 0xD800 && unit < 0xDC00) {
        int low = EscapeAt(stored, i);
        if (low >= 0xDC00 && low < 0xE000) {
          i += 7;
          AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
          continue;
        }
      }
      AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : char32_t(unit));
      continue;
    }
    if (stored[i] == '^' && i + 1 < stored.size()) {
      char next = stored[i + 1];
      if (next == ' ') {
        out += '^';
        i += 2;
        continue;
      }
      if (next >= '@' && next <= '_') {
        out += static_cast<char>(next - '@');
        i += 2;
        continue;
      }
    }
    out += stored[i++];
  }
  return out;
}

// Reverses only the caret part: control bytes below 0x20 become '^' plus a letter, and '^' becomes
// "^ ". Bytes from 0x7F up pass through unchanged.
std::string EncodeStoredText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20) {
      out += '^';
      out += static_cast<char>(byte + '@');
    } else if (ch == '^') {
      out += "^ ";
    } else {
      out += ch;
    }
  }
  return out;
}

// Writes one to four bytes by range and does not check its input. Callers pass decoded or
// replacement code points.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Needs pos < text.size(). Lead bytes 0x80 to 0xC1 are rejected here, and later checks catch
// overlong, surrogate and out-of-range values. Any error advances one byte, so the caller resumes
// at the next byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) {
    ++pos;
    return byte;
  }
  int length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
  // The 3-byte branch above also catches 0xF5 and up, so this resets those bytes to invalid.
  if (byte >= 0xF5) length = 0;
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kInvalidCodePoint;
  }
  // Keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. Example: C3 A9 gives
  // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = byte & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kInvalidCodePoint;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
    ++pos;
    return kInvalidCodePoint;
  }
  pos += length;
  return cp;
}

}  // namespace tabulo::drawing
