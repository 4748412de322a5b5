#pragma once
#include <windows.h>

#include <string_view>

namespace tabulo::platform {

// HTML Help's HH_DISPLAY_TOPIC: `topic` of the compiled help `file`, the help
// window owned by `owner`. HtmlHelpA comes from hhctrl.ocx in the system folder,
// loaded on first use and kept for the life of the process (help windows outlive
// the call). When hhctrl.ocx cannot be loaded nothing happens, just as a missing
// help file goes unreported: the result is not examined.
void ShowHtmlHelp(HWND owner, std::string_view file, std::string_view topic);

// ShellExecuteA(no owner, `verb`, `file`, no parameters, no working folder,
// SW_SHOW). The result is not examined.
void ShellOpenFile(std::string_view verb, std::string_view file);

}  // namespace tabulo::platform
