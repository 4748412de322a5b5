#pragma once
#include "host/options_form.h"
#include "platform/ui.h"

namespace tabulo::host {

// Shows frmOptions as its Win32 dialog until it closes; the form loads and saves
// the settings itself.
platform::ModalResult ShowOptionsDialog(TfrmOptions& form);

}  // namespace tabulo::host
