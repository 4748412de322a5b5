#pragma once
// The HTML help the project ships, as tabulo help finds and shows it on systems
// without HTML Help.
#include <filesystem>

namespace tabulo::cli {

// Where an installation keeps the pages' first page: beside the program, in
// ../share/doc/tabulo/html/index.htm.
std::filesystem::path InstalledHelpPages();

// The first page of the help: the installed one, or for a program run from its
// build folder the one in the source tree; empty when there is none.
std::filesystem::path FindHelpPages();

// A graphical session to open a browser in: $DISPLAY or $WAYLAND_DISPLAY is set.
bool HasDisplay();

// Opens `page` with xdg-open; false, having said why on stderr, when it could not.
bool OpenInBrowser(const std::filesystem::path& page);

}  // namespace tabulo::cli
