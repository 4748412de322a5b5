#include "host/win32/form_views_win32.h"

#include "host/win32/about_box_win32.h"
#include "host/win32/options_dialog_win32.h"

namespace tabulo::host {

// Dispatches on the form's dynamic type, testing the options form first.
platform::ModalResult ShowFormWindow(platform::ModalForm& form) {
  if (auto* options = dynamic_cast<TfrmOptions*>(&form)) return ShowOptionsDialog(*options);
  if (auto* about = dynamic_cast<TfrmAbout*>(&form)) return ShowAboutBox(*about);
  return platform::ModalResult::Cancel;
}

}  // namespace tabulo::host
