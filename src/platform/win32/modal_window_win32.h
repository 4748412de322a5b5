#pragma once
#include <windows.h>

namespace tabulo::platform {

// The window of the modal form now shown on this thread (the innermost one), or
// nullptr. Message boxes and help windows opened from a form's handlers take it as
// their owner, so they stay in front of the dialog that opened them.
HWND ActiveModalWindow();

// Makes `window` the active modal window for one scope; the previous one returns
// when the scope ends.
class ScopedModalWindow {
 public:
  explicit ScopedModalWindow(HWND window);
  ~ScopedModalWindow();
  ScopedModalWindow(const ScopedModalWindow&) = delete;
  ScopedModalWindow& operator=(const ScopedModalWindow&) = delete;

 private:
  HWND previous_;
};

}  // namespace tabulo::platform
