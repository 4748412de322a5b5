/*
 * Builds a modal Win32 window from a form's layout tables and runs its own message loop until the
 * form's driver reports it closed. ShowModal registers the window classes, creates the frame and
 * then the child controls recursively by Parent name, lets the driver show the form and loads the
 * control values. It then disables the thread's other windows while the loop runs. Keys pass
 * through PreTranslate, which gives the form the first look and then handles Tab, Enter and the
 * arrows itself; clicks, tab changes and owner drawing arrive through HandleMessage. Control ids
 * are ControlId(row), so a row is recovered from any command or draw id. Exceptions thrown by
 * handlers are kept in failure_ and rethrown by ShowModal after the window is gone.
 */
#include "host/win32/form_window_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <type_traits>

#include "platform/win32/modal_window_win32.h"

namespace tabulo::host {

using platform::ModalResult;

namespace {

// Both classes are registered anew for each ShowModal and removed when it ends.
constexpr char kFrameClass[] = "TabuloForm";
constexpr char kPageClass[] = "TabuloPage";

// The module this code lives in (the library, or a test program linking it).
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  // The address of this function picks the module that holds the code, not the executable. The
  // reference count is left unchanged, so nothing needs freeing. On failure the handle stays null.
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&ThisModule), &module);
  return module;
}

// The frame and page classes, registered for the life of one form window: a
// library that is unloaded must leave no class behind that points into it.
// Unregistering fails harmlessly while an outer form still uses the classes.
class WindowClasses {
 public:
  WindowClasses(WNDPROC frameProc, WNDPROC pageProc) {
    // The tab control class needs the common controls initialised before any window is created.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    Register(kFrameClass, frameProc);
    Register(kPageClass, pageProc);
  }
  ~WindowClasses() {
    // Classes are removed in the reverse of their registration order.
    UnregisterClassA(kPageClass, ThisModule());
    UnregisterClassA(kFrameClass, ThisModule());
  }
  WindowClasses(const WindowClasses&) = delete;
  WindowClasses& operator=(const WindowClasses&) = delete;

 private:
  static void Register(const char* name, WNDPROC proc) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = ThisModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The class brush takes a system colour index plus one, by the Win32 convention.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    RegisterClassExA(&wc);  // already there: an outer form registered it
  }
};

// The thread's other visible, enabled top-level windows, disabled while a modal
// form is shown and enabled again afterwards.
class DisabledThreadWindows {
 public:
  explicit DisabledThreadWindows(HWND form) : form_(form) {
    // Windows are collected before any is disabled. Only windows that are visible and enabled are
    // taken, so the destructor never enables one that was already disabled.
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
    for (HWND window : windows_) EnableWindow(window, FALSE);
  }
  ~DisabledThreadWindows() {
    for (HWND window : windows_) {
      // A window may be destroyed while the form is up; the IsWindow check skips it.
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
  }
  DisabledThreadWindows(const DisabledThreadWindows&) = delete;
  DisabledThreadWindows& operator=(const DisabledThreadWindows&) = delete;

 private:
  static BOOL CALLBACK Collect(HWND window, LPARAM self) {
    auto* me = reinterpret_cast<DisabledThreadWindows*>(self);
    if (window != me->form_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
      me->windows_.push_back(window);
    }
    // Returning TRUE continues the enumeration over every window of the thread.
    return TRUE;
  }

  HWND form_;
  std::vector<HWND> windows_;
};

struct FontDeleter {
  void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// A font by character height in pixels (the em height: a negative LOGFONT height).
FontHandle MakeFont(std::string_view name, int pixels, bool bold) {
  LOGFONTA font = {};
  font.lfHeight = -pixels;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // The name is cut to LF_FACESIZE-1 characters, so the zero-filled struct keeps its terminator.
  const std::size_t length = std::min(name.size(), std::size_t{LF_FACESIZE - 1});
  std::copy_n(name.data(), length, font.lfFaceName);
  return FontHandle(CreateFontIndirectA(&font));
}

int PointsToPixels(int points) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // MulDiv rounds to the nearest value: 8 points at 96 dpi gives 768/72 = 10.67, so 11 pixels.
  return MulDiv(points, dpi, 72);
}

// The size of one line of `text` in `font`, as an auto-sized label takes it.
SIZE TextSize(HFONT font, std::string_view text) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  RECT bounds = {0, 0, 0, 0};
  // DT_CALCRECT only measures. An empty text gives zero width.
  DrawTextA(screen, text.data(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

bool IsFocusable(ControlKind kind) {
  // Labels, pages and pictures never take the focus.
  return kind == ControlKind::PageControl || kind == ControlKind::Button ||
         kind == ControlKind::Edit || kind == ControlKind::RadioButton;
}

}  // namespace

// items_ holds these in creation order, parent before children, which is also the Tab order.
struct FormWindow::Item {
  std::size_t row;
  HWND window;
};

class FormWindow::Fonts {
 public:
  explicit Fonts(const TFormLayout& layout)
      : form_(MakeFont(layout.FontName, PointsToPixels(layout.FontSize), false)) {}

  // The control's own font, or the form's.
  HFONT For(const TControlLayout& control) {
    // A control with its own face uses FontHeight directly as pixels. Its font is kept in own_ for
    // as long as this Fonts object lives.
    if (control.FontName.empty()) return form_.get();
    own_.push_back(MakeFont(control.FontName, control.FontHeight, control.Bold));
    return own_.back().get();
  }
  HFONT Form() const { return form_.get(); }

 private:
  FontHandle form_;
  std::vector<FontHandle> own_;
};

FormWindow::FormWindow(platform::ModalForm& form, const TFormLayout& layout,
                       std::span<const TControlLayout> controls)
    : form_(form), layout_(layout), controls_(controls), driver_(form) {}

FormWindow::~FormWindow() {
  // This covers the case where ShowModal is left by an exception before it destroys the frame.
  if (frame_) DestroyWindow(frame_);
}

ModalResult FormWindow::ShowModal() {
  // The classes outlive the frame, which is destroyed further down in this function.
  WindowClasses classes(&FrameProc, &PageProc);
  Create();
  // The driver is shown before LoadControls, so the controls receive the form's state as its show
  // handler left it.
  driver_.Show();
  LoadControls();
  {
    // This scope ends the disabling and the modal state before the frame is destroyed.
    DisabledThreadWindows disabled(frame_);
    platform::ScopedModalWindow active(frame_);
    ShowWindow(frame_, SW_SHOWNORMAL);
    SetForegroundWindow(frame_);
    // No control has the focus yet, so this selects the first stop.
    MoveFocus(true);
    MSG msg;
    while (!driver_.closed() && !failure_) {
      const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
      // GetMessage returns 0 for WM_QUIT; its exit code is in wParam.
      if (got == 0) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop above ours
        break;
      }
      // On -1, an error, the loop ends and the result falls back to Cancel unless the driver has
      // closed.
      if (got == -1) break;
      if (PreTranslate(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // The frame is hidden while the other windows are still disabled, so activation passes
    // straight back to one of them.
    ShowWindow(frame_, SW_HIDE);
  }
  // frame_ is nulled before DestroyWindow runs, so the destructor does not destroy it again, and
  // FrameProc sends destroy-time messages to the default procedure.
  DestroyWindow(std::exchange(frame_, nullptr));
  pageControl_ = nullptr;
  items_.clear();
  // A stored handler exception is rethrown only after the cleanup above.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  return driver_.closed() ? driver_.result() : ModalResult::Cancel;
}

void FormWindow::Create() {
  fonts_ = std::make_unique<Fonts>(layout_);
  // WS_CLIPCHILDREN stops the frame from painting over its controls.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  RECT bounds = {0, 0, layout_.ClientWidth, layout_.ClientHeight};
  // The window rect is grown so that the client area is exactly the layout's size.
  AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  // The window is centred on the primary screen.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  const std::string caption(layout_.Caption);
  // `this` goes in as the create parameter, which FrameProc stores at WM_NCCREATE.
  frame_ = CreateWindowExA(exStyle, kFrameClass, caption.c_str(), style, left, top, width, height,
                           nullptr, nullptr, ThisModule(), this);
  if (!frame_) throw std::runtime_error("The window \"" + caption + "\" could not be created.");
  SendMessageA(frame_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Form()), FALSE);
  // Top-level controls are those whose Parent is the form's own Name.
  CreateChildren(layout_.Name, frame_);
}

void FormWindow::CreateChildren(std::string_view parentName, HWND parent) {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < controls_.size(); ++row) {
    if (controls_[row].Parent == parentName) rows.push_back(row);
  }
  // Tab order first; controls without one (labels, pages) after, in row order.
  std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
    const int ta = controls_[a].TabOrder, tb = controls_[b].TabOrder;
    // A negative tab order maps to 1<<30 and sorts last; the stable sort keeps row order among
    // ties.
    return (ta < 0 ? 1 << 30 : ta) < (tb < 0 ? 1 << 30 : tb);
  });
  for (std::size_t row : rows) {
    HWND window = CreateControl(row, parent);
    // An item is recorded before its children, which makes items_ a depth-first pre-order.
    items_.push_back({row, window});
    CreateChildren(controls_[row].Name, window);
  }
}

HWND FormWindow::CreateControl(std::size_t row, HWND parent) {
  const TControlLayout& control = controls_[row];
  const ControlKind kind = control.Kind;
  // A button is the default class; RadioButton and Button keep it.
  const char* windowClass = WC_BUTTONA;
  DWORD style = WS_CHILD | WS_VISIBLE;
  DWORD exStyle = 0;
  int left = control.Left, top = control.Top, width = control.Width, height = control.Height;
  HFONT font = fonts_->For(control);
  std::string text(control.Caption);

  if (kind == ControlKind::PageControl) {
    windowClass = WC_TABCONTROLA;
    style |= WS_TABSTOP | WS_GROUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  } else if (kind == ControlKind::Page) {
    windowClass = kPageClass;
    style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;  // shown when turned to
    exStyle = WS_EX_CONTROLPARENT;
    RECT display;
    GetClientRect(parent, &display);
    // TCM_ADJUSTRECT with FALSE shrinks the tab control's client rect to its display area, which
    // the page then fills.
    SendMessageA(parent, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    left = display.left;
    top = display.top;
    width = display.right - display.left;
    height = display.bottom - display.top;
  } else if (kind == ControlKind::RadioButton) {
    style |= BS_AUTORADIOBUTTON | WS_TABSTOP;
    // The first of consecutive radio buttons starts their group.
    const bool follows = !items_.empty() && GetParent(items_.back().window) == parent &&
                         controls_[items_.back().row].Kind == ControlKind::RadioButton;
    // On TabSheet1, RadioButton1 starts a group and RadioButton2 joins it. Button1 then carries
    // WS_GROUP, which ends that group.
    if (!follows) style |= WS_GROUP;
  } else if (kind == ControlKind::Button) {
    // WS_GROUP on every other focusable kind ends any radio group before it.
    style |= BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
  } else if (kind == ControlKind::Edit) {
    windowClass = WC_EDITA;
    style |= ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
    exStyle = WS_EX_CLIENTEDGE;
  } else if (kind == ControlKind::Label) {
    windowClass = WC_STATICA;
    // SS_NOPREFIX shows an & in a caption as written.
    style |= SS_LEFT | SS_NOPREFIX | WS_GROUP;
  } else if (kind == ControlKind::Picture) {
    windowClass = WC_STATICA;
    style |= SS_OWNERDRAW;
    text.clear();  // its caption names the picture file
  }
  // Rows with no width and no height, such as the labels here, are measured from their text and
  // font.
  if (width == 0 && height == 0) {  // sized to its text
    const SIZE size = TextSize(font, text);
    width = size.cx;
    height = size.cy;
  }
  HWND window =
      CreateWindowExA(exStyle, windowClass, text.c_str(), style, left, top, width, height, parent,
                      reinterpret_cast<HMENU>(ControlId(row)), ThisModule(), nullptr);
  if (!window) {
    throw std::runtime_error("The control " + std::string(control.Name) + " of \"" +
                             std::string(layout_.Caption) + "\" could not be created.");
  }
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  if (kind == ControlKind::PageControl) {
    pageControl_ = window;
    // Pages are taken in row order, and their position in pages_ is the page number. A TabHidden
    // page gets -1, so tab indices stay contiguous. Here Color Mapping has tab 0, Scale tab 1 and
    // Font none.
    for (std::size_t page = 0; page < controls_.size(); ++page) {
      if (controls_[page].Parent != control.Name || controls_[page].Kind != ControlKind::Page)
        continue;
      pages_.push_back(page);
      if (controls_[page].TabHidden) {
        tabOfPage_.push_back(-1);
        continue;
      }
      std::string caption(controls_[page].Caption);
      TCITEMA tab = {};
      tab.mask = TCIF_TEXT;
      tab.pszText = caption.data();
      // Each tab is appended after the existing ones.
      const int index = static_cast<int>(SendMessageA(window, TCM_GETITEMCOUNT, 0, 0));
      SendMessageA(window, TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&tab));
      tabOfPage_.push_back(index);
    }
  }
  return window;
}

const FormWindow::Item* FormWindow::Find(std::string_view name) const {
  for (const Item& item : items_) {
    // Names are matched linearly; the first match wins.
    if (controls_[item.row].Name == name) return &item;
  }
  return nullptr;
}

const FormWindow::Item* FormWindow::FindWindow(HWND window) const {
  for (const Item& item : items_) {
    if (item.window == window) return &item;
  }
  return nullptr;
}

HWND FormWindow::Control(std::string_view name) const {
  const Item* item = Find(name);
  return item ? item->window : nullptr;
}

bool FormWindow::Checked(std::string_view name) const {
  return SendMessageA(Control(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void FormWindow::SetChecked(std::string_view name, bool checked) {
  SendMessageA(Control(name), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string FormWindow::Text(std::string_view name) const {
  HWND window = Control(name);
  // One extra byte makes room for the terminator. The string is then resized to the count actually
  // copied.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void FormWindow::SetText(std::string_view name, std::string_view text) {
  SetWindowTextA(Control(name), std::string(text).c_str());
}

int FormWindow::ActivePage() const {
  // IsWindowVisible also needs every ancestor to be visible, so this yields 0 while the frame is
  // hidden, and also when no page is shown.
  for (std::size_t page = 0; page < pages_.size(); ++page) {
    const Item* item = Find(controls_[pages_[page]].Name);
    if (item && IsWindowVisible(item->window)) return static_cast<int>(page);
  }
  return 0;
}

void FormWindow::SetActivePage(int page) {
  ShowPage(page);
}

void FormWindow::ShowPage(int page) {
  // A page number out of range is ignored.
  if (page < 0 || page >= static_cast<int>(pages_.size())) return;
  HWND shown = nullptr;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    HWND window = Control(controls_[pages_[p]].Name);
    if (static_cast<int>(p) == page) {
      shown = window;
      continue;
    }
    ShowWindow(window, SW_HIDE);
  }
  ShowWindow(shown, SW_SHOW);
  // A page without a tab is still shown, but the tab selection is left as it was.
  if (tabOfPage_[page] >= 0) SendMessageA(pageControl_, TCM_SETCURSEL, tabOfPage_[page], 0);
  HWND focus = GetFocus();
  // A focused control hidden together with its page hands the focus to the tab control.
  if (focus && IsChild(frame_, focus) && !IsWindowVisible(focus)) SetFocus(pageControl_);
}

void FormWindow::MoveFocus(bool forward) {
  std::vector<HWND> stops;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const ControlKind kind = controls_[item.row].Kind;
    if (!IsFocusable(kind) || !IsWindowVisible(item.window) || !IsWindowEnabled(item.window)) {
      continue;
    }
    // Tab stops on the Color Mapping page with RadioButton1 checked are PageControl1,
    // RadioButton1, Button1, OK and Cancel. Tab from Cancel wraps back to PageControl1.
    if (kind == ControlKind::RadioButton &&
        SendMessageA(item.window, BM_GETCHECK, 0, 0) != BST_CHECKED) {
      // An unchecked radio button is a stop only while no button of its group is checked.
      HWND parent = GetParent(item.window);
      // The group is every radio button with the same parent window, that is, the same page.
      bool groupChecked = false;
      for (const Item& other : items_) {
        if (GetParent(other.window) == parent &&
            controls_[other.row].Kind == ControlKind::RadioButton &&
            SendMessageA(other.window, BM_GETCHECK, 0, 0) == BST_CHECKED) {
          groupChecked = true;
        }
      }
      if (groupChecked) continue;
    }
    stops.push_back(item.window);
  }
  if (stops.empty()) return;
  // When the focus is on no stop, or nowhere, forward picks the first stop and backward the last.
  const auto current = std::find(stops.begin(), stops.end(), GetFocus());
  HWND next;
  if (current == stops.end()) {
    next = forward ? stops.front() : stops.back();
  } else if (forward) {
    next = std::next(current) == stops.end() ? stops.front() : *std::next(current);
  } else {
    next = current == stops.begin() ? stops.back() : *std::prev(current);
  }
  SetFocus(next);
  // An Edit reached by Tab gets all of its text selected; next always comes from items_, so
  // FindWindow finds it.
  if (controls_[FindWindow(next)->row].Kind == ControlKind::Edit)
    SendMessageA(next, EM_SETSEL, 0, -1);
}

void FormWindow::MoveInGroup(const Item& radio, bool forward) {
  std::vector<HWND> group;
  HWND parent = GetParent(radio.window);
  for (const Item& item : items_) {
    if (GetParent(item.window) == parent && controls_[item.row].Kind == ControlKind::RadioButton) {
      group.push_back(item.window);
    }
  }
  const auto current = std::find(group.begin(), group.end(), radio.window);
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(group.size());
  // Adding count-1 avoids a negative modulo. With two buttons, index 0 backward gives (0+1)%2 = 1,
  // and index 1 forward gives 0.
  const std::ptrdiff_t index = (current - group.begin() + (forward ? 1 : count - 1)) % count;
  SetFocus(group[static_cast<std::size_t>(index)]);
  // BM_CLICK checks the auto radio button. HandleMessage ignores its BN_CLICKED, because the kind
  // is not Button.
  SendMessageA(group[static_cast<std::size_t>(index)], BM_CLICK, 0, 0);
}

bool FormWindow::PreTranslate(const MSG& msg) {
  // Messages for other windows, such as a message box, pass through untouched.
  if (msg.hwnd != frame_ && !IsChild(frame_, msg.hwnd)) return false;
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
  const int key = static_cast<int>(msg.wParam);
  // Key preview: the form first.
  SaveControls();
  // A key the driver reports as handled goes no further.
  if (driver_.PressKey(key)) return true;
  // System keys, such as Alt combinations, get only the preview.
  if (msg.message != WM_KEYDOWN) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const Item* item = FindWindow(msg.hwnd);
  const TControlLayout* focused = item ? &controls_[item->row] : nullptr;
  switch (key) {
    case VK_TAB:
      // Ctrl+Tab cycles through the visible tabs. With tabs 0 and 1, next from 1 is (1+1)%2 = 0,
      // which shows the page whose tab is 0.
      if (control) {
        // Without a page control, Ctrl+Tab is swallowed.
        if (!pageControl_) return true;
        const int count = static_cast<int>(SendMessageA(pageControl_, TCM_GETITEMCOUNT, 0, 0));
        const int tab = static_cast<int>(SendMessageA(pageControl_, TCM_GETCURSEL, 0, 0));
        const int next = (tab + (shift ? count - 1 : 1)) % count;
        for (std::size_t page = 0; page < pages_.size(); ++page) {
          if (tabOfPage_[page] == next) ShowPage(static_cast<int>(page));
        }
      } else {
        MoveFocus(!shift);
      }
      return true;
    case VK_RETURN:
      // No default button: Enter presses only the button that has the focus.
      if (focused && focused->Kind == ControlKind::Button) {
        SendMessageA(msg.hwnd, BM_CLICK, 0, 0);
      }
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // Arrows in any other control, such as the edit's caret keys, pass on unchanged.
      if (!focused || focused->Kind != ControlKind::RadioButton) return false;
      MoveInGroup(*item, key == VK_RIGHT || key == VK_DOWN);
      return true;
    default:
      return false;
  }
}

// ShowModal's loop runs until driver_.closed(), so a close the driver refuses leaves the window
// up.
void FormWindow::Close(ModalResult result) {
  SaveControls();
  driver_.Close(result);
}

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      // Only button clicks are handled; other notifications fall through to the default procedure.
      if (HIWORD(wParam) != BN_CLICKED) break;
      // This reverses ControlId(row).
      const int row = LOWORD(wParam) - ControlId(0);
      if (row < 0 || row >= static_cast<int>(controls_.size())) break;
      const TControlLayout& control = controls_[static_cast<std::size_t>(row)];
      // Radio button clicks are left to the auto style.
      if (control.Kind != ControlKind::Button) break;
      // Buttons with a Result close the form; any other button saves the controls and then runs
      // the form's handler by name.
      if (control.Result != ModalResult::None) {
        Close(control.Result);
      } else {
        SaveControls();
        ButtonClick(control.Name);
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The page shown is the one whose tab index matches the selected tab.
      if (header->hwndFrom == pageControl_ && header->code == TCN_SELCHANGE) {
        const int tab = static_cast<int>(SendMessageA(pageControl_, TCM_GETCURSEL, 0, 0));
        for (std::size_t page = 0; page < pages_.size(); ++page) {
          if (tabOfPage_[page] == tab) ShowPage(static_cast<int>(page));
        }
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // This reverses the id encoding; returning TRUE tells the system the item was drawn.
      const int row = static_cast<int>(draw->CtlID) - ControlId(0);
      if (row < 0 || row >= static_cast<int>(controls_.size())) break;
      DrawControl(controls_[static_cast<std::size_t>(row)].Name, *draw);
      return TRUE;
    }
    case WM_ACTIVATE:
      // Give the focus back to the control that had it (after a message box).
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(frame_, focus)) lastFocus_ = focus;
      } else if (lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
        // Returning 0 keeps the default procedure from moving the focus elsewhere.
        return 0;
      }
      break;
    case WM_CLOSE:  // the close box
      Close(ModalResult::Cancel);
      return 0;
    case WM_GETFONT:
      // WM_GETFONT returns the form font that was sent with WM_SETFONT in Create.
      return reinterpret_cast<LRESULT>(fonts_->Form());
    default:
      break;
  }
  return DefWindowProcA(frame_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message carrying the create parameter. Messages before it find no
  // pointer and go to the default procedure.
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // While CreateWindowEx is running, frame_ is still null. After a failure, every message goes to
  // the default procedure until the loop ends.
  if (!self || !self->frame_ || self->failure_) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  // No exception may unwind through the system's code: keep it for ShowModal.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // Returning 0 ends the message; the loop then sees failure_ and stops.
    self->failure_ = std::current_exception();
    return 0;
  }
}

LRESULT CALLBACK FormWindow::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
      // Controls are children of the page, so their notifications are forwarded to the frame,
      // which holds the handlers.
      return SendMessageA(GetAncestor(window, GA_ROOT), message, wParam, lParam);
    case WM_SETFONT:  // a page keeps its font, as a control does, for WM_GETFONT
      // The font handle is kept in the window's user data, so the page class needs no extra window
      // bytes.
      SetWindowLongPtrA(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrA(window, GWLP_USERDATA);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace tabulo::host
