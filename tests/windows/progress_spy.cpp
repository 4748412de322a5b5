/*
 * Each ProgressSpy installs a CBT hook on the current thread. When a window of class TfrmProgress
 * is about to be destroyed, the hook reads its caption, geometry, styles, progress bar and font
 * into a file-scope list. Take hands that list over and leaves it empty.
 */
#include "progress_spy.h"

#include <commctrl.h>

#include <cstdlib>
#include <utility>

#include "automation/com/wide_text.h"
#include "window_watcher.h"

namespace tabulo::windows_test {
namespace {

std::vector<SeenProgressWindow> seen;  // this thread's hook is the only writer

SeenProgressWindow Read(HWND window) {
  SeenProgressWindow s;
  s.caption = TextOf(window);
  s.visible = IsWindowVisible(window) != FALSE;
  GetClientRect(window, &s.client);
  s.style = GetWindowLongW(window, GWL_STYLE);
  s.exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  s.owner = GetWindow(window, GW_OWNER);
  RECT frame{};
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Integer halving: a 353-pixel frame on a 1024-pixel screen must start at x 335, the half
  // dropped.
  s.centred = frame.left == (GetSystemMetrics(SM_CXSCREEN) - width) / 2 &&
              frame.top == (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  if (HWND bar = FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr)) {
    GetWindowRect(bar, &s.bar);
    // The RECT is passed as its two corner POINTs, mapped from screen to client coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&s.bar), 2);
    PBRANGE range{};
    SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    s.rangeLow = range.iLow;
    s.rangeHigh = range.iHigh;
    s.position = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
  }
  // Without a set font the message returns null, and the font fields keep their defaults.
  if (auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0))) {
    LOGFONTW logFont{};
    GetObjectW(font, sizeof logFont, &logFont);
    s.fontName = automation::com::Narrow(logFont.lfFaceName);
    s.fontHeight = logFont.lfHeight;
  }
  return s;
}

LRESULT CALLBACK OnCbt(int code, WPARAM w, LPARAM l) {
  // HCBT_DESTROYWND arrives before destruction, so the window can still be read.
  if (code == HCBT_DESTROYWND) {
    auto window = reinterpret_cast<HWND>(w);
    if (ClassOf(window) == L"TfrmProgress") {
      seen.push_back(Read(window));
      // TABULO_WINE_PAUSE_MS: time to take a screenshot of it, as of the dialogs.
      if (const char* pause = std::getenv("TABULO_WINE_PAUSE_MS")) Sleep(std::atoi(pause));
    }
  }
  return CallNextHookEx(nullptr, code, w, l);
}

}  // namespace

ProgressSpy::ProgressSpy()
    : hook_(SetWindowsHookExW(WH_CBT, OnCbt, nullptr, GetCurrentThreadId())) {}

ProgressSpy::~ProgressSpy() {
  UnhookWindowsHookEx(hook_);
}

std::vector<SeenProgressWindow> ProgressSpy::Take() {
  return std::exchange(seen, {});
}

}  // namespace tabulo::windows_test
