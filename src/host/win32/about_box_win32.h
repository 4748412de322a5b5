#pragma once
#include "host/about_form.h"
#include "platform/ui.h"

namespace tabulo::host {

// Shows frmAbout as its Win32 dialog until OK or Esc closes it. Image2 shows the
// form's picture file; a missing or broken picture leaves its frame empty.
platform::ModalResult ShowAboutBox(TfrmAbout& form);

}  // namespace tabulo::host
