// Drives the library's dialogs as a user would, from a second thread of the test
// program: finds their windows, reads them back, posts keys and clicks.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace tabulo::wintest {

// Failures of the current case, from either thread.
void RecordFailure(const std::string& what);
// The failures recorded since the last call (and forgets them).
std::vector<std::string> TakeFailures();

// Ends a driver script at once (recorded as a failure).
struct Abort : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Describe(const std::string& value);
inline std::string Describe(const char* value) {
  return Describe(std::string(value));
}
template <class Number>
requires std::is_arithmetic_v<Number> std::string Describe(Number value) {
  return std::to_string(value);
}

#define EXPECT_TRUE(condition)                                                \
  ((condition) ? (void)0                                                      \
               : ::tabulo::wintest::RecordFailure(std::string(__FILE__ ":") + \
                                                  std::to_string(__LINE__) + ": " #condition))

#define EXPECT_EQ(actual, expected, what)                                                         \
  do {                                                                                            \
    const auto& actualValue = (actual);                                                           \
    const auto& expectedValue = (expected);                                                       \
    if (!(actualValue == expectedValue)) {                                                        \
      ::tabulo::wintest::RecordFailure(std::string(__FILE__ ":") + std::to_string(__LINE__) +     \
                                       ": " + (what) + ": got " +                                 \
                                       ::tabulo::wintest::Describe(actualValue) + ", expected " + \
                                       ::tabulo::wintest::Describe(expectedValue));               \
    }                                                                                             \
  } while (0)

// The user, acting on the windows of the thread that runs the library's call.
class Driver {
 public:
  explicit Driver(DWORD uiThread) : uiThread_(uiThread) {}

  // The visible top-level window of that thread with this class and caption, as
  // soon as it shows (Abort after `timeoutMs`).
  HWND WaitWindow(const std::string& className, const std::string& caption,
                  int timeoutMs = 10000) const;
  // A message box owned by `owner` (or by nothing), as soon as it shows.
  HWND WaitMessageBox(HWND owner, int timeoutMs = 10000) const;
  // The thread's visible top-level windows now.
  std::vector<HWND> VisibleWindows() const;
  // True when `condition` holds within `timeoutMs` (polled).
  static bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

  // The control with this id anywhere below `window`.
  static HWND Control(HWND window, int id);
  // The keyboard focus of the thread.
  HWND Focus() const;

  // A key going down and up on `window`, as the keyboard sends it to the focus.
  static void PressKey(HWND window, int virtualKey);
  // Tab on the focused control; returns the new focus (Abort when it did not move).
  HWND Tab() const;
  // A click on a button, through the thread's message loop.
  static void Click(HWND button);
  // A click on tab `index` of a tab control.
  static void ClickTab(HWND tabControl, int index);

  static std::string Text(HWND window);
  static std::string ClassName(HWND window);
  static bool Checked(HWND button);
  // A message box's text and whether it carries the error icon.
  static std::string MessageBoxText(HWND box);
  static bool HasErrorIcon(HWND box);
  // Answers a message box with OK.
  static void CloseMessageBox(HWND box);

  // Closes whatever the thread still shows (message boxes with OK, other windows
  // with WM_CLOSE) until `finished` says the call returned.
  void CloseEverything(const std::function<bool()>& finished) const;

 private:
  DWORD uiThread_;
};

// Runs `script` on a second thread while `call` runs on this one, the thread whose
// windows the script drives. A script that aborts, or leaves windows open, has them
// closed so that `call` returns.
void WithDriver(const std::function<void()>& call, const std::function<void(Driver&)>& script);

// The settings key and its values, read and written directly in the registry.
namespace settings {
struct Value {
  DWORD type = REG_NONE;
  std::vector<std::uint8_t> data;
  bool operator==(const Value&) const = default;
};
void DeleteKey();
bool KeyExists();
void Write(const std::string& name, const Value& value);
std::optional<Value> Read(const std::string& name);
Value Dword(DWORD value);
Value Number(double value);
Value Text(const std::string& text);
}  // namespace settings

std::string Describe(const settings::Value& value);
std::string Describe(const std::optional<settings::Value>& value);

}  // namespace tabulo::wintest
