#pragma once
#include <memory>
#include <string_view>

#include "platform/ui.h"

namespace tabulo::platform {

// Window class of the progress window, which tests and the message boxes look for.
inline constexpr wchar_t kProgressWindowClass[] = L"TfrmProgress";

// The progress window: the caption, a dialog border without system icons, client
// area 345 x 22, stays on top, centred on the screen, font MS Sans Serif at -11,
// and the common controls' progress bar at (1, 2) sized 343 x 20, range 0..100.
// No owner. Created hidden; destroying the view destroys the window.
std::unique_ptr<ProgressView> CreateWin32ProgressWindow(std::string_view caption);

}  // namespace tabulo::platform
