// The options dialog, the About box, the help and the other codes of Gridmere.dll's
// Options export, run under Wine: the library is loaded with LoadLibrary and its
// dialogs are driven from a second thread with window messages, as a user would.
//
//   dialogs_test --dll PATH --files FOLDER [--group dialogs|no-help] [--only CASE]
//                [--fake-help FAKE_HHCTRL]
//   dialogs_test --dll PATH --files FOLDER --group installed --installed FOLDER
// FOLDER holds the installation folder's files (about.jpg). The group "dialogs"
// expects the recording hhctrl.ocx (fake_hhctrl, which --fake-help copies into the
// system folder) loaded as native (WINEDLLOVERRIDES=hhctrl.ocx=n); "no-help" expects hhctrl.ocx to
// be missing; "installed" checks what the setup program installed.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "automation/object.h"
#include "com_servers.h"
#include "drawing/application.h"
#include "host/about_form.h"
#include "host/form_layout.h"
#include "host/options_form.h"
#include "window_driver.h"

namespace tabulo::wintest {
namespace {

using host::TControlLayout;
using host::TFormLayout;

using OptionsFunction = void(__cdecl*)(DWORD code);
using SetMenuFunction = void(__cdecl*)();

// Entry points looked up in the library by main before any case runs; each case calls the library
// through these pointers.
OptionsFunction Options = nullptr;
SetMenuFunction SetMenuExport = nullptr;  // SetMenu is also a Win32 function
std::string filesFolder;                  // about.jpg and the other installation files

// The installation folder the tests record as "Path".
constexpr char kInstallFolder[] = "C:\\TabuloTest";
// The help file path the dialogs are expected to hand to HTML Help and the shell, built from the
// recorded "Path".
const std::string kHelpFile = std::string(kInstallFolder) + "\\Tabulo.chm";

// Rows of a layout table map to child-window IDs from 100 up, so row 0 is ID 100 and row 5 is ID
// 105; ExpectControls reverses this with GetDlgCtrlID minus 100.
int ControlId(std::size_t row) {
  return 100 + static_cast<int>(row);
}

// Looks a control up by name in the table; a name not in it throws Abort instead of returning a
// row.
std::size_t Row(std::span<const TControlLayout> controls, std::string_view name) {
  for (std::size_t row = 0; row < controls.size(); ++row) {
    if (controls[row].Name == name) return row;
  }
  throw Abort("no control " + std::string(name) + " in the layout table");
}

// Also throws when the table has the row but the live window lacks a child with its ID.
HWND ControlOf(HWND frame, std::span<const TControlLayout> controls, std::string_view name) {
  HWND control = Driver::Control(frame, ControlId(Row(controls, name)));
  if (!control) throw Abort("the window has no control " + std::string(name));
  return control;
}

// --- the installation folder and the registry ---------------------------------

void MakeInstallFolder(bool withPicture, const std::string& pictureBytes = {}) {
  // The folder may already exist, and the old picture is deleted first, so withPicture false
  // leaves no about.jpg. Empty pictureBytes copies the real picture from the --files folder, while
  // any other bytes are written as the picture file unchanged. A small help file is written every
  // time.
  CreateDirectoryA(kInstallFolder, nullptr);
  const std::string picture = std::string(kInstallFolder) + "\\about.jpg";
  DeleteFileA(picture.c_str());
  if (withPicture) {
    if (pictureBytes.empty()) {
      CopyFileA((filesFolder + "\\about.jpg").c_str(), picture.c_str(), FALSE);
    } else {
      std::ofstream(picture, std::ios::binary) << pictureBytes;
    }
  }
  std::ofstream(kHelpFile, std::ios::binary) << "ITSF";
}

// An empty settings key but for "Path".
void FreshSettings() {
  // Deleting the whole key first means every other value reads as absent.
  settings::DeleteKey();
  settings::Write("Path", settings::Text(kInstallFolder));
}

// An empty optional is a value missing from the key, so an all-empty Stored says none of the three
// was written.
struct Stored {
  std::optional<settings::Value> colorMapping, outputScale, font;
};

Stored ReadStored() {
  return {settings::Read("Color Mapping"), settings::Read("Output Scale"), settings::Read("Font")};
}

void ExpectStored(const Stored& actual, const Stored& expected) {
  EXPECT_EQ(actual.colorMapping, expected.colorMapping, "\"Color Mapping\"");
  EXPECT_EQ(actual.outputScale, expected.outputScale, "\"Output Scale\"");
  EXPECT_EQ(actual.font, expected.font, "\"Font\"");
}

// Non-default values, to see that a dialog closed without saving changed nothing.
Stored StoreNonDefaults() {
  FreshSettings();
  settings::Write("Color Mapping", settings::Dword(0));
  settings::Write("Output Scale", settings::Number(1.25));
  settings::Write("Font", settings::Dword(0));
  return ReadStored();
}

// --- reading a live window back against its layout table ------------------------

std::string ExpectedClass(host::ControlKind kind) {
  // Radio buttons and push buttons fall through the switch to the one "Button" class.
  switch (kind) {
    case host::ControlKind::PageControl:
      return WC_TABCONTROLA;
    case host::ControlKind::Page:
      return "TabuloPage";
    case host::ControlKind::Edit:
      return "Edit";
    case host::ControlKind::Label:
    case host::ControlKind::Picture:
      return "Static";
    case host::ControlKind::RadioButton:
    case host::ControlKind::Button:
      break;
  }
  return "Button";
}

RECT RectInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // Converts both corners of the screen rectangle, which RECT lays out as two POINTs, into the
  // parent's client coordinates.
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

LOGFONTA FontOf(HWND window) {
  // Zero-filled, so a window with no font set gives an empty face name and height 0, which then
  // fail the comparisons.
  LOGFONTA font = {};
  auto handle = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
  if (handle) GetObjectA(handle, sizeof font, &font);
  return font;
}

int PointsToPixels(int points) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // MulDiv rounds: 8 points at 96 dpi is 8 * 96 / 72 = 10.67, so 11 pixels. Font heights are
  // compared against its negative, which is a character height.
  return MulDiv(points, dpi, 72);
}

// A label sized to its text: one line of it in the label's font.
SIZE TextExtent(HWND label, const std::string& text) {
  HDC screen = GetDC(nullptr);
  auto font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(screen, font);
  RECT bounds = {0, 0, 0, 0};
  DrawTextA(screen, text.c_str(), static_cast<int>(text.size()), &bounds,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return {bounds.right, bounds.bottom};
}

void ExpectFrame(HWND frame, const TFormLayout& layout) {
  EXPECT_EQ(Driver::Text(frame), std::string(layout.Caption), "caption");
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(client.right, layout.ClientWidth, "client width");
  EXPECT_EQ(client.bottom, layout.ClientHeight, "client height");
  const LONG style = GetWindowLongA(frame, GWL_STYLE);
  const LONG exStyle = GetWindowLongA(frame, GWL_EXSTYLE);
  EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU));
  EXPECT_TRUE(!(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)));
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);  // a dialog border, no system icon
  EXPECT_TRUE(GetWindow(frame, GW_OWNER) == nullptr);
  RECT window;
  GetWindowRect(frame, &window);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // A window centred on the screen has left + right equal to the screen width. The one-pixel slack
  // covers odd differences: a 641-wide window on a 1024 screen sits at 191..832 or 192..833,
  // summing to 1023 or 1025.
  EXPECT_TRUE(std::abs((window.left + window.right) - screenWidth) <= 1);
  EXPECT_TRUE(std::abs((window.top + window.bottom) - screenHeight) <= 1);
  const LOGFONTA font = FontOf(frame);
  EXPECT_EQ(std::string(font.lfFaceName), std::string(layout.FontName), "form font");
  EXPECT_EQ(font.lfHeight, -PointsToPixels(layout.FontSize), "form font height");
}

// Every control of the table: class, parent, position, size, text, font and tab order.
void ExpectControls(HWND frame, const TFormLayout& layout,
                    std::span<const TControlLayout> controls) {
  // Each row is checked in turn, and a missing window is recorded by name and skipped, so one
  // absent control does not hide the rest.
  for (std::size_t row = 0; row < controls.size(); ++row) {
    const TControlLayout& c = controls[row];
    const std::string name(c.Name);
    HWND window = Driver::Control(frame, ControlId(row));
    if (!window) {
      RecordFailure(name + ": no window");
      continue;
    }
    EXPECT_EQ(Driver::ClassName(window), ExpectedClass(c.Kind), name + " class");
    // A Parent equal to the form's own name means the frame; any other Parent is looked up as a
    // control of the same table.
    HWND parent = c.Parent == layout.Name ? frame : ControlOf(frame, controls, c.Parent);
    // When the parent is wrong, a named failure is recorded and the expression still yields true,
    // so the report names the control.
    EXPECT_TRUE(GetParent(window) == parent || (RecordFailure(name + ": wrong parent"), true));
    const RECT rect = RectInParent(window);
    // Pictures carry no text, so both the text check and the size-from-text case use an empty
    // string for them.
    const std::string text = c.Kind == host::ControlKind::Picture ? "" : std::string(c.Caption);
    if (c.Kind == host::ControlKind::Page) {
      // A page fills its page control's display area.
      RECT display;
      GetClientRect(parent, &display);
      // TCM_ADJUSTRECT with FALSE shrinks the tab control's client rectangle to the area below the
      // tabs, which a page must fill exactly.
      SendMessageA(parent, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
      EXPECT_EQ(rect.left, display.left, name + " left");
      EXPECT_EQ(rect.top, display.top, name + " top");
      EXPECT_EQ(rect.right, display.right, name + " right");
      EXPECT_EQ(rect.bottom, display.bottom, name + " bottom");
    } else {
      EXPECT_EQ(rect.left, c.Left, name + " left");
      EXPECT_EQ(rect.top, c.Top, name + " top");
      SIZE size = {c.Width, c.Height};
      // A row with zero width and height is sized to its caption, so its expected size is measured
      // in the control's own font.
      if (c.Width == 0 && c.Height == 0) size = TextExtent(window, text);
      EXPECT_EQ(rect.right - rect.left, size.cx, name + " width");
      EXPECT_EQ(rect.bottom - rect.top, size.cy, name + " height");
    }
    // The tab control's own text is not compared; its tab captions are checked in OptionsLayout.
    if (c.Kind != host::ControlKind::PageControl)
      EXPECT_EQ(Driver::Text(window), text, name + " text");
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    if (c.Kind == host::ControlKind::RadioButton) {
      EXPECT_EQ(style & BS_TYPEMASK, BS_AUTORADIOBUTTON, name + " kind");
    }
    if (c.Kind == host::ControlKind::Button) {  // no default button
      EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON, name + " kind");
    }
    if (c.Kind == host::ControlKind::Picture)
      EXPECT_EQ(style & SS_TYPEMASK, SS_OWNERDRAW, name + " kind");
    const LOGFONTA font = FontOf(window);
    // A row without a font name inherits the form's font and size. Otherwise its pixel height and
    // boldness come from the row, with bold meaning a weight of at least FW_BOLD.
    if (c.FontName.empty()) {
      EXPECT_EQ(std::string(font.lfFaceName), std::string(layout.FontName), name + " font");
      EXPECT_EQ(font.lfHeight, -PointsToPixels(layout.FontSize), name + " font height");
    } else {
      EXPECT_EQ(std::string(font.lfFaceName), std::string(c.FontName), name + " font");
      EXPECT_EQ(font.lfHeight, -c.FontHeight, name + " font height");
      EXPECT_EQ(font.lfWeight >= FW_BOLD, c.Bold, name + " bold");
    }
  }
  // Tab order: the controls that have one follow each other in it among their siblings.
  for (std::size_t row = 0; row < controls.size(); ++row) {
    HWND parent = Driver::Control(frame, ControlId(row));
    if (!parent) continue;
    // The frame is visited once, with row 0, and any other container only when it has children.
    // Walking the children in window order, the TabOrder values of those that have one (0 or more)
    // must read 0, 1, 2 and so on. Children whose IDs fall outside the table are ignored.
    for (HWND container : {frame, parent}) {
      if (container == parent && GetWindow(parent, GW_CHILD) == nullptr) continue;
      if (container == frame && row > 0) continue;
      std::vector<int> orders;
      for (HWND child = GetWindow(container, GW_CHILD); child;
           child = GetWindow(child, GW_HWNDNEXT)) {
        const int childRow = GetDlgCtrlID(child) - 100;
        if (childRow < 0 || childRow >= static_cast<int>(controls.size())) continue;
        const int order = controls[static_cast<std::size_t>(childRow)].TabOrder;
        if (order >= 0) orders.push_back(order);
      }
      for (std::size_t i = 0; i < orders.size(); ++i) {
        EXPECT_EQ(orders[i], static_cast<int>(i),
                  "tab order among the children of " + Driver::Text(container) + " at " +
                      std::to_string(i));
      }
    }
  }
}

// The focus walked with Tab from the page control round to it again.
void ExpectTabWalk(Driver& user, HWND frame, const std::vector<std::string_view>& names) {
  // The walk must start with the focus on the first name. Each Tab is then checked against the
  // next name, and the last Tab against names[0] again, so five names take five Tabs ending back
  // on the first.
  std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
  if (user.Focus() != ControlOf(frame, controls, names.front())) {
    RecordFailure("the walk does not start at " + std::string(names.front()));
    return;
  }
  for (std::size_t i = 1; i <= names.size(); ++i) {
    const std::string_view expected = names[i % names.size()];
    HWND focus = user.Tab();
    EXPECT_EQ(GetDlgCtrlID(focus), ControlId(Row(controls, expected)),
              "focus after Tab " + std::to_string(i) + " (expected " + std::string(expected) + ")");
  }
}

// The picture frame shows something other than the dialog's face colour.
bool PictureDrawn(HWND picture) {
  RECT rect;
  GetClientRect(picture, &rect);
  HDC dc = GetDC(picture);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  int differing = 0;
  for (int y = 4; y < rect.bottom; y += 8) {
    for (int x = 4; x < rect.right; x += 8) {
      const COLORREF pixel = GetPixel(dc, x, y);
      if (pixel != CLR_INVALID && pixel != face) ++differing;
    }
  }
  ReleaseDC(picture, dc);
  return differing > 20;
}

// --- the recording hhctrl.ocx ------------------------------------------------------

std::string RecordedHelpCalls() {
  // Asks the already loaded hhctrl.ocx for its recording export. No module gives an empty string,
  // and a module without the export gives a text that cannot match an expected call.
  HMODULE help = GetModuleHandleA("hhctrl.ocx");
  if (!help) return {};
  auto recorded = reinterpret_cast<const char* (*)()>(
      reinterpret_cast<void*>(GetProcAddress(help, "RecordedHelpCalls")));
  return recorded ? recorded() : "(hhctrl.ocx is not the recording one)";
}

// Does nothing when hhctrl.ocx is not loaded or lacks the export.
void ClearRecordedHelpCalls() {
  HMODULE help = GetModuleHandleA("hhctrl.ocx");
  if (!help) return;
  auto clear = reinterpret_cast<void (*)()>(
      reinterpret_cast<void*>(GetProcAddress(help, "ClearRecordedHelpCalls")));
  if (clear) clear();
}

// The line expected for one HtmlHelpA call: the owner window formatted with %p, the help file, 0
// for HH_DISPLAY_TOPIC and the topic, separated by bars.
std::string HelpCallLine(HWND owner) {
  char ownerText[32];
  std::snprintf(ownerText, sizeof ownerText, "%p", static_cast<void*>(owner));
  return std::string(ownerText) + "|" + kHelpFile + "|0|options.htm\n";
}

// --- the cases -------------------------------------------------------------------

HWND WaitOptions(Driver& user) {
  return user.WaitWindow("TabuloForm", "Options");
}

// Code 1 opens the options dialog. WithDriver gets the call that shows the dialog and the steps
// that drive it, and the case ends when Button4 closes it.
void OptionsLayout() {
  FreshSettings();
  WithDriver(
      [] { Options(1); },
      [](Driver& user) {
        HWND frame = WaitOptions(user);
        std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
        ExpectFrame(frame, host::TfrmOptions::kLayout);
        ExpectControls(frame, host::TfrmOptions::kLayout, controls);
        HWND tabs = ControlOf(frame, controls, "PageControl1");
        // The table has three pages but only two tabs, Color Mapping and Scale, are shown.
        EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2, "tabs shown");
        for (int tab = 0; tab < 2; ++tab) {
          char text[64] = {};
          TCITEMA item = {};
          item.mask = TCIF_TEXT;
          item.pszText = text;
          item.cchTextMax = sizeof text;
          SendMessageA(tabs, TCM_GETITEMA, tab, reinterpret_cast<LPARAM>(&item));
          EXPECT_EQ(std::string(text), tab == 0 ? "Color Mapping" : "Scale", "tab text");
        }
        // Opens on "Color Mapping"; the page "Font" is never shown.
        EXPECT_TRUE(IsWindowVisible(ControlOf(frame, controls, "TabSheet1")));
        EXPECT_TRUE(!IsWindowVisible(ControlOf(frame, controls, "TabSheet2")));
        EXPECT_TRUE(!IsWindowVisible(ControlOf(frame, controls, "TabSheet3")));
        ExpectTabWalk(user, frame,
                      {"PageControl1", "RadioButton1", "Button1", "Button2", "Button4"});
        Driver::ClickTab(tabs, 1);
        EXPECT_TRUE(Driver::WaitUntil(
            [&] { return IsWindowVisible(ControlOf(frame, controls, "TabSheet2")); }));
        EXPECT_TRUE(!IsWindowVisible(ControlOf(frame, controls, "TabSheet1")));
        // Round to the page control, then the page "Scale"'s own order.
        for (int i = 0; i < 10 && user.Focus() != tabs; ++i) user.Tab();
        ExpectTabWalk(user, frame, {"PageControl1", "Button3", "Edit1", "Button2", "Button4"});
        Driver::Click(ControlOf(frame, controls, "Button4"));
      });
  // Cancel saved nothing.
  ExpectStored(ReadStored(), {});
}

// Empty key: "By Layer" twice and "2.5"; OK stores 1, 2.5 and 1 with their types.
void EmptyKeyOk() {
  // An empty key shows the defaults, and OK writes all three values even though nothing was
  // changed.
  FreshSettings();
  WithDriver([] { Options(1); },
             [](Driver& user) {
               HWND frame = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               EXPECT_TRUE(Driver::Checked(ControlOf(frame, controls, "RadioButton1")));
               EXPECT_TRUE(!Driver::Checked(ControlOf(frame, controls, "RadioButton2")));
               EXPECT_TRUE(Driver::Checked(ControlOf(frame, controls, "RadioButton3")));
               EXPECT_TRUE(!Driver::Checked(ControlOf(frame, controls, "RadioButton4")));
               EXPECT_EQ(Driver::Text(ControlOf(frame, controls, "Edit1")), "2.5", "Edit1");
               Driver::Click(ControlOf(frame, controls, "Button2"));
             });
  ExpectStored(ReadStored(), {settings::Dword(1), settings::Number(2.5), settings::Dword(1)});
}

// What the user types in the scale box and chooses, saved with OK.
void SavedChoices() {
  // Starts from Color Mapping 0 and Font 0, which show as RadioButton2 and, in the next dialog,
  // RadioButton4; choosing RadioButton1 stores 1 while Font keeps 0.
  StoreNonDefaults();
  WithDriver([] { Options(1); },
             [](Driver& user) {
               HWND frame = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               EXPECT_TRUE(Driver::Checked(ControlOf(frame, controls, "RadioButton2")));
               EXPECT_EQ(Driver::Text(ControlOf(frame, controls, "Edit1")), "1.25", "Edit1");
               Driver::Click(ControlOf(frame, controls, "RadioButton1"));
               // The blanks around the number are dropped, so "  4.75  " is stored as 4.75 and
               // shown again as "4.75".
               SetWindowTextA(ControlOf(frame, controls, "Edit1"), "  4.75  ");
               Driver::Click(ControlOf(frame, controls, "Button2"));
             });
  ExpectStored(ReadStored(), {settings::Dword(1), settings::Number(4.75), settings::Dword(0)});
  // The next dialog shows what was saved.
  WithDriver([] { Options(1); },
             [](Driver& user) {
               HWND frame = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               EXPECT_EQ(Driver::Text(ControlOf(frame, controls, "Edit1")), "4.75", "Edit1");
               EXPECT_TRUE(Driver::Checked(ControlOf(frame, controls, "RadioButton1")));
               EXPECT_TRUE(Driver::Checked(ControlOf(frame, controls, "RadioButton4")));
               Driver::Click(ControlOf(frame, controls, "Button4"));
             });
}

// An invalid scale: the exact message in an error box over the dialog, which stays
// open; Cancel afterwards leaves every stored value as it was.
void InvalidScale() {
  struct Case {
    const char* typed;
    const char* message;
  };
  // The messages quote the text trimmed: " 12 Point " is reported as "12 Point", and an empty box
  // as a pair of quotes.
  for (const Case& c : {Case{"3,5", "\"3,5\" is not a valid real value."},
                        Case{"", "\"\" is not a valid real value."},
                        Case{" 12 Point ", "\"12 Point\" is not a valid real value."}}) {
    // Each case starts from the non-default values, so a save of any kind would show.
    const Stored before = StoreNonDefaults();
    WithDriver([] { Options(1); },
               [&](Driver& user) {
                 HWND frame = WaitOptions(user);
                 std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
                 Driver::Click(ControlOf(frame, controls, "RadioButton1"));
                 SetWindowTextA(ControlOf(frame, controls, "Edit1"), c.typed);
                 Driver::Click(ControlOf(frame, controls, "Button2"));
                 HWND box = user.WaitMessageBox(frame);
                 EXPECT_EQ(Driver::MessageBoxText(box), c.message, "message");
                 EXPECT_TRUE(Driver::HasErrorIcon(box));
                 Driver::CloseMessageBox(box);
                 // The frame is checked only after the box is gone, since a message box disables
                 // its owner while it is open.
                 EXPECT_TRUE(Driver::WaitUntil([&] { return !IsWindow(box); }));
                 EXPECT_TRUE(IsWindowVisible(frame));
                 EXPECT_TRUE(IsWindowEnabled(frame));
                 // The choices are still there for the user to correct.
                 EXPECT_EQ(Driver::Text(ControlOf(frame, controls, "Edit1")), c.typed, "Edit1");
                 EXPECT_TRUE(Driver::Checked(ControlOf(frame, controls, "RadioButton1")));
                 Driver::Click(ControlOf(frame, controls, "Button4"));
               });
    ExpectStored(ReadStored(), before);
  }
}

// Esc anywhere (the edit box included) and the close box close as Cancel.
void ClosedWithoutSaving() {
  // Each way runs after the choice and the scale were changed, so any save would alter the stored
  // values.
  enum class Way { EscInEdit, EscOnButton, CloseBox };
  for (Way way : {Way::EscInEdit, Way::EscOnButton, Way::CloseBox}) {
    const Stored before = StoreNonDefaults();
    WithDriver([] { Options(1); },
               [&](Driver& user) {
                 HWND frame = WaitOptions(user);
                 std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
                 Driver::Click(ControlOf(frame, controls, "RadioButton1"));
                 HWND edit = ControlOf(frame, controls, "Edit1");
                 SetWindowTextA(edit, "9");
                 if (way == Way::EscInEdit) Driver::PressKey(edit, VK_ESCAPE);
                 if (way == Way::EscOnButton) {
                   Driver::PressKey(ControlOf(frame, controls, "Button2"), VK_ESCAPE);
                 }
                 // Posted, so the driving side does not wait for the dialog to handle the close.
                 if (way == Way::CloseBox) PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
               });
    ExpectStored(ReadStored(), before);
  }
}

// Enter presses a button only when it has the focus.
void EnterOnFocusedButtonOnly() {
  // Enter in the edit box must not close the dialog, as it has no default button; the 300 ms give
  // it the chance to close if it wrongly would.
  StoreNonDefaults();
  WithDriver([] { Options(1); },
             [](Driver& user) {
               HWND frame = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               HWND edit = ControlOf(frame, controls, "Edit1");
               SetWindowTextA(edit, "7");
               Driver::PressKey(edit, VK_RETURN);
               Sleep(300);
               EXPECT_TRUE(IsWindowVisible(frame));
               // PageControl1 -> RadioButton2 (checked) -> Button1 -> Button2 (OK)
               user.Tab();
               // SetWindowTextA moved no focus, so the first Tab went from the page control to
               // RadioButton2, the checked button of its pair since Color Mapping is 0.
               user.Tab();
               HWND ok = user.Tab();
               EXPECT_EQ(GetDlgCtrlID(ok), ControlId(Row(controls, "Button2")), "focus");
               Driver::PressKey(ok, VK_RETURN);
             });
  // Enter on the focused OK saves the typed 7 as a number.
  EXPECT_EQ(settings::Read("Output Scale"), std::optional(settings::Number(7)), "scale");
}

// A stored scale that cannot be read shows "2.5"; OK replaces it with 8 bytes.
void UnreadableScale() {
  // Text, a DWORD and four binary bytes are all kinds the dialog cannot read as its scale, so each
  // shows the default 2.5 and OK overwrites it with a number.
  for (const settings::Value& stored :
       {settings::Text("2.5"), settings::Dword(3), settings::Value{REG_BINARY, {1, 2, 3, 4}}}) {
    FreshSettings();
    settings::Write("Output Scale", stored);
    WithDriver([] { Options(1); },
               [](Driver& user) {
                 HWND frame = WaitOptions(user);
                 std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
                 EXPECT_EQ(Driver::Text(ControlOf(frame, controls, "Edit1")), "2.5", "Edit1");
                 Driver::Click(ControlOf(frame, controls, "Button2"));
               });
    EXPECT_EQ(settings::Read("Output Scale"), std::optional(settings::Number(2.5)), "scale");
  }
}

// The user's decimal separator for one scope (the library reads it afresh).
class ScopedDecimalSeparator {
 public:
  // The previous separator is kept for the destructor; if reading it fails, the buffer keeps ".",
  // so "." is what gets restored.
  explicit ScopedDecimalSeparator(const char* separator) {
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, previous_, sizeof previous_);
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator);
  }
  ~ScopedDecimalSeparator() { SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, previous_); }
  ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
  ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

 private:
  char previous_[8] = ".";
};

// With a comma as the separator: an unreadable scale shows "2.5", which OK rejects
// until the number is typed with a comma; a stored scale shows with a comma.
void CommaSeparator() {
  // An unreadable stored text still shows the literal "2.5", which then fails to parse with a
  // comma separator. "3,5" parses to 3.5 and is shown as "3,5" the next time.
  ScopedDecimalSeparator comma(",");
  FreshSettings();
  settings::Write("Output Scale", settings::Text("2.5"));
  WithDriver([] { Options(1); },
             [](Driver& user) {
               HWND frame = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               HWND edit = ControlOf(frame, controls, "Edit1");
               EXPECT_EQ(Driver::Text(edit), "2.5", "Edit1");
               Driver::Click(ControlOf(frame, controls, "Button2"));
               HWND box = user.WaitMessageBox(frame);
               EXPECT_EQ(Driver::MessageBoxText(box), "\"2.5\" is not a valid real value.",
                         "message");
               Driver::CloseMessageBox(box);
               EXPECT_TRUE(Driver::WaitUntil([&] { return !IsWindow(box); }));
               SetWindowTextA(edit, "3,5");
               Driver::Click(ControlOf(frame, controls, "Button2"));
             });
  EXPECT_EQ(settings::Read("Output Scale"), std::optional(settings::Number(3.5)), "scale");
  WithDriver([] { Options(1); },
             [](Driver& user) {
               HWND frame = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               EXPECT_EQ(Driver::Text(ControlOf(frame, controls, "Edit1")), "3,5", "Edit1");
               Driver::Click(ControlOf(frame, controls, "Button4"));
             });
}

// Each Help button: HtmlHelpA(the dialog, "Path" + Tabulo.chm, HH_DISPLAY_TOPIC,
// "options.htm"); the dialog stays open.
void HelpButtons() {
  // The dialog window is kept as the expected owner. Each of the three Help buttons must add one
  // recorded call within 3000 ms, so exactly three identical lines are expected at the end.
  FreshSettings();
  ClearRecordedHelpCalls();
  HWND dialog = nullptr;
  WithDriver([] { Options(1); },
             [&](Driver& user) {
               HWND frame = dialog = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               for (const char* button : {"Button1", "Button3", "Button5"}) {
                 const std::size_t before = RecordedHelpCalls().size();
                 Driver::Click(ControlOf(frame, controls, button));
                 EXPECT_TRUE(
                     Driver::WaitUntil([&] { return RecordedHelpCalls().size() > before; }, 3000) ||
                     (RecordFailure(std::string(button) + " called no help"), true));
                 EXPECT_TRUE(IsWindowVisible(frame) && IsWindowEnabled(frame));
               }
               Driver::Click(ControlOf(frame, controls, "Button4"));
             });
  const std::string line = HelpCallLine(dialog);
  EXPECT_EQ(RecordedHelpCalls(), line + line + line, "help calls");
}

// Without hhctrl.ocx a Help button shows nothing and the dialog goes on.
void HelpWithoutHtmlHelp() {
  // Half a second after Help, only one window, the dialog, may be visible, and hhctrl.ocx must
  // still not be loaded at the end.
  FreshSettings();
  WithDriver([] { Options(1); },
             [](Driver& user) {
               HWND frame = WaitOptions(user);
               std::span<const TControlLayout> controls = host::TfrmOptions::kControls;
               Driver::Click(ControlOf(frame, controls, "Button1"));
               Sleep(500);
               EXPECT_EQ(user.VisibleWindows().size(), std::size_t{1}, "windows shown");
               EXPECT_TRUE(IsWindowVisible(frame) && IsWindowEnabled(frame));
               Driver::Click(ControlOf(frame, controls, "Button4"));
             });
  EXPECT_TRUE(GetModuleHandleA("hhctrl.ocx") == nullptr);
}

HWND WaitAbout(Driver& user) {
  return user.WaitWindow("TabuloForm", "About");
}

// The About box laid out as its table, the picture drawn; Esc closes it.
void AboutLayout() {
  // Code 4 opens the About box, with the real picture in place.
  MakeInstallFolder(true);
  FreshSettings();
  WithDriver([] { Options(4); },
             [](Driver& user) {
               HWND frame = WaitAbout(user);
               std::span<const TControlLayout> controls = host::TfrmAbout::kControls;
               ExpectFrame(frame, host::TfrmAbout::kLayout);
               ExpectControls(frame, host::TfrmAbout::kLayout, controls);
               HWND picture = ControlOf(frame, controls, "Image2");
               EXPECT_TRUE(Driver::WaitUntil([&] { return PictureDrawn(picture); }, 3000));
               // Esc goes to whichever control has the focus.
               Driver::PressKey(user.Focus(), VK_ESCAPE);
             });
}

void AboutClosesWithOk() {
  MakeInstallFolder(true);
  FreshSettings();
  WithDriver([] { Options(4); },
             [](Driver& user) {
               HWND frame = WaitAbout(user);
               Driver::Click(ControlOf(frame, host::TfrmAbout::kControls, "Button1"));
             });
}

// A missing or broken picture leaves the frame empty; the box works all the same.
void AboutWithoutPicture() {
  // false leaves no about.jpg at all; true writes the given bytes as about.jpg.
  for (bool broken : {false, true}) {
    MakeInstallFolder(broken, "\xFF\xD8\xFF\xE0 not really a JPEG");
    FreshSettings();
    WithDriver([] { Options(4); },
               [](Driver& user) {
                 HWND frame = WaitAbout(user);
                 std::span<const TControlLayout> controls = host::TfrmAbout::kControls;
                 HWND picture = ControlOf(frame, controls, "Image2");
                 Sleep(300);
                 EXPECT_TRUE(IsWindowVisible(picture));
                 EXPECT_TRUE(!PictureDrawn(picture));
                 Driver::PressKey(user.Focus(), VK_ESCAPE);
               });
  }
  // The real picture is put back for the cases that follow.
  MakeInstallFolder(true);
}

// Codes other than 1, 3 and 4 show nothing but still create the settings key.
void OtherCodesShowNothing() {
  // The key is deleted before each code, so its existence afterwards shows that the call itself
  // created it; the 200 ms give any window time to appear.
  for (DWORD code : {0u, 2u, 5u, 65535u}) {
    settings::DeleteKey();
    WithDriver([&] { Options(code); },
               [](Driver& user) {
                 Sleep(200);
                 EXPECT_EQ(user.VisibleWindows().size(), std::size_t{0}, "windows shown");
               });
    EXPECT_TRUE(settings::KeyExists() ||
                (RecordFailure("code " + std::to_string(code) + " left no key"), true));
  }
}

// Code 3: the shell's "open" on "Path" + Tabulo.chm with SW_SHOW. The .chm type is
// associated with this program, which writes down how it was started.
std::string selfPath;
// Where the started program records the file it was given and its show state.
const std::string kOpenRecord = std::string(kInstallFolder) + "\\opened.txt";

// Registers .chm under a test file type whose open command starts this program with --record-open.
// The shell's open of the help file therefore ends up written to kOpenRecord.
void HelpFileOpened() {
  MakeInstallFolder(true);
  FreshSettings();
  DeleteFileA(kOpenRecord.c_str());
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CLASSES_ROOT, ".chm", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // 15 bytes: the 14 characters of the type name plus the terminating null.
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>("TabuloTest.chm"), 15);
  RegCloseKey(key);
  const std::string command = "\"" + selfPath + "\" --record-open \"" + kOpenRecord + "\" \"%1\"";
  RegCreateKeyExA(HKEY_CLASSES_ROOT, "TabuloTest.chm\\shell\\open\\command", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                 static_cast<DWORD>(command.size() + 1));
  RegCloseKey(key);

  // Nothing to drive, since code 3 shows no window of its own.
  WithDriver([] { Options(3); }, [](Driver&) {});
  std::string recorded;
  // Reading up to '\0' takes the whole file, which counts as written once it ends in a newline;
  // the wait lasts at most 10000 ms.
  Driver::WaitUntil(
      [&] {
        std::ifstream in(kOpenRecord);
        std::getline(in, recorded, '\0');
        return !recorded.empty() && recorded.back() == '\n';
      },
      10000);
  // 5 is SW_SHOW, the show state the shell passed on.
  EXPECT_EQ(recorded, kHelpFile + "\nshow 5\n", "what the shell opened");
}

// -1 records that the starter set no show state.
int RecordOpen(const std::string& record, const std::string& file) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;
  std::ofstream(record) << file << "\nshow " << show << "\n";
  return 0;
}

// After the setup program: "Path" names the folder it installed into, as text, and
// the About box shows the picture from there.
std::string installedFolder;

// Runs against a setup already done: "Path" must be the installed folder stored as text, and the
// four installed files must exist there.
void InstalledAbout() {
  EXPECT_EQ(settings::Read("Path"), std::optional(settings::Text(installedFolder)), "\"Path\"");
  for (const char* file : {"Gridmere.dll", "TABULO.MNS", "Tabulo.chm", "about.jpg"}) {
    const std::string path = installedFolder + "\\" + file;
    EXPECT_TRUE(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ||
                (RecordFailure(path + " is missing"), true));
  }
  WithDriver([] { Options(4); },
             [](Driver& user) {
               HWND frame = WaitAbout(user);
               HWND picture = ControlOf(frame, host::TfrmAbout::kControls, "Image2");
               EXPECT_TRUE(Driver::WaitUntil([&] { return PictureDrawn(picture); }, 3000));
               Driver::PressKey(user.Focus(), VK_ESCAPE);
             });
}

// The class the stand-in drawing host is served under (a test class).
constexpr CLSID kDrawingClass = {
    0x6b1f7d3a, 0x2c4e, 0x4f1b, {0x9a, 0x51, 0x3e, 0x0d, 0x7c, 0x22, 0x81, 0x21}};

// SetMenu loads TABULO.MNS from the installed folder and puts its menu on the bar.
void InstalledMenu() {
  // Registers the drawing host's ProgID and serves an application object from
  // drawing::MakeApplication in the running object table; both registrations end with this scope.
  windows_test::RegisterProgId(L"AutoCAD.Application", kDrawingClass);
  auto acad = drawing::MakeApplication();
  windows_test::RunningObject running(automation::ObjectPtr(acad), kDrawingClass);
  // The menu goes in before the bar's last menu.
  std::vector<std::string> expectedBar = acad->menuBar();
  // Inserted before the last entry, so a bar A, B, C becomes A, B, TABULO, C; an empty bar just
  // gets TABULO.
  expectedBar.insert(expectedBar.end() - (expectedBar.empty() ? 0 : 1), "TABULO");
  WithDriver([] { SetMenuExport(); },
             [](Driver& user) {
               Sleep(300);
               EXPECT_EQ(user.VisibleWindows().size(), std::size_t{0}, "windows shown");
             });
  EXPECT_TRUE(acad->menuBar() == expectedBar);
  // Exactly one menu group must be loaded before its file can be checked.
  if (acad->menuGroups().size() != 1) {
    RecordFailure("menu groups loaded: " + std::to_string(acad->menuGroups().size()));
    return;
  }
  EXPECT_EQ(acad->menuGroups()[0]->file.string(), installedFolder + "\\TABULO.MNS", "menu file");
}

struct Case {
  const char* group;
  const char* name;
  void (*run)();
};

// Cases run in this order, and only those of the group chosen on the command line.
const Case kCases[] = {
    {"dialogs", "OptionsLayout", OptionsLayout},
    {"dialogs", "EmptyKeyOk", EmptyKeyOk},
    {"dialogs", "SavedChoices", SavedChoices},
    {"dialogs", "InvalidScale", InvalidScale},
    {"dialogs", "ClosedWithoutSaving", ClosedWithoutSaving},
    {"dialogs", "EnterOnFocusedButtonOnly", EnterOnFocusedButtonOnly},
    {"dialogs", "UnreadableScale", UnreadableScale},
    {"dialogs", "CommaSeparator", CommaSeparator},
    {"dialogs", "HelpButtons", HelpButtons},
    {"dialogs", "AboutLayout", AboutLayout},
    {"dialogs", "AboutClosesWithOk", AboutClosesWithOk},
    {"dialogs", "AboutWithoutPicture", AboutWithoutPicture},
    {"dialogs", "OtherCodesShowNothing", OtherCodesShowNothing},
    {"dialogs", "HelpFileOpened", HelpFileOpened},
    {"no-help", "HelpWithoutHtmlHelp", HelpWithoutHtmlHelp},
    {"installed", "InstalledAbout", InstalledAbout},
    {"installed", "InstalledMenu", InstalledMenu},
};

}  // namespace
}  // namespace tabulo::wintest

int main(int argc, char** argv) {
  using namespace tabulo::wintest;
  std::string dll, group = "dialogs", only, fakeHelp;
  // Options come in pairs, so a last option without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    // --record-open takes two values and runs only the recorder; this is how the shell starts this
    // program in HelpFileOpened.
    if (option == "--record-open" && i + 2 < argc) return RecordOpen(argv[i + 1], argv[i + 2]);
    if (option == "--dll") dll = argv[i + 1];
    if (option == "--files") filesFolder = argv[i + 1];
    if (option == "--group") group = argv[i + 1];
    if (option == "--only") only = argv[i + 1];
    if (option == "--installed") installedFolder = argv[i + 1];
    if (option == "--fake-help") fakeHelp = argv[i + 1];
  }
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  // Kept for the open command that HelpFileOpened registers.
  selfPath = self;
  if (dll.empty() || filesFolder.empty()) {
    std::fprintf(stderr, "usage: dialogs_test --dll PATH --files FOLDER [--group NAME]\n");
    return 2;
  }
  // Replaces the system folder's hhctrl.ocx before any case runs, overwriting a file already
  // there.
  if (!fakeHelp.empty()) {
    // The recording hhctrl.ocx takes the system one's place (loaded as native).
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    if (!CopyFileA(fakeHelp.c_str(), (std::string(system) + "\\hhctrl.ocx").c_str(), FALSE)) {
      std::fprintf(stderr, "cannot put %s in the system folder\n", fakeHelp.c_str());
      return 1;
    }
  }
  // The host application's thread: COM initialised, as the library expects.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  HMODULE library = LoadLibraryA(dll.c_str());
  if (!library) {
    std::fprintf(stderr, "cannot load %s (error %lu)\n", dll.c_str(), GetLastError());
    return 1;
  }
  // Both exports are cast to their __cdecl signatures; a missing one stops the run before any
  // case.
  Options = reinterpret_cast<OptionsFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, "Options")));
  SetMenuExport = reinterpret_cast<SetMenuFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, "SetMenu")));
  if (!Options || !SetMenuExport) {
    std::fprintf(stderr, "%s exports no Options or SetMenu\n", dll.c_str());
    return 1;
  }
  // The installed group reads the setup program's folder, so the test folder is made only for the
  // other groups.
  if (group != "installed") MakeInstallFolder(true);
  int failed = 0, run = 0;
  for (const Case& c : kCases) {
    // --only narrows the group to one case by name.
    if (group != c.group || (!only.empty() && only != c.name)) continue;
    ++run;
    std::printf("[ RUN      ] %s\n", c.name);
    std::fflush(stdout);
    try {
      c.run();
    } catch (const std::exception& error) {
      RecordFailure(std::string("exception: ") + error.what());
    }
    // The failures recorded while the case ran are printed under its name.
    const std::vector<std::string> failures = TakeFailures();
    for (const std::string& failure : failures) std::printf("    %s\n", failure.c_str());
    std::printf("%s %s\n", failures.empty() ? "[       OK ]" : "[  FAILED  ]", c.name);
    std::fflush(stdout);
    failed += failures.empty() ? 0 : 1;
  }
  std::printf("%d of %d cases failed\n", failed, run);
  FreeLibrary(library);
  CoUninitialize();
  // Also nonzero when no case ran, such as for an --only name not in the group.
  return failed || run == 0 ? 1 : 0;
}
