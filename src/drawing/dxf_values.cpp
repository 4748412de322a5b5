#include "drawing/dxf_values.h"

#include "drawing/dxf_tag.h"

namespace tabulo::drawing {
namespace {

enum class ValueKind { Text, Real, Integer, Handle };

ValueKind KindOf(int code) {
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

// "-12.5", "3": the common form of a number in a DXF file, surely readable as
// one; anything else is left to the number reader.
bool IsPlainDecimal(std::string_view text) {
  if (text.size() > 24) return false;
  std::size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  std::size_t fraction = 0;
  for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++fraction;
  return fraction > 0 && i == text.size();
}

}  // namespace

bool ParseGroupCode(std::string_view text, int& code) {
  if (!text.empty() && text.size() <= 4) {
    int value = 0;
    bool digits = true;
    for (char ch : text) {
      if (ch < '0' || ch > '9') {
        digits = false;
        break;
      }
      value = value * 10 + (ch - '0');
    }
    if (digits) {
      code = value;
      return value <= 1071;
    }
  }
  auto parsed = ParseInteger(text);
  if (!parsed || *parsed < -5 || *parsed > 1071) return false;
  code = static_cast<int>(*parsed);
  return true;
}

std::string ShownValue(std::string_view text) {
  std::string shown(text.substr(0, 40));
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
  return "'" + shown + (text.size() > 40 ? "...'" : "'");
}

std::optional<std::string> ValueProblem(int code, std::string_view value) {
  switch (KindOf(code)) {
    case ValueKind::Real:
    case ValueKind::Integer:
      if (!IsPlainDecimal(value) && !ParseReal(value))
        return "group code " + std::to_string(code) + " needs a number, found " + ShownValue(value);
      break;
    case ValueKind::Handle:
      if (!ParseHandle(value))
        return "group code " + std::to_string(code) + " needs a hexadecimal handle, found " +
               ShownValue(value);
      break;
    case ValueKind::Text:
      break;
  }
  return std::nullopt;
}

}  // namespace tabulo::drawing
