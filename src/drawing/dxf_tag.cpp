#include "drawing/dxf_tag.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tabulo::drawing {
namespace {

// Blanks before a value; blanks and a carriage return left by a CR LF line end
// after it.
std::string_view Trim(std::string_view text) {
  return base::TrimRight(base::TrimLeft(text, base::kBlanks), " \t\r");
}

}  // namespace

namespace {

// The common reals of a drawing (coordinates like 43.125 or -15.0) straight to
// their text, as the shortest round-trip form would give them: a value that is
// the double nearest to n / 10^p for an integer n and p <= 4, below 1e11 (where
// neighbouring doubles are far closer than 1e-4, so no shorter decimal reads
// back to it), written fixed when that is strictly shorter than the exponent
// form. False for anything else, which goes through to_chars.
//
// One test at p = 4 settles every p: below 1e11, magnitude * 10^4 rounds to
// n * 10^(4-p) exactly, and the same fraction divides back to the same double.
// The smallest p then is 4 less the trailing zeros of that integer.
bool FastRealText(double value, RealText& text) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e11) || value == 0) return false;
  const auto scaled = static_cast<std::int64_t>(magnitude * 10000 + 0.5);
  if (static_cast<double>(scaled) / 10000 != magnitude) return false;

  // The smallest p, and n = scaled / 10^(4-p).
  std::size_t p = 4;
  auto n = static_cast<std::uint64_t>(scaled);
  if (n % 10000 == 0) {
    p = 0;
    n /= 10000;
  } else if (n % 1000 == 0) {
    p = 1;
    n /= 1000;
  } else if (n % 100 == 0) {
    p = 2;
    n /= 100;
  } else if (n % 10 == 0) {
    p = 3;
    n /= 10;
  }

  // The digits of n, right-aligned at digits + kEnd; the room after them lets
  // a run be copied in fixed-size words.
  static constexpr char kPairs[] =
      "0001020304050607080910111213141516171819"
      "2021222324252627282930313233343536373839"
      "4041424344454647484950515253545556575859"
      "6061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  constexpr std::size_t kEnd = 24;
  char digits[kEnd + 16];
  char* first = digits + kEnd;
  std::uint64_t rest = n;
  while (rest >= 100) {
    const std::size_t pair = 2 * static_cast<std::size_t>(rest % 100);
    rest /= 100;
    first -= 2;
    first[0] = kPairs[pair];
    first[1] = kPairs[pair + 1];
  }
  if (rest >= 10) {
    first -= 2;
    first[0] = kPairs[2 * rest];
    first[1] = kPairs[2 * rest + 1];
  } else {
    *--first = static_cast<char>('0' + rest);
  }
  const std::size_t count = static_cast<std::size_t>(digits + kEnd - first);
  const bool negative = std::signbit(value);
  // Fixed is the shorter form for an integer of up to four digits and for a
  // fraction with a digit before the point; else the lengths are counted.
  if (p > 0 ? count <= p : count > 4) {
    // Only an integer can end in zeros (a fraction's last digit is not one).
    std::size_t significant = count;
    if (p == 0)
      while (significant > 1 && first[significant - 1] == '0') --significant;
    const int exponent = static_cast<int>(count) - 1 - static_cast<int>(p);
    const std::size_t exponentLength = 2 + (exponent >= 100 || exponent <= -100 ? 3 : 2);
    const std::size_t scientific = negative + significant + (significant > 1) + exponentLength;
    const std::size_t integerDigits = count > p ? count - p : 1;
    const std::size_t fixed = negative + integerDigits + (p > 0 ? 1 + p : 0);
    if (fixed >= scientific) return false;
  }

  char* out = text.data;
  if (negative) *out++ = '-';
  if (count > p) {
    // Fixed words: at most 15 digits, with room behind them in both buffers.
    std::memcpy(out, first, 16);
    out += count - p;
    *out++ = '.';
    if (p == 0) {
      *out++ = '0';
    } else {
      std::memcpy(out, first + count - p, 4);
      out += p;
    }
  } else {
    static constexpr char kLead[8] = {'0', '.', '0', '0', '0', '0', '0', '0'};
    std::memcpy(out, kLead, sizeof kLead);
    out += 2 + (p - count);
    std::memcpy(out, first, 4);
    out += count;
  }
  text.size = static_cast<std::size_t>(out - text.data);
  return true;
}

}  // namespace

RealText RealTextOf(double value) {
  RealText text;
  if (value == 0) {
    // Every z coordinate of a new table: "0.0" (or "-0.0") without to_chars.
    const bool negative = std::signbit(value);
    std::memcpy(text.data, negative ? "-0.0" : "0.0", 4);
    text.size = negative ? 4 : 3;
    return text;
  }
  if (FastRealText(value, text)) return text;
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

namespace {

// A plain decimal ("-43.125", "7") read exactly: when its digits as an integer
// are at most 2^53 and it has at most 22 places, both that integer and the power
// of ten are exact doubles, so the one correctly rounded division gives the
// double nearest to the decimal, the same that from_chars gives. False for any
// other text.
bool FastReal(std::string_view text, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  p += negative;
  std::uint64_t digits = 0;
  const char* const first = p;
  while (p != end && static_cast<unsigned>(*p - '0') < 10) digits = digits * 10 + (*p++ - '0');
  std::size_t count = static_cast<std::size_t>(p - first);
  if (count == 0) return false;
  std::size_t places = 0;
  if (p != end) {
    if (*p++ != '.') return false;
    const char* const fraction = p;
    while (p != end && static_cast<unsigned>(*p - '0') < 10) digits = digits * 10 + (*p++ - '0');
    places = static_cast<std::size_t>(p - fraction);
    if (places == 0 || p != end) return false;
    count += places;
  }
  // Past nineteen digits the sum may have wrapped: from_chars takes those.
  if (count > 19 || digits > (std::uint64_t{1} << 53) || places > 22) return false;
  const double magnitude = static_cast<double>(digits) / kPowers[places];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

std::optional<double> ParseReal(std::string_view text) {
  // Nearly every value: a plain decimal with nothing around it.
  if (double value; FastReal(text, value)) return value;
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

HandleText HandleTextOf(std::uint64_t handle) {
  HandleText text;
  const int bits = std::bit_width(handle);
  text.size = bits == 0 ? 1 : static_cast<std::size_t>((bits + 3) / 4);
  for (std::size_t k = text.size; k-- > 0; handle >>= 4)
    text.data[k] = "0123456789ABCDEF"[handle & 15];
  return text;
}

std::string FormatHandle(std::uint64_t handle) {
  return std::string(HandleTextOf(handle));
}

std::optional<std::uint64_t> ParseHandle(std::string_view text) {
  // Plain hexadecimal digits, as nearly every handle is, read without trimming.
  if (!text.empty() && text.size() <= 16) {
    std::uint64_t value = 0;
    std::size_t k = 0;
    for (; k < text.size(); ++k) {
      const int digit = base::HexDigit(text[k]);
      if (digit < 0) break;
      value = value << 4 | static_cast<unsigned>(digit);
    }
    if (k == text.size()) return value;
  }
  text = Trim(text);
  if (text.empty() || text.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::size_t FindCode(const Tags& tags, int code, std::size_t begin, std::size_t end) {
  end = std::min(end, tags.size());
  if (begin >= end) return npos;
  std::size_t at = tags.Find(code, begin, end);
  return at == end ? npos : at;
}

}  // namespace tabulo::drawing
