#pragma once
// Answers the library's dialogs from a second thread, as a user would, and
// records what they showed: message boxes (text read from the window, icon,
// owner) and the file-open dialog (its filter).
#include <windows.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tabulo::windows_test {

struct SeenBox {
  std::string text;
  bool errorIcon = false;    // an icon is shown (the error box has one, the plain box not)
  bool ownedByHost = false;  // owned by the host's main window
  friend bool operator==(const SeenBox&, const SeenBox&) = default;
};

struct SeenFileDialog {
  std::vector<std::string> filters;  // the file-type list's entries
};

class WindowWatcher {
 public:
  explicit WindowWatcher(HWND host);
  ~WindowWatcher();
  WindowWatcher(const WindowWatcher&) = delete;
  WindowWatcher& operator=(const WindowWatcher&) = delete;

  // How the next file-open dialogs are answered: the name typed, then Enter; or,
  // with no name, Cancel.
  void AnswerFileDialogWith(std::optional<std::wstring> name);

  // What was seen since the last Take.
  std::vector<SeenBox> TakeBoxes();
  std::vector<SeenFileDialog> TakeFileDialogs();

 private:
  void Run();
  void Visit(HWND window);
  void HandleBox(HWND box);
  void HandleFileDialog(HWND dialog);

  HWND host_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::optional<std::wstring> answer_;
  std::vector<HWND> handled_;
  std::vector<SeenBox> boxes_;
  std::vector<SeenFileDialog> fileDialogs_;
  std::thread thread_;
};

// The window's class name and text.
std::wstring ClassOf(HWND window);
std::string TextOf(HWND window);

}  // namespace tabulo::windows_test
