#pragma once
// Sees every progress window the library creates on this thread, through a CBT
// hook: its properties are read just before it is destroyed, on the thread that
// owns it, so a short export cannot slip past.
#include <windows.h>

#include <string>
#include <vector>

namespace tabulo::windows_test {

struct SeenProgressWindow {
  std::string caption;
  RECT client{};  // client rectangle
  RECT bar{};     // the progress bar, in client coordinates
  int rangeLow = -1, rangeHigh = -1;
  int position = -1;  // the bar's last position
  bool visible = false;
  LONG style = 0, exStyle = 0;
  HWND owner = nullptr;
  bool centred = false;  // centred on the screen, to the pixel
  std::string fontName;
  LONG fontHeight = 0;
};

class ProgressSpy {
 public:
  ProgressSpy();
  ~ProgressSpy();
  ProgressSpy(const ProgressSpy&) = delete;
  ProgressSpy& operator=(const ProgressSpy&) = delete;

  // Progress windows destroyed since the last Take, oldest first.
  std::vector<SeenProgressWindow> Take();

 private:
  HHOOK hook_ = nullptr;
};

}  // namespace tabulo::windows_test
