/*
 * Checks shared by both DXF readers for group code lines, values and their refusal messages, so
 * that both refuse the same lines in the same words. Group codes are taken only in -5..1071, with
 * a direct digit path before the general integer reader.
 */
#include "drawing/dxf_values.h"

#include "drawing/dxf_tag.h"

namespace tabulo::drawing {

bool ParseGroupCode(std::string_view text, int& code) {
  // One to four plain digits are read directly: "1071" passes, and "1072" is refused without
  // trying ParseInteger. Signs and blanks, as in "-5", go on to ParseInteger.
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

bool ReadPlainGroupCodeSlowly(const char*& p, const char* end, int& code) {
  const char* at = p;
  while (at != end && *at == ' ') ++at;
  const char* const digits = at;
  unsigned value = 0;  // wraps harmlessly on a run of digits too long to take
  while (at != end && static_cast<unsigned>(*at - '0') < 10) value = value * 10 + (*at++ - '0');
  // Only `at` has moved so far, so on refusal `p` stays where it was. Five or more digits fail the
  // length check whatever `value` wrapped to.
  if (at == digits || at - digits > 4 || value > 1071) return false;
  while (at != end && *at == ' ') ++at;
  if (at != end && *at == '\r') ++at;
  if (at == end || *at != '\n') return false;
  code = static_cast<int>(value);
  p = at + 1;
  return true;
}

std::string LineTooLongReason() {
  return "the line is longer than " + std::to_string(kMaxDxfLineLength >> 20) +
         " MiB, which no DXF writer writes (they split long text into 255-character pieces); "
         "the file is damaged or not a drawing";
}

std::string ShownValue(std::string_view text) {
  // A 50-character value shows its first 40 characters, then "...'".
  std::string shown(text.substr(0, 40));
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20) ch = '?';
  return "'" + shown + (text.size() > 40 ? "...'" : "'");
}

std::optional<std::string> ValueProblem(int code, std::string_view value) {
  switch (KindOf(code)) {
    case ValueKind::Real:
    case ValueKind::Integer:
      // Integer codes pass any text ParseReal reads, as real codes do.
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
