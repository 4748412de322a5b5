/*
 * Holds the options dialog's layout tables and its handlers. The constructor sets the designer
 * defaults, FormShow fills the controls from the settings key, and FormClose checks the scale text
 * and writes the three settings, but only when the result is OK. Every setter goes through Check,
 * so each page keeps exactly one of its two radio buttons checked. The Help buttons lead to
 * ShowHelp, which depends on HelpFilePath having been set beforehand. TrimText is the trimming
 * applied to the scale text before it is parsed and before it is quoted in an error.
 */
#include "host/options_form.h"

#include "base/text.h"
#include "host/float_text.h"
#include "host/install_folder.h"
#include "host/settings_store.h"
#include "platform/modal_driver.h"

namespace tabulo::host {

using platform::CurrentUi;
using platform::ModalResult;

// An empty value means no installation folder is known: ShowHelp then shows a message instead of
// opening help.
std::string HelpFilePath;

// ClientWidth and ClientHeight give the inner area; the Win32 frame is grown around them. FontSize
// is in points and is converted to pixels for the screen.
const TFormLayout TfrmOptions::kLayout = {
    .Name = "frmOptions",
    .Caption = "Options",
    .ClientWidth = 336,
    .ClientHeight = 160,
    .FontName = "MS Sans Serif",
    .FontSize = 8,
    .KeyPreview = true,
};

// Rows are linked by Parent naming another row's Name, and each parent's children are created in
// TabOrder order. For example, Button3 (0) comes before Edit1 (1) on the Scale page, so Tab
// reaches Help first there. The hidden Font page gets no tab. Rows with a Result close the dialog
// when clicked.
const std::array<TControlLayout, 17> TfrmOptions::kControls = {{
    {.Name = "PageControl1",
     .Kind = ControlKind::PageControl,
     .Parent = "frmOptions",
     .Left = 8,
     .Top = 8,
     .Width = 321,
     .Height = 113,
     .TabOrder = 0},
    {.Name = "TabSheet1",
     .Kind = ControlKind::Page,
     .Parent = "PageControl1",
     .Caption = "Color Mapping"},
    {.Name = "RadioButton1",
     .Kind = ControlKind::RadioButton,
     .Parent = "TabSheet1",
     .Left = 24,
     .Top = 16,
     .Width = 113,
     .Height = 17,
     .Caption = "By Layer",
     .TabOrder = 0},
    {.Name = "RadioButton2",
     .Kind = ControlKind::RadioButton,
     .Parent = "TabSheet1",
     .Left = 24,
     .Top = 48,
     .Width = 113,
     .Height = 17,
     .Caption = "By XLS File",
     .TabOrder = 1},
    {.Name = "Button1",
     .Kind = ControlKind::Button,
     .Parent = "TabSheet1",
     .Left = 224,
     .Top = 40,
     .Width = 75,
     .Height = 25,
     .Caption = "Help",
     .TabOrder = 2},
    {.Name = "TabSheet2", .Kind = ControlKind::Page, .Parent = "PageControl1", .Caption = "Scale"},
    {.Name = "Label1",
     .Kind = ControlKind::Label,
     .Parent = "TabSheet2",
     .Left = 16,
     .Top = 24,
     .Caption = "Block Scale:"},
    {.Name = "Label2",
     .Kind = ControlKind::Label,
     .Parent = "TabSheet2",
     .Left = 16,
     .Top = 48,
     .Caption = "12 Point ="},
    {.Name = "Edit1",
     .Kind = ControlKind::Edit,
     .Parent = "TabSheet2",
     .Left = 71,
     .Top = 45,
     .Width = 50,
     .Height = 21,
     .Caption = "2.5",
     .TabOrder = 1},
    {.Name = "Label3",
     .Kind = ControlKind::Label,
     .Parent = "TabSheet2",
     .Left = 128,
     .Top = 48,
     .Caption = "ACAD Unit"},
    {.Name = "Button3",
     .Kind = ControlKind::Button,
     .Parent = "TabSheet2",
     .Left = 224,
     .Top = 40,
     .Width = 75,
     .Height = 25,
     .Caption = "Help",
     .TabOrder = 0},
    {.Name = "TabSheet3",
     .Kind = ControlKind::Page,
     .Parent = "PageControl1",
     .Caption = "Font",
     .TabHidden = true},
    {.Name = "RadioButton3",
     .Kind = ControlKind::RadioButton,
     .Parent = "TabSheet3",
     .Left = 24,
     .Top = 16,
     .Width = 113,
     .Height = 17,
     .Caption = "By Layer",
     .TabOrder = 0},
    {.Name = "RadioButton4",
     .Kind = ControlKind::RadioButton,
     .Parent = "TabSheet3",
     .Left = 24,
     .Top = 48,
     .Width = 113,
     .Height = 17,
     .Caption = "By XLS File",
     .TabOrder = 1},
    {.Name = "Button5",
     .Kind = ControlKind::Button,
     .Parent = "TabSheet3",
     .Left = 224,
     .Top = 40,
     .Width = 75,
     .Height = 25,
     .Caption = "Help",
     .TabOrder = 2},
    {.Name = "Button2",
     .Kind = ControlKind::Button,
     .Parent = "frmOptions",
     .Left = 148,
     .Top = 128,
     .Width = 75,
     .Height = 25,
     .Caption = "OK",
     .TabOrder = 1,
     .Result = ModalResult::Ok},
    {.Name = "Button4",
     .Kind = ControlKind::Button,
     .Parent = "frmOptions",
     .Left = 236,
     .Top = 128,
     .Width = 75,
     .Height = 25,
     .Caption = "Cancel",
     .TabOrder = 2,
     .Result = ModalResult::Cancel},
}};

// The designer's initial state: "By Layer" on both pages, the scale 2.5.
TfrmOptions::TfrmOptions() : Edit1{"2.5"} {
  // Setting the fields directly matches Check here, because both partners start unchecked.
  RadioButton1.Checked = true;
  RadioButton3.Checked = true;
}

void TfrmOptions::FormShow() {
  // Each value is read in its own try, so one missing or unreadable value falls back alone and
  // leaves the other two as read.
  SettingsKey key(kSettingsKeyRooted);
  try {
    SetColorByLayer(key.ReadBool(kColorMappingValue));
  } catch (const std::exception&) {
    SetColorByLayer(true);
  }
  try {
    // The number is formatted with the same decimal separator that FormClose parses with, so an
    // unchanged value reads back as saved.
    ScaleText() =
        FormatFloatGeneral(key.ReadNumber(kOutputScaleValue), CurrentUi().DecimalSeparator());
  } catch (const std::exception&) {
    ScaleText() = "2.5";  // whatever the regional settings
  }
  try {
    SetFontByLayer(key.ReadBool(kFontValue));
  } catch (const std::exception&) {
    SetFontByLayer(true);
  }
  // The dialog always opens on "Color Mapping", whatever page was shown when it last closed.
  ActivePage = 0;
}

bool TfrmOptions::FormClose(ModalResult result) {
  // Cancel and any other result skip both validation and saving.
  if (result != ModalResult::Ok) return true;
  const std::string_view trimmed = TrimText(ScaleText());
  // The trimmed text is parsed; an empty or malformed text yields no value.
  const auto scale = ParseFloatText(trimmed, CurrentUi().DecimalSeparator());
  if (!scale) {
    CurrentUi().ErrorBox(InvalidScaleText(trimmed));
    // Returning false keeps the dialog open with the typed text unchanged.
    return false;
  }
  try {
    // The settings are written in the order colour mapping, scale, font.
    WriteExportSettings({ColorByLayer(), *scale, FontByLayer()});
  } catch (const SettingsError& error) {
    // Closing as if saved would tell the user a lie: say what failed and stay open,
    // so the user can retry or cancel. Values written before the failure stay.
    std::string text = error.what();
    // The cause goes on its own line and is added only when it is not empty.
    if (!error.cause().empty()) text += "\n" + error.cause();
    CurrentUi().ErrorBox(text);
    return false;
  }
  return true;
}

void TfrmOptions::FormKeyDown(int& key) {
  // The key is left unchanged; only the modal result is set.
  if (key == platform::kVkEscape) modalResult = ModalResult::Cancel;
}

// A button that is none of the four gets checked with no partner cleared.
void TfrmOptions::Check(TRadioButton& button) {
  TRadioButton* partner = nullptr;
  if (&button == &RadioButton1) partner = &RadioButton2;
  if (&button == &RadioButton2) partner = &RadioButton1;
  if (&button == &RadioButton3) partner = &RadioButton4;
  if (&button == &RadioButton4) partner = &RadioButton3;
  button.Checked = true;
  if (partner) partner->Checked = false;
}

std::string TfrmOptions::InvalidScaleText(std::string_view trimmed) {
  // For example, a trimmed text abc gives "abc" is not a valid real value.
  return "\"" + std::string(trimmed) + "\" is not a valid real value.";
}

void TfrmOptions::ShowHelp() {
  if (HelpFilePath.empty()) {
    // The message names the help file by kHelpFileName, because there is no folder to join it to.
    CurrentUi().PlainMessageBox(NoInstallFolderText("the help file " + std::string(kHelpFileName)));
    return;
  }
  CurrentUi().HtmlHelp(HelpFilePath, kOptionsHelpTopic);
}

// Bytes at or above 0x80 are kept, because the comparison is made on the unsigned value.
std::string_view TrimText(std::string_view text) {
  // Every control character and the space, as the form's Trim takes off.
  return base::TrimIf(text, [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace tabulo::host
