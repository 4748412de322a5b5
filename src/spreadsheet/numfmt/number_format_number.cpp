#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>

#include "spreadsheet/numfmt/number_format.h"
#include "spreadsheet/numfmt/number_format_decimal.h"
#include "spreadsheet/numfmt/number_format_render.h"

namespace tabulo::spreadsheet::numfmt {

namespace {

// The placeholders of a number section by part.
struct Slots {
  std::string integer;
  std::string fraction;
  std::string exponent;
  bool hasExponent = false;
};

Slots CollectSlots(const Section& section) {
  Slots slots;
  std::string* part = &slots.integer;
  for (const Token& token : section.tokens) {
    if (token.kind == TokenKind::kDigit) {
      *part += token.text;
    } else if (token.kind == TokenKind::kDecimalPoint && part == &slots.integer) {
      part = &slots.fraction;
    } else if (token.kind == TokenKind::kExponent && !slots.hasExponent) {
      slots.hasExponent = true;
      part = &slots.exponent;
    }
  }
  return slots;
}

// Decimals beyond the last non-zero digit: 0 shows them, ? shows a space, # nothing.
// One character a slot, '\0' where the slot shows nothing: a slot shows at most
// one, so a string of them spares a string for each.
std::string FillFractionSlots(std::string_view digits, std::string_view slots) {
  std::string out(slots.size(), '\0');
  const std::size_t lastNonZero = digits.find_last_not_of('0');
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (lastNonZero != std::string_view::npos && i <= lastNonZero) {
      out[i] = digits[i];
    } else if (slots[i] == '0') {
      out[i] = '0';
    } else if (slots[i] == '?') {
      out[i] = ' ';
    }
  }
  return out;
}

std::string GroupDigits(std::string_view digits, bool grouping) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out += digits[i];
    const std::size_t position = digits.size() - 1 - i;
    if (grouping && position > 0 && position % 3 == 0) out += ',';
  }
  return out;
}

int FloorDiv(int a, int b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Mantissa and exponent for a scientific code. With # before the integer 0s
// ("##0.0E+0") the exponent is a multiple of the integer placeholder count;
// otherwise the mantissa fills the integer placeholders.
std::pair<FixedDigits, int> Scientific(const DecimalDigits& value, const Slots& slots) {
  const int decimals = static_cast<int>(slots.fraction.size());
  if (value.IsZero()) return {RoundToDecimals(value, decimals), 0};
  const int integerSlots = static_cast<int>(slots.integer.size());
  const bool engineering = integerSlots > 1 && slots.integer.front() == '#';
  int leading = value.Exponent();
  FixedDigits mantissa;
  int exponent = 0;
  for (int attempt = 0; attempt < 2; ++attempt, ++leading) {
    exponent = engineering        ? FloorDiv(leading, integerSlots) * integerSlots
               : integerSlots > 0 ? leading - (integerSlots - 1)
                                  : leading + 1;
    mantissa = RoundToDecimals(value.Shifted(-exponent), decimals);
    // Rounding up may add a digit (9.99 -> 10.0): then take the next exponent.
    if (static_cast<int>(mantissa.integer.size()) <= std::max(integerSlots, engineering ? 0 : 1)) {
      break;
    }
  }
  return {mantissa, exponent};
}

// A section of digits, decimal points, percent signs and literals: by far the
// commonest ("#,##0.00", "0.0%"). It shows what the general path below shows,
// worked out digit by digit in place instead of through strings for each part.
// Empty when the section has an exponent or General in it.
// Appends what integer placeholder `i` of `count` shows for an integer of
// `length` digits (`digitAt(k)` the k-th from the left): the first one also takes
// the digits that have no placeholder; `slot` is its code character.
template <class DigitAt>
void AppendIntegerSlot(std::string& out, int i, int count, int length, const DigitAt& digitAt,
                       char slot, bool grouping) {
  const int position = count - 1 - i;  // counted from the units digit
  if (i == 0) {
    for (int p = length - 1; p >= count; --p) {
      out += digitAt(length - 1 - p);
      if (grouping && p % 3 == 0) out += ',';
    }
  }
  char shown = 0;
  if (position < length) {
    shown = digitAt(length - 1 - position);
  } else if (slot == '0') {
    shown = '0';
  } else if (slot == '?') {
    shown = ' ';
  }
  if (shown == 0) return;
  out += shown;
  if (grouping && position > 0 && position % 3 == 0) out += shown == ' ' ? ' ' : ',';
}

std::optional<RenderedNumber> RenderPlain(const Section& section, double magnitude) {
  constexpr std::size_t kMaxSlots = 64;
  char integerSlots[kMaxSlots], fractionSlots[kMaxSlots];
  std::size_t integerCount = 0, fractionCount = 0;
  bool inFraction = false;
  for (const Token& token : section.tokens) {
    if (token.kind == TokenKind::kDigit) {
      std::size_t& count = inFraction ? fractionCount : integerCount;
      if (count == kMaxSlots) return std::nullopt;
      (inFraction ? fractionSlots : integerSlots)[count++] = token.text[0];
    } else if (token.kind == TokenKind::kDecimalPoint) {
      inFraction = true;
    } else if (token.kind == TokenKind::kExponent || token.kind == TokenKind::kGeneral) {
      return std::nullopt;
    }
  }

  // The digits rounded to the decimals shown, as RoundToDecimals rounds them.
  ShortDigits value = ShortDigits::Of(magnitude);
  int size = value.size;
  int pointPos = value.pointPos;
  if (size > 0) pointPos += 2 * section.percentCount - 3 * section.thousandsScale;
  const int decimals = static_cast<int>(fractionCount);
  if (const int keep = pointPos + decimals; keep < size) {
    if (keep < 0) {
      size = 0;
    } else {
      const bool up = value.digits[keep] >= '5';
      size = keep;
      if (up) {
        int i = keep - 1;
        while (i >= 0 && value.digits[i] == '9') value.digits[i--] = '0';
        if (i >= 0) {
          ++value.digits[i];
        } else {
          // 9.99 -> 10: a leading 1, every other digit a zero and so dropped below.
          value.digits[0] = '1';
          size = 1;
          ++pointPos;
        }
      }
      while (size > 0 && value.digits[size - 1] == '0') --size;
    }
  }
  const char* digits = value.digits;
  // Integer digits (no leading zero, none for zero) and fraction digits, by index.
  const int integerLength = size > 0 && pointPos > 0 ? pointPos : 0;
  const auto integerDigit = [&](int i) { return i < size ? digits[i] : '0'; };
  const auto fractionDigit = [&](int i) {
    const int index = pointPos + i;
    return size > 0 && index >= 0 && index < size ? digits[index] : '0';
  };
  int lastNonZero = -1;  // of the fraction digits
  for (int i = decimals - 1; i >= 0 && lastNonZero < 0; --i)
    if (fractionDigit(i) != '0') lastNonZero = i;

  const bool grouping = section.grouping;
  std::string out;
  const auto appendIntegerSlot = [&](int i) {
    AppendIntegerSlot(out, i, static_cast<int>(integerCount), integerLength, integerDigit,
                      integerSlots[i], grouping);
  };
  const auto fractionSlot = [&](int i) -> char {
    if (i <= lastNonZero) return fractionDigit(i);
    if (fractionSlots[i] == '0') return '0';
    if (fractionSlots[i] == '?') return ' ';
    return 0;
  };

  bool inInteger = true;
  int index = 0;
  for (const Token& token : section.tokens) {
    switch (token.kind) {
      case TokenKind::kDigit:
        if (inInteger) {
          appendIntegerSlot(index++);
        } else if (const char shown = fractionSlot(index++)) {
          out += shown;
        }
        break;
      case TokenKind::kDecimalPoint:
        // A code without integer placeholders (".00") still shows the integer digits.
        if (inInteger && integerCount == 0) {
          for (int i = 0; i < integerLength; ++i) {
            out += integerDigit(i);
            const int position = integerLength - 1 - i;
            if (grouping && position > 0 && position % 3 == 0) out += ',';
          }
        }
        out += '.';
        if (inInteger) {
          inInteger = false;
          index = 0;
        }
        break;
      default:
        out += token.text;
        break;
    }
  }
  const bool hasDigits = integerCount > 0 || fractionCount > 0;
  return RenderedNumber{std::move(out), hasDigits && integerLength == 0 && lastNonZero < 0};
}

}  // namespace

std::vector<std::string> FillIntegerSlots(std::string_view digits, std::string_view slots,
                                          bool grouping) {
  const int count = static_cast<int>(slots.size());
  const int length = static_cast<int>(digits.size());
  const auto digitAt = [&](int i) { return digits[static_cast<std::size_t>(i)]; };
  std::vector<std::string> out(slots.size());
  for (int i = 0; i < count; ++i)
    AppendIntegerSlot(out[static_cast<std::size_t>(i)], i, count, length, digitAt, slots[i],
                      grouping);
  return out;
}

RenderedNumber RenderNumber(const Section& section, double magnitude) {
  if (section.kind == SectionKind::kFraction) return {RenderFraction(section, magnitude), false};
  if (auto plain = RenderPlain(section, magnitude)) return *std::move(plain);
  const Slots slots = CollectSlots(section);
  const DecimalDigits value =
      DecimalDigits::Of(magnitude).Shifted(2 * section.percentCount - 3 * section.thousandsScale);

  FixedDigits number;
  int exponent = 0;
  if (slots.hasExponent) {
    std::tie(number, exponent) = Scientific(value, slots);
  } else {
    number = RoundToDecimals(value, static_cast<int>(slots.fraction.size()));
  }
  const std::string exponentDigits = std::to_string(std::abs(exponent));
  const auto integerOut =
      FillIntegerSlots(number.integer, slots.integer, section.grouping && !slots.hasExponent);
  const auto fractionOut = FillFractionSlots(number.fraction, slots.fraction);
  const auto exponentOut = FillIntegerSlots(exponentDigits, slots.exponent, false);

  enum class Part { kInteger, kFraction, kExponent } part = Part::kInteger;
  std::size_t index = 0;
  std::string out;
  // A code without integer placeholders (".00") still shows the integer digits.
  auto integerWithoutSlots = [&] {
    if (part == Part::kInteger && slots.integer.empty()) {
      out += GroupDigits(number.integer, section.grouping);
    }
  };
  for (const Token& token : section.tokens) {
    switch (token.kind) {
      case TokenKind::kDigit:
        if (part == Part::kInteger) {
          out += integerOut[index++];
        } else if (part == Part::kFraction) {
          if (const char shown = fractionOut[index++]) out += shown;
        } else {
          out += exponentOut[index++];
        }
        break;
      case TokenKind::kDecimalPoint:
        integerWithoutSlots();
        out += '.';
        if (part == Part::kInteger) {
          part = Part::kFraction;
          index = 0;
        }
        break;
      case TokenKind::kExponent:
        if (part == Part::kExponent) {
          out += "E" + token.text;
          break;
        }
        integerWithoutSlots();
        out += 'E';
        if (exponent < 0) {
          out += '-';
        } else if (token.text == "+") {
          out += '+';
        }
        if (slots.exponent.empty()) out += exponentDigits;
        part = Part::kExponent;
        index = 0;
        break;
      case TokenKind::kGeneral:
        out += FormatGeneral(magnitude);
        break;
      default:
        out += token.text;
        break;
    }
  }
  const bool hasDigits = !slots.integer.empty() || !slots.fraction.empty();
  const bool allZero = number.integer.find_first_not_of('0') == std::string::npos &&
                       number.fraction.find_first_not_of('0') == std::string::npos;
  return {std::move(out), hasDigits && allZero};
}

}  // namespace tabulo::spreadsheet::numfmt
