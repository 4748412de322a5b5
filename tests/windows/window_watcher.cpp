#include "window_watcher.h"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "automation/com/wide_text.h"

namespace tabulo::windows_test {
namespace {

std::vector<HWND> Children(HWND parent);

using automation::com::Narrow;

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM list) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == GetCurrentProcessId() && IsWindowVisible(window))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChildren(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(parent, CollectChildren, reinterpret_cast<LPARAM>(&children));
  return children;
}

// A message to a window of the main thread, which answers only while it pumps
// messages (inside the library's dialogs and message processing): given up on
// after a second rather than blocking the watcher.
LRESULT Ask(HWND window, UINT message, WPARAM w = 0, LPARAM l = 0) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, message, w, l, SMTO_ABORTIFHUNG, 1000, &result);
  return static_cast<LRESULT>(result);
}

// The edit the file name is typed into: inside the name box (cmb13, a combo box
// that may itself sit in a ComboBoxEx), or edt1 in older layouts.
HWND FileNameEdit(HWND dialog) {
  if (HWND box = GetDlgItem(dialog, cmb13))
    for (HWND child : Children(box))
      if (ClassOf(child) == L"Edit") return child;
  return GetDlgItem(dialog, edt1);
}

// With TABULO_WINE_PAUSE_MS set, dialogs stay on screen that long before they
// are answered, so that one can look at them (import -window root).
void PauseForScreenshot() {
  if (const char* pause = std::getenv("TABULO_WINE_PAUSE_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(pause)));
}

}  // namespace

std::wstring ClassOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

std::string TextOf(HWND window) {
  // Read directly, without a message to the window's thread.
  wchar_t text[1024] = {};
  InternalGetWindowText(window, text, 1024);
  return Narrow(text);
}

WindowWatcher::WindowWatcher(HWND host) : host_(host), thread_([this] { Run(); }) {}

WindowWatcher::~WindowWatcher() {
  stop_ = true;
  thread_.join();
}

void WindowWatcher::AnswerFileDialogWith(std::optional<std::wstring> name) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(name);
}

std::vector<SeenBox> WindowWatcher::TakeBoxes() {
  std::lock_guard lock(mutex_);
  return std::exchange(boxes_, {});
}

std::vector<SeenFileDialog> WindowWatcher::TakeFileDialogs() {
  std::lock_guard lock(mutex_);
  return std::exchange(fileDialogs_, {});
}

void WindowWatcher::Run() {
  while (!stop_) {
    std::vector<HWND> windows;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) Visit(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void WindowWatcher::Visit(HWND window) {
  const std::wstring name = ClassOf(window);
  if (name != L"#32770" || std::count(handled_.begin(), handled_.end(), window)) return;
  handled_.push_back(window);
  if (FileNameEdit(window))
    HandleFileDialog(window);
  else
    HandleBox(window);
}

void WindowWatcher::HandleBox(HWND box) {
  SeenBox seen;
  for (HWND child : Children(box)) {
    if (ClassOf(child) != L"Static") continue;
    if (GetWindowLongW(child, GWL_STYLE) & SS_ICON) {
      seen.errorIcon = Ask(child, STM_GETICON, 0, 0) != 0;
    } else if (std::string text = TextOf(child); !text.empty()) {
      seen.text = text;
    }
  }
  seen.ownedByHost = GetWindow(box, GW_OWNER) == host_;
  PauseForScreenshot();
  {
    std::lock_guard lock(mutex_);
    boxes_.push_back(seen);
  }
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void WindowWatcher::HandleFileDialog(HWND dialog) {
  SeenFileDialog seen;
  if (HWND types = GetDlgItem(dialog, cmb1)) {
    const auto count = Ask(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      wchar_t entry[256] = {};
      Ask(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
      seen.filters.push_back(Narrow(entry));
    }
  }
  PauseForScreenshot();
  std::optional<std::wstring> answer;
  {
    std::lock_guard lock(mutex_);
    fileDialogs_.push_back(seen);
    answer = answer_;
  }
  if (!answer) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return;
  }
  // Typed into the name box, then Enter, which the dialog's own loop turns into OK.
  HWND edit = FileNameEdit(dialog);
  for (wchar_t c : *answer) PostMessageW(edit, WM_CHAR, c, 1);
  PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(edit, WM_KEYUP, VK_RETURN, 0xC0000001);
}

}  // namespace tabulo::windows_test
