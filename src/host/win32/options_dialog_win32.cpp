/*
 * Shows TfrmOptions as its Win32 dialog: ShowOptionsDialog runs an OptionsDialog, whose FormWindow
 * calls LoadControls after FormShow, SaveControls before each handler or close, and ButtonClick
 * for buttons without a modal result.
 */
#include "host/win32/options_dialog_win32.h"

#include "host/win32/form_window_win32.h"

namespace tabulo::host {
namespace {

// Binds TfrmOptions's controls to their windows and its Help buttons to its handlers.
class OptionsDialog : public FormWindow {
 public:
  explicit OptionsDialog(TfrmOptions& form)
      : FormWindow(form, TfrmOptions::kLayout, TfrmOptions::kControls), form_(form) {}

 protected:
  void LoadControls() override {
    SetChecked("RadioButton1", form_.RadioButton1.Checked);
    SetChecked("RadioButton2", form_.RadioButton2.Checked);
    SetChecked("RadioButton3", form_.RadioButton3.Checked);
    SetChecked("RadioButton4", form_.RadioButton4.Checked);
    SetText("Edit1", form_.Edit1.Text);
    SetActivePage(form_.ActivePage);
  }

  // The page saved is its row order among the page control's pages, hidden tab included, the same
  // numbering SetActivePage took.
  void SaveControls() override {
    form_.RadioButton1.Checked = Checked("RadioButton1");
    form_.RadioButton2.Checked = Checked("RadioButton2");
    form_.RadioButton3.Checked = Checked("RadioButton3");
    form_.RadioButton4.Checked = Checked("RadioButton4");
    form_.Edit1.Text = Text("Edit1");
    form_.ActivePage = ActivePage();
  }

  // Only these three names reach a handler; any other button without a modal result does nothing.
  void ButtonClick(std::string_view name) override {
    if (name == "Button1") form_.Button1Click();
    if (name == "Button3") form_.Button3Click();
    if (name == "Button5") form_.Button5Click();
  }

 private:
  TfrmOptions& form_;
};

}  // namespace

platform::ModalResult ShowOptionsDialog(TfrmOptions& form) {
  OptionsDialog dialog(form);
  return dialog.ShowModal();
}

}  // namespace tabulo::host
