#pragma once
#include "platform/ui.h"

namespace tabulo::host {

// Shows one of the library's forms (frmOptions, frmAbout) as its Win32 dialog and
// returns how it closed; a form it does not know closes at once with Cancel. The
// Win32 UI backend's ShowModal.
platform::ModalResult ShowFormWindow(platform::ModalForm& form);

}  // namespace tabulo::host
