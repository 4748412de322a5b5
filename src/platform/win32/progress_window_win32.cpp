/*
 * A native progress window: a captioned pop-up centred on the screen and kept on top, holding one
 * common-controls progress bar with range 0..100. The view owns the window, the font and the
 * window class, which it registers on construction and removes on destruction; Show makes it
 * visible and SetPosition moves the bar. Failing to create the window throws with the system's
 * error text.
 */
#include "platform/win32/progress_window_win32.h"

#include <windows.h>

#include <commctrl.h>

#include <stdexcept>

#include "automation/com/com_error.h"
#include "automation/com/wide_text.h"
#include "platform/win32/module_instance.h"

namespace tabulo::platform {
namespace {

// The bar, 343 by 20 at (1, 2), ends at x 344 and y 22, inside the 345 by 22 client area.
constexpr int kClientWidth = 345, kClientHeight = 22;
constexpr int kBarLeft = 1, kBarTop = 2, kBarWidth = 343, kBarHeight = 20;
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;  // no WS_SYSMENU: no icons
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_TOPMOST;

[[noreturn]] void FailLastError(const char* what) {
  throw std::runtime_error(std::string(what) + ": " +
                           automation::com::HResultText(HRESULT_FROM_WIN32(GetLastError())));
}

// The default window procedure, which keeps the font it is given (DefWindowProc
// drops WM_SETFONT), so that the window reports it like any dialog.
LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_SETFONT) {
    // The font handle is kept in the window's user data, which nothing else here uses.
    SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(w));
    return 0;
  }
  if (message == WM_GETFONT) return GetWindowLongPtrW(window, GWLP_USERDATA);
  return DefWindowProcW(window, message, w, l);
}

class Win32ProgressView : public ProgressView {
 public:
  explicit Win32ProgressView(std::string_view caption) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    Register();
    // The font first, so that the windows are destroyed before it.
    font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");

    // AdjustWindowRectEx grows the client rectangle by the caption and frame of these styles to
    // give the outer size; the window is then centred, for example left = (screen width - width) /
    // 2.
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    window_ =
        CreateWindowExW(kExStyle, kProgressWindowClass, automation::com::Widen(caption).c_str(),
                        kStyle, left, top, width, height, nullptr, nullptr, ThisModule(), nullptr);
    // A throwing constructor runs no destructor, so the font and class are released here by hand.
    if (!window_) {
      DeleteObject(font_);
      Unregister();
      FailLastError("The progress window cannot be created");
    }
    // A bar that cannot be created leaves bar_ null; the window is still shown and SetPosition
    // does nothing.
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, kBarLeft, kBarTop,
                           kBarWidth, kBarHeight, window_, nullptr, ThisModule(), nullptr);
    // Goes to ProgressWindowProc, which stores the font so WM_GETFONT returns it.
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (bar_) {
      SendMessageW(bar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      // Range 0..100 matches the positions of ProgressView.
      SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
      SendMessageW(bar_, PBM_SETPOS, 0, 0);
    }
  }

  ~Win32ProgressView() override {
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
    // The window is destroyed first because a class cannot be unregistered while a window of it
    // still exists.
    Unregister();
  }

  Win32ProgressView(const Win32ProgressView&) = delete;
  Win32ProgressView& operator=(const Win32ProgressView&) = delete;

  void Show() override {
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
  }

  void SetPosition(int position) override {
    if (bar_) SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
  }

 private:
  // The class is registered for each window and removed with it: a class left
  // registered would outlive the DLL that holds its window procedure.
  static void Register() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProgressWindowProc;
    windowClass.hInstance = ThisModule();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kProgressWindowClass;
    RegisterClassExW(&windowClass);
  }
  static void Unregister() { UnregisterClassW(kProgressWindowClass, ThisModule()); }

  HFONT font_ = nullptr;
  HWND window_ = nullptr;
  HWND bar_ = nullptr;
};

}  // namespace

std::unique_ptr<ProgressView> CreateWin32ProgressWindow(std::string_view caption) {
  return std::make_unique<Win32ProgressView>(caption);
}

}  // namespace tabulo::platform
