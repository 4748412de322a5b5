#include "platform/win32/modal_window_win32.h"

namespace tabulo::platform {
namespace {

// Each thread has its own modal forms (commands run on the caller's thread).
thread_local HWND activeModalWindow = nullptr;

}  // namespace

HWND ActiveModalWindow() {
  return activeModalWindow;
}

ScopedModalWindow::ScopedModalWindow(HWND window) : previous_(activeModalWindow) {
  activeModalWindow = window;
}

ScopedModalWindow::~ScopedModalWindow() {
  activeModalWindow = previous_;
}

}  // namespace tabulo::platform
