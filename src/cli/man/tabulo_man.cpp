// Writes the man page tabulo.1 on stdout from the usage texts the command itself
// prints, so the two never disagree.
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace {

// A line of text as roff shows it literally.
std::string Roff(std::string_view line) {
  std::string out;
  if (!line.empty() && (line.front() == '.' || line.front() == '\'')) out = "\\&";
  for (char c : line) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

// The usage text, kept as it is laid out (fill off).
void Preformatted(std::string_view text) {
  std::puts(".nf");
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    std::puts(Roff(line).c_str());
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  std::puts(".fi");
}

}  // namespace

int main() {
  using namespace tabulo::cli;
  std::printf(".TH TABULO 1 \"\" \"tabulo %s\" \"User Commands\"\n", TABULO_VERSION);
  std::puts(".SH NAME");
  std::puts("tabulo \\- move formatted tables between workbooks and DXF drawings");
  std::puts(".SH SYNOPSIS");
  Preformatted(kUsage);
  std::puts(".SH COMMANDS");
  const std::pair<const char*, const char*> commands[] = {
      {"export", kExportUsage},   {"load", kLoadUsage},   {"list", kListUsage},
      {"options", kOptionsUsage}, {"about", kAboutUsage}, {"help", kHelpUsage},
  };
  for (const auto& [name, usage] : commands) {
    std::printf(".SS %s\n", name);
    Preformatted(usage);
  }
  std::puts(".SH FILES");
  std::puts("The settings: $TABULO_SETTINGS, else $XDG_CONFIG_HOME/tabulo/settings.reg, else");
  std::puts("~/.config/tabulo/settings.reg (a REGEDIT4 file, created by the first change).");
  return 0;
}
