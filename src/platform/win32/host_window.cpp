/*
 * Finds windows of the calling thread by enumerating its top-level windows, telling the progress
 * window apart by its class name; TopMostPause takes a progress window out of the top-most band
 * for its lifetime and puts it back afterwards.
 */
#include "platform/win32/host_window.h"

#include "platform/win32/progress_window_win32.h"

namespace tabulo::platform {
namespace {

bool IsProgressWindow(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return lstrcmpW(name, kProgressWindowClass) == 0;
}

BOOL CALLBACK FindMain(HWND window, LPARAM found) {
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER) || IsProgressWindow(window))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  // Returning FALSE stops the enumeration, so the first match wins.
  return FALSE;
}

BOOL CALLBACK FindTopMostProgress(HWND window, LPARAM found) {
  if (!IsProgressWindow(window) || !(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

HWND HostMainWindow() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindMain, reinterpret_cast<LPARAM>(&found));
  return found;
}

TopMostPause::TopMostPause() {
  // Only the first top-most progress window found is paused.
  EnumThreadWindows(GetCurrentThreadId(), FindTopMostProgress, reinterpret_cast<LPARAM>(&paused_));
  if (paused_)
    SetWindowPos(paused_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TopMostPause::~TopMostPause() {
  // IsWindow is checked because the progress window may have been destroyed while paused.
  if (paused_ && IsWindow(paused_))
    SetWindowPos(paused_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace tabulo::platform
