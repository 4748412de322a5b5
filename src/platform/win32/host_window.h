#pragma once
#include <windows.h>

namespace tabulo::platform {

// The calling thread's main window: its first visible top-level window without an
// owner that is not the progress window. Null when the thread has none.
HWND HostMainWindow();

// While it lives, the thread's stay-on-top progress windows are moved out of the
// top-most band, so that a message box owned by the host is not hidden under them.
class TopMostPause {
 public:
  TopMostPause();
  ~TopMostPause();
  TopMostPause(const TopMostPause&) = delete;
  TopMostPause& operator=(const TopMostPause&) = delete;

 private:
  HWND paused_ = nullptr;
};

}  // namespace tabulo::platform
