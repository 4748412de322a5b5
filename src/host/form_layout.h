#pragma once
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace tabulo::host {

// A dialog's frame, for the views that draw it (sizes in pixels).
struct TFormLayout {
  std::string_view Name = {};     // instance name, e.g. "frmOptions"
  std::string_view Caption = {};  // title bar
  int ClientWidth = 0;
  int ClientHeight = 0;
  std::string_view FontName = {};  // the form's font
  int FontSize = 0;                // points
  bool KeyPreview = false;         // the form sees every key before the focused control
};

// What a control is; each view makes its own native control of each kind.
enum class ControlKind {
  PageControl,  // tabs over pages
  Page,         // one page of a page control
  RadioButton,
  Label,
  Edit,
  Button,
  Picture,  // its caption names the picture file
};

// One control of a dialog: position and size in pixels within its parent (a size
// of 0 means sized to its content), caption or text, tab order (-1: none).
struct TControlLayout {
  std::string_view Name = {};
  ControlKind Kind = ControlKind::Label;
  std::string_view Parent = {};
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::string_view Caption = {};
  int TabOrder = -1;
  // A button that closes the dialog with this result.
  platform::ModalResult Result = platform::ModalResult::None;
  bool TabHidden = false;  // a page whose tab is not shown
  // A font of the control's own (empty: the form's).
  std::string_view FontName = {};
  int FontHeight = 0;  // pixels
  bool Bold = false;
};

// The control called `name` in a form's layout table; a name the table does not
// hold is a programming error.
inline const TControlLayout& ControlNamed(std::span<const TControlLayout> controls,
                                          std::string_view name) {
  for (const TControlLayout& control : controls)
    if (control.Name == name) return control;
  throw std::logic_error("no control " + std::string(name) + " in the layout table");
}

}  // namespace tabulo::host
