#include "drawing/menu_file.h"

#include <fstream>

#include "automation/error.h"
#include "base/text.h"

namespace tabulo::drawing {
namespace {

// A menu line without blanks and the carriage return of a CR LF line end.
std::string Trimmed(std::string_view line) {
  return std::string(base::Trim(line, " \t\r"));
}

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
    std::string text = Trimmed(line);
    if (base::StartsWithIgnoreCase(text, "***MENUGROUP=")) {
      menu.group = Trimmed(text.substr(13));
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
      menu.menus.push_back(Trimmed(label));
      popupNamed = true;
    }
  }
  if (menu.group.empty())
    throw automation::Error("Error loading menu file: " + file.string() +
                            " has no ***MENUGROUP= line naming its menu group.");
  return menu;
}

}  // namespace tabulo::drawing
