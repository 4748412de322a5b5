/*
 * Shows the about form through FormWindow, adding only the owner-drawn painting of Image2 from the
 * picture loaded at construction.
 */
#include "host/win32/about_box_win32.h"

#include "host/win32/form_window_win32.h"
#include "host/win32/picture_win32.h"

namespace tabulo::host {
namespace {

class AboutBox : public FormWindow {
 public:
  explicit AboutBox(TfrmAbout& form)
      : FormWindow(form, TfrmAbout::kLayout, TfrmAbout::kControls),
        picture_(Picture::Load(form.PicturePath)) {}

 protected:
  void DrawControl(std::string_view name, const DRAWITEMSTRUCT& item) override {
    // Other owner-drawn controls are left unpainted; Image2 gets a button-face background, then
    // the picture at its top-left corner.
    if (name != "Image2") return;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    picture_.Draw(item.hDC, item.rcItem.left, item.rcItem.top);
  }

 private:
  Picture picture_;
};

}  // namespace

platform::ModalResult ShowAboutBox(TfrmAbout& form) {
  AboutBox box(form);
  return box.ShowModal();
}

}  // namespace tabulo::host
