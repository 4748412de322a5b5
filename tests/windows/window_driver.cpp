#include "window_driver.h"

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace tabulo::wintest {
namespace {

std::mutex failuresMutex;
std::vector<std::string> failures;

constexpr char kSettingsKey[] = "Software\\Kestrova\\VelmoraTabulo";
constexpr int kMessageBoxTextId = 0xFFFF;

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using KeyHandle = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

KeyHandle OpenSettings(bool create) {
  HKEY key = nullptr;
  const LONG status = create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, &key, nullptr)
                             : RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_READ, &key);
  return KeyHandle(status == ERROR_SUCCESS ? key : nullptr);
}

struct Search {
  const std::string* className;
  const std::string* caption;
  HWND owner;
  bool anyOwner;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectVisible(HWND window, LPARAM data) {
  if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

BOOL CALLBACK FindById(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<std::pair<int, HWND>*>(data);
  if (GetDlgCtrlID(window) == search->first) {
    search->second = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK FindIconStatic(HWND window, LPARAM data) {
  if (Driver::ClassName(window) == "Static" &&
      (GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void RecordFailure(const std::string& what) {
  std::lock_guard lock(failuresMutex);
  failures.push_back(what);
}

std::vector<std::string> TakeFailures() {
  std::lock_guard lock(failuresMutex);
  return std::exchange(failures, {});
}

std::string Describe(const std::string& value) {
  return "\"" + value + "\"";
}

std::string Describe(const settings::Value& value) {
  std::string text = "type " + std::to_string(value.type) + " [";
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    char byte[4];
    std::snprintf(byte, sizeof byte, "%02x", value.data[i]);
    text += (i ? " " : "") + std::string(byte);
  }
  return text + "]";
}

std::string Describe(const std::optional<settings::Value>& value) {
  return value ? Describe(*value) : "(no value)";
}

HWND Driver::WaitWindow(const std::string& className, const std::string& caption,
                        int timeoutMs) const {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : VisibleWindows()) {
          if (ClassName(window) == className && Text(window) == caption) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  if (!found) throw Abort("no window \"" + caption + "\" of class " + className + " showed");
  return found;
}

HWND Driver::WaitMessageBox(HWND owner, int timeoutMs) const {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : VisibleWindows()) {
          if (ClassName(window) == "#32770" && GetWindow(window, GW_OWNER) == owner) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeoutMs);
  if (!found) throw Abort("no message box showed");
  return found;
}

std::vector<HWND> Driver::VisibleWindows() const {
  std::vector<HWND> windows;
  EnumThreadWindows(uiThread_, &CollectVisible, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool Driver::WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(20);
  }
  return true;
}

HWND Driver::Control(HWND window, int id) {
  std::pair<int, HWND> search{id, nullptr};
  EnumChildWindows(window, &FindById, reinterpret_cast<LPARAM>(&search));
  return search.second;
}

HWND Driver::Focus() const {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(uiThread_, &info)) return nullptr;
  return info.hwndFocus;
}

void Driver::PressKey(HWND window, int virtualKey) {
  const UINT scan = MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
  PostMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1 | (scan << 16));
  PostMessageA(window, WM_KEYUP, static_cast<WPARAM>(virtualKey),
               1 | (scan << 16) | (1u << 30) | (1u << 31));
}

HWND Driver::Tab() const {
  HWND before = Focus();
  if (!before) throw Abort("nothing has the focus");
  PressKey(before, VK_TAB);
  HWND after = nullptr;
  if (!WaitUntil([&] { return (after = Focus()) != before; }, 3000)) {
    throw Abort("Tab did not move the focus");
  }
  return after;
}

void Driver::Click(HWND button) {
  PostMessageA(button, BM_CLICK, 0, 0);
}

void Driver::ClickTab(HWND tabControl, int index) {
  RECT item = {};
  SendMessageA(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageA(tabControl, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(tabControl, WM_LBUTTONUP, 0, at);
}

std::string Driver::Text(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string Driver::ClassName(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

bool Driver::Checked(HWND button) {
  return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string Driver::MessageBoxText(HWND box) {
  return Text(GetDlgItem(box, kMessageBoxTextId));
}

bool Driver::HasErrorIcon(HWND box) {
  HWND icon = nullptr;
  EnumChildWindows(box, &FindIconStatic, reinterpret_cast<LPARAM>(&icon));
  if (!icon) return false;
  const auto shown = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
  return shown && shown == LoadIcon(nullptr, IDI_HAND);
}

void Driver::CloseMessageBox(HWND box) {
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

void Driver::CloseEverything(const std::function<bool()>& finished) const {
  while (!finished()) {
    for (HWND window : VisibleWindows()) {
      if (ClassName(window) == "#32770") {
        CloseMessageBox(window);
      } else {
        PostMessageA(window, WM_CLOSE, 0, 0);
      }
    }
    Sleep(100);
  }
}

void WithDriver(const std::function<void()>& call, const std::function<void(Driver&)>& script) {
  const DWORD uiThread = GetCurrentThreadId();
  std::atomic<bool> returned{false};
  std::thread driverThread([&] {
    Driver driver(uiThread);
    try {
      script(driver);
    } catch (const Abort& abort) {
      RecordFailure(std::string("script ended: ") + abort.what());
    }
    // The script closed what it opened; a call that has not returned within a few
    // seconds had windows left open.
    if (!Driver::WaitUntil([&] { return returned.load(); }, 5000)) {
      RecordFailure("the call had not returned 5 s after its script ended");
      driver.CloseEverything([&] { return returned.load(); });
    }
  });
  call();
  returned = true;
  driverThread.join();
}

namespace settings {

void DeleteKey() {
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, kSettingsKey);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kSettingsKey);
}

bool KeyExists() {
  return OpenSettings(false) != nullptr;
}

void Write(const std::string& name, const Value& value) {
  KeyHandle key = OpenSettings(true);
  if (!key) throw std::runtime_error("the settings key cannot be created");
  RegSetValueExA(key.get(), name.c_str(), 0, value.type, value.data.data(),
                 static_cast<DWORD>(value.data.size()));
}

std::optional<Value> Read(const std::string& name) {
  KeyHandle key = OpenSettings(false);
  if (!key) return std::nullopt;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  Value value{type, std::vector<std::uint8_t>(size)};
  RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, value.data.data(), &size);
  value.data.resize(size);
  return value;
}

Value Dword(DWORD number) {
  Value value{REG_DWORD, std::vector<std::uint8_t>(4)};
  std::memcpy(value.data.data(), &number, 4);
  return value;
}

Value Number(double number) {
  Value value{REG_BINARY, std::vector<std::uint8_t>(8)};
  std::memcpy(value.data.data(), &number, 8);
  return value;
}

Value Text(const std::string& text) {
  Value value{REG_SZ, std::vector<std::uint8_t>(text.begin(), text.end())};
  value.data.push_back(0);
  return value;
}

}  // namespace settings
}  // namespace tabulo::wintest
