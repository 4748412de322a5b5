#include "drawing/menu_file.h"

#include <fstream>

#include "automation/error.h"
#include "base/text.h"

namespace tabulo::drawing {
namespace {

// What a menu line and its parts are trimmed of: blanks and the carriage return
// of a CR LF line end.
constexpr std::string_view kLineBlanks = " \t\r";

}  // namespace

PartialMenu ReadPartialMenu(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in)
    throw automation::Error("Error loading menu file: " + file.string() +
                            " cannot be opened (it does not exist or is not readable).");
  PartialMenu menu;
  bool inPopup = false, popupNamed = false;
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = base::Trim(line, kLineBlanks);
    if (base::StartsWithIgnoreCase(text, "***MENUGROUP=")) {
      menu.group = base::Trim(text.substr(13), kLineBlanks);
      inPopup = false;
    } else if (base::StartsWithIgnoreCase(text, "***POP")) {
      inPopup = true;
      popupNamed = false;
    } else if (base::StartsWithIgnoreCase(text, "***")) {
      inPopup = false;
    } else if (inPopup && !popupNamed) {
      std::size_t open = text.find('[');
      std::size_t close = open == std::string::npos ? open : text.find(']', open);
      if (close == std::string::npos) continue;
      std::string label;
      for (char ch : text.substr(open + 1, close - open - 1))
        if (ch != '&') label += ch;
      menu.menus.emplace_back(base::Trim(label, kLineBlanks));
      popupNamed = true;
    }
  }
  if (menu.group.empty())
    throw automation::Error("Error loading menu file: " + file.string() +
                            " has no ***MENUGROUP= line naming its menu group.");
  return menu;
}

}  // namespace tabulo::drawing
