#include "drawing/dxf_tag.h"

#include <charconv>
#include <cmath>

namespace tabulo::drawing {
namespace {

// Blanks before a value; blanks and a carriage return left by a CR LF line end
// after it.
std::string_view Trim(std::string_view text) {
  return base::TrimRight(base::TrimLeft(text, base::kBlanks), " \t\r");
}

}  // namespace

RealText RealTextOf(double value) {
  RealText text;
  if (!std::isfinite(value)) value = 0;
  auto result = std::to_chars(text.data, text.data + sizeof text.data - 2, value);
  text.size = static_cast<std::size_t>(result.ptr - text.data);
  if (std::string_view(text).find_first_of(".eEn") == std::string_view::npos) {
    text.data[text.size++] = '.';
    text.data[text.size++] = '0';
  }
  return text;
}

std::string FormatReal(double value) {
  return std::string(RealTextOf(value));
}

std::optional<double> ParseReal(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
    return std::nullopt;
  return value;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
    return std::nullopt;
  return value;
}

std::string FormatHandle(std::uint64_t handle) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, handle, 16);
  std::string text(buffer, result.ptr);
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

std::optional<std::uint64_t> ParseHandle(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::size_t FindCode(const Tags& tags, int code, std::size_t begin, std::size_t end) {
  end = std::min(end, tags.size());
  for (std::size_t i = begin; i < end; ++i)
    if (tags.code(i) == code) return i;
  return npos;
}

}  // namespace tabulo::drawing
