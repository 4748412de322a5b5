// The console views of the options dialog, the About box and the help.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/help_pages.h"
#include "cli/locked_file.h"
#include "cli/session.h"
#include "host/about_form.h"
#include "host/float_text.h"
#include "host/options_form.h"
#include "host/settings_store.h"

namespace tabulo::cli {
namespace {

// The label a setting is printed with: true reads "By Layer", false "By XLS File".
const char* Choice(bool byLayer) {
  return byLayer ? "By Layer" : "By XLS File";
}

// "layer" or "xls" -> By Layer?
bool ParseChoice(const std::string& text, const std::string& option) {
  // The match is exact and case-sensitive, so "Layer" gets the usage error, which names the option
  // the text came with.
  if (text == "layer") return true;
  if (text == "xls") return false;
  throw UsageError(option + " takes 'layer' or 'xls', not \"" + text + "\"");
}

void PrintSettings(const host::TfrmOptions& form) {
  std::printf("Color Mapping: %s\n", Choice(form.ColorByLayer()));
  std::printf("Scale: 12 Point = %s ACAD Unit\n", form.ScaleText().c_str());
  std::printf("Font: %s\n", Choice(form.FontByLayer()));
}

}  // namespace

int RunOptions(const std::vector<std::string>& args) {
  // Only these four options are accepted, and there are no flags; kWaitOption sets how long a
  // settings write waits for another command's lock.
  Arguments a(args, {"--color-mapping", "--scale", "--font", kWaitOption}, {});
  a.expectOperands(0, "no operands");
  std::optional<bool> colorByLayer, fontByLayer;
  if (auto v = a.value("--color-mapping")) colorByLayer = ParseChoice(*v, "--color-mapping");
  if (auto v = a.value("--font")) fontByLayer = ParseChoice(*v, "--font");
  const std::optional<std::string> scale = a.value("--scale");
  // Any one of the three options makes this a change; with none, the settings are opened only for
  // reading.
  const bool change = colorByLayer || fontByLayer || scale;

  // The Session is built before the scale check because the decimal separator the text is parsed
  // with comes from its console UI.
  Session session(change ? SettingsUse::Change : SettingsUse::Read, WaitPolicy(a, "options"));
  if (scale) {
    // The dialog takes any real number; a scale the export can use is greater than 0.
    auto value = host::ParseFloatText(host::TrimText(*scale), session.ui().DecimalSeparator());
    // A text that does not parse is let through, to be judged by the dialog's OK; a parsed value
    // that is zero, negative, infinite or NaN, such as "0" or "-2", is refused here.
    if (value && !(std::isfinite(*value) && *value > 0))
      throw UsageError(
          "--scale takes a number greater than 0 (the height in drawing units that "
          "a 12-point text gets), not \"" +
          *scale + "\"");
  }
  host::TfrmOptions form;
  bool saved = false;
  // The script runs when the form is shown; for a change it fills in the requested values and
  // presses OK, and `saved` records whether the dialog let itself close.
  session.ui().SetModalScript([&](platform::ModalDriver& dialog) {
    auto& f = dialog.as<host::TfrmOptions>();
    if (!change) return;
    if (colorByLayer) f.SetColorByLayer(*colorByLayer);
    if (fontByLayer) f.SetFontByLayer(*fontByLayer);
    if (scale) f.ScaleText() = *scale;
    saved = dialog.Close(platform::ModalResult::Ok);
  });
  session.ui().ShowModal(form);
  // A refused OK returns 1 and prints no settings.
  if (change && !saved) return 1;  // the dialog has shown why
  if (change) {
    // Show what the next dialog (and export) will find.
    host::TfrmOptions reloaded;
    reloaded.FormShow();
    PrintSettings(reloaded);
  } else {
    PrintSettings(form);
  }
  return session.exitStatus();
}

int RunAbout(const std::vector<std::string>& args) {
  Arguments a(args, {}, {});
  a.expectOperands(0, "no operands");
  // `%.*s` with explicit lengths prints the title and version views without needing a terminating
  // null.
  std::printf("%.*s\n%.*s\n", static_cast<int>(host::TfrmAbout::Title().size()),
              host::TfrmAbout::Title().data(), static_cast<int>(host::TfrmAbout::Version().size()),
              host::TfrmAbout::Version().data());
  std::printf("Moves formatted tables between spreadsheets and CAD drawings.\n");
  return 0;
}

int RunHelp(const std::vector<std::string>& args) {
  Arguments a(args, {}, {});
  a.expectOperands(0, "no operands");
  const std::filesystem::path pages = FindHelpPages();
  if (pages.empty()) {
    std::fprintf(stderr,
                 "tabulo help: the help pages are not installed (looked for %s); "
                 "'tabulo --help' and 'man tabulo' describe the command\n",
                 InstalledHelpPages().string().c_str());
    return 1;
  }
  // With a display, the browser call's result sets the exit status; without one, only the path is
  // printed and the command succeeds.
  if (HasDisplay()) return OpenInBrowser(pages) ? 0 : 1;
  std::printf("Help: %s\n", pages.string().c_str());
  return 0;
}

}  // namespace tabulo::cli
