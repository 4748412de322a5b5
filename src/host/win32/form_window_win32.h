#pragma once
#include <windows.h>

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/form_layout.h"
#include "platform/modal_driver.h"
#include "platform/ui.h"

namespace tabulo::host {

// A form's Win32 window, built from its layout tables and run modally through
// platform::ModalDriver, as the platform's form class does:
// - a frame with a fixed dialog border and no system icon, the client area of the
//   layout, centred on the screen, in the form's font;
// - one child window per control row, at its position and size within its parent
//   (labels sized to their text), each control's id being 100 + its row;
// - a page control is a tab control whose pages are child windows of it; a page
//   whose tab is hidden still holds its controls;
// - siblings are created in tab order; Tab and Shift+Tab follow it (the checked
//   radio button standing for its group), arrow keys move within a radio group,
//   Ctrl+Tab turns the page;
// - key preview: every key going down anywhere in the window reaches FormKeyDown
//   first; Enter presses a button only when that button has the focus (there is no
//   default or cancel button); the close box closes with Cancel;
// - while it is shown the thread's other windows are disabled.
class FormWindow {
 public:
  FormWindow(platform::ModalForm& form, const TFormLayout& layout,
             std::span<const TControlLayout> controls);
  virtual ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Creates the window, calls FormShow, puts the form's state into the controls,
  // shows the window and runs its messages until the form closes; then destroys
  // the window. A WM_QUIT ends it with Cancel (and is posted again).
  platform::ModalResult ShowModal();

  // The control of that name (nullptr when there is none or no window yet).
  HWND Control(std::string_view name) const;
  HWND handle() const { return frame_; }

  // The control id of row `row` of a layout table.
  static constexpr int ControlId(std::size_t row) { return 100 + static_cast<int>(row); }

 protected:
  // Form -> controls, after FormShow.
  virtual void LoadControls() {}
  // Controls -> form, before a handler runs or the form closes.
  virtual void SaveControls() {}
  // A button without a modal result was clicked (its form's handler).
  virtual void ButtonClick(std::string_view name) { (void)name; }
  // Paints an owner-drawn control (a picture).
  virtual void DrawControl(std::string_view name, const DRAWITEMSTRUCT& item) {
    (void)name;
    (void)item;
  }

  // Radio buttons and check boxes.
  bool Checked(std::string_view name) const;
  void SetChecked(std::string_view name, bool checked);
  // Window text, ANSI.
  std::string Text(std::string_view name) const;
  void SetText(std::string_view name, std::string_view text);
  // The page (row order among the page control's pages, hidden tab included)
  // shown in the page control, and turning to another one.
  int ActivePage() const;
  void SetActivePage(int page);

 private:
  struct Item;
  class Fonts;

  void Create();
  void CreateChildren(std::string_view parentName, HWND parent);
  HWND CreateControl(std::size_t row, HWND parent);
  void ShowPage(int page);
  const Item* Find(std::string_view name) const;
  const Item* FindWindow(HWND window) const;
  // Key handling ahead of the focused control: true when the key was used.
  bool PreTranslate(const MSG& msg);
  void MoveFocus(bool forward);
  void MoveInGroup(const Item& radio, bool forward);
  void Close(platform::ModalResult result);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  platform::ModalForm& form_;
  const TFormLayout& layout_;
  std::span<const TControlLayout> controls_;
  platform::ModalDriver driver_;
  std::unique_ptr<Fonts> fonts_;
  HWND frame_ = nullptr;
  HWND pageControl_ = nullptr;
  // Every control, in creation order: each parent's children in tab order, a
  // control's own children right after it.
  std::vector<Item> items_;
  // The page rows of the page control, in row order, and which of them have tabs.
  std::vector<std::size_t> pages_;
  std::vector<int> tabOfPage_;  // tab index, -1 for a hidden tab
  HWND lastFocus_ = nullptr;    // the focus when the window was last deactivated
  // A failure inside a window procedure, carried out of the message loop.
  std::exception_ptr failure_;
};

}  // namespace tabulo::host
