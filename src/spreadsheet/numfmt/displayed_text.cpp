#include "spreadsheet/numfmt/displayed_text.h"

#include <bit>
#include <cstdint>

#include "spreadsheet/numfmt/number_format.h"

namespace tabulo::spreadsheet {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// A number's text, the last one worked out on this thread: a cell's text is
// asked for more than once in a row (the export reads it to test for blanks and
// again to show it), and rendering a number through its code is the costly part.
std::string NumberText(double number, std::string_view formatCode, bool date1904) {
  struct Last {
    bool known = false;
    std::uint64_t bits = 0;
    bool date1904 = false;
    std::string code;
    std::string text;
  };
  thread_local Last last;
  const auto bits = std::bit_cast<std::uint64_t>(number);
  if (last.known && last.bits == bits && last.date1904 == date1904 && last.code == formatCode)
    return last.text;
  std::string text = FormatNumber(number, formatCode, date1904);
  last.known = false;  // stays unknown if an assignment below throws
  last.text = text;
  last.code = formatCode;
  last.bits = bits;
  last.date1904 = date1904;
  last.known = true;
  return text;
}

}  // namespace

std::string DisplayText(const CellValue& value, std::string_view formatCode, bool date1904) {
  return std::visit(Overloaded{
                        [](std::monostate) { return std::string(); },
                        [&](double number) { return NumberText(number, formatCode, date1904); },
                        [&](const std::string& text) { return FormatText(text, formatCode); },
                        // Booleans show through the text section, like strings.
                        [&](bool flag) { return FormatText(flag ? "TRUE" : "FALSE", formatCode); },
                        // Errors show as they are, whatever the format.
                        [](const ErrorValue& error) { return error.text; },
                    },
                    value);
}

}  // namespace tabulo::spreadsheet
