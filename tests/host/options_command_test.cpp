/*
 * Drives Options(code) from outside: code 1 shows the options dialog, 3 opens the help file
 * through the shell, 4 shows the about box, and the other codes tried show nothing. RunDialog
 * queues a script in the RecordingUi that runs while the dialog is modal. The script sets controls
 * through the form's meaningful setters and asks the ModalDriver to close; a refused Close leaves
 * the dialog open. An accepted OK writes Color Mapping, Output Scale and Font in that order
 * through the settings store, so the tests read the registry back. The layout tests check the form
 * tables on their own.
 */
#include "host/options_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "host/about_form.h"
#include "host/options_form.h"
#include "host/settings_store.h"
#include "platform/registry_file.h"
#include "platform/registry_memory.h"
#include "platform/ui_recording.h"
#include "support/temp_folder.h"

namespace tabulo::host {
namespace {

using platform::ModalDriver;
using platform::ModalResult;
using platform::RegistryValue;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds the Output Scale value as the store writes it: the eight bytes of the double's bits, low
// byte first; 4.75 has the bits 0x4013000000000000, so its bytes are 00 00 00 00 00 00 13 40.
RegistryValue Double(double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return RegistryValue::Binary(bytes);
}

class OptionsTest : public ::testing::Test {
 protected:
  // HelpFilePath outlives each Options call, so it is reset before every test.
  void SetUp() override { HelpFilePath.clear(); }

  void Store(std::string_view name, const RegistryValue& value) {
    registry->Set(kSettingsKey, name, value);
  }
  std::optional<RegistryValue> Stored(std::string_view name) const {
    return registry->Get(kSettingsKey, name);
  }
  void ExpectStored(std::optional<RegistryValue> color, std::optional<RegistryValue> scale,
                    std::optional<RegistryValue> font) const {
    EXPECT_EQ(Stored(kColorMappingValue), color);
    EXPECT_EQ(Stored(kOutputScaleValue), scale);
    EXPECT_EQ(Stored(kFontValue), font);
  }
  // Runs Options(1) with a script that works on the dialog.
  void RunDialog(std::function<void(ModalDriver&, TfrmOptions&)> script) {
    // The queued script runs when Options(1) shows the dialog modally; the check afterwards proves
    // the dialog was shown and the script used up.
    ui->QueueModal([script](ModalDriver& d) { script(d, d.as<TfrmOptions>()); });
    Options(1);
    EXPECT_EQ(ui->pendingModalScripts(), 0u);
  }

  std::shared_ptr<platform::MemoryRegistry> registry = std::make_shared<platform::MemoryRegistry>();
  std::shared_ptr<platform::RecordingUi> ui = std::make_shared<platform::RecordingUi>();
  platform::ScopedRegistry registryScope{registry};
  platform::ScopedUi uiScope{ui};
};

TEST_F(OptionsTest, OtherCodesShowNothingButReadPathAndCreateTheKey) {
  for (std::uint16_t code : {0, 2, 5, 65535}) {
    SCOPED_TRACE(code);
    // Each code gets a fresh registry, and the local scope makes it the active one, so the checks
    // see only that call.
    registry = std::make_shared<platform::MemoryRegistry>();
    platform::ScopedRegistry scope(registry);
    Options(code);
    EXPECT_TRUE(ui->entries().empty());
    EXPECT_TRUE(registry->HasKey(kSettingsKey));
    // Even codes that show nothing touch the settings key: it is created, opened once and its
    // handle closed again.
    EXPECT_EQ(registry->openCount(), 1);
    EXPECT_EQ(registry->liveHandles(), 0);
  }
}

TEST_F(OptionsTest, EmptyKeyShowsDefaultsAndOkSavesThem) {
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    // With nothing stored, both choices start on By Layer, the scale shows 2.5 and the first page
    // is active.
    EXPECT_TRUE(f.RadioButton1.Checked);
    EXPECT_FALSE(f.RadioButton2.Checked);
    EXPECT_TRUE(f.RadioButton3.Checked);
    EXPECT_FALSE(f.RadioButton4.Checked);
    EXPECT_EQ(f.ScaleText(), "2.5");
    EXPECT_EQ(f.ActivePage, 0);
    EXPECT_TRUE(d.Close(ModalResult::Ok));
  });
  // OK writes all three values, untouched defaults included.
  ExpectStored(RegistryValue::Dword(1), Double(2.5), RegistryValue::Dword(1));
  EXPECT_THAT(ui->entries(), ElementsAre("ShowModal: frmOptions", "CloseModal: frmOptions Ok"));
}

TEST_F(OptionsTest, TrimmedScaleIsSavedAndShownNextTime) {
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    f.SetColorByLayer(false);
    f.SetFontByLayer(false);
    EXPECT_FALSE(f.ColorByLayer());
    // Spaces, tabs and line breaks around the number are trimmed before it is parsed and saved.
    f.ScaleText() = " \t4.75 \r\n";
    EXPECT_TRUE(d.Close(ModalResult::Ok));
  });
  ExpectStored(RegistryValue::Dword(0), Double(4.75), RegistryValue::Dword(0));
  EXPECT_EQ(ReadExportSettings().OutputScale, 4.75);
  // The saved values come back into the next dialog, the scale shown as its trimmed text.
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    EXPECT_EQ(f.ScaleText(), "4.75");
    EXPECT_FALSE(f.ColorByLayer());
    EXPECT_TRUE(f.RadioButton2.Checked);  // shown as "By XLS File"
    EXPECT_FALSE(f.FontByLayer());
    d.Close(ModalResult::Cancel);
  });
}

TEST_F(OptionsTest, InvalidScaleKeepsTheDialogOpenAndCancelChangesNothing) {
  Store(kColorMappingValue, RegistryValue::Dword(0));
  Store(kOutputScaleValue, Double(3));
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    f.SetColorByLayer(true);
    f.ScaleText() = " 3,5 ";
    // A refused OK puts modalResult back to None and keeps the user's edits; the error quotes the
    // trimmed text, "3,5".
    EXPECT_FALSE(d.Close(ModalResult::Ok));
    EXPECT_EQ(f.modalResult, ModalResult::None);
    EXPECT_TRUE(f.ColorByLayer());  // the user's choices are still there
    EXPECT_EQ(f.ScaleText(), " 3,5 ");
    EXPECT_TRUE(d.Close(ModalResult::Cancel));
  });
  EXPECT_THAT(ui->entries(),
              ElementsAre("ShowModal: frmOptions", "ErrorBox: \"3,5\" is not a valid real value.",
                          "CloseModal: frmOptions Cancel"));
  // Cancel writes nothing, so the stored values stay and the missing Font stays missing.
  ExpectStored(RegistryValue::Dword(0), Double(3), std::nullopt);
}

TEST_F(OptionsTest, InvalidScaleTexts) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Blank text trims to nothing and is quoted as ""; a thousands separator, a percent sign and a
  // value too big for a double are all refused.
  const std::vector<Case> cases = {
      {"", "\"\" is not a valid real value."},
      {"   ", "\"\" is not a valid real value."},
      {"1,000", "\"1,000\" is not a valid real value."},
      {"12%", "\"12%\" is not a valid real value."},
      {"1e400", "\"1e400\" is not a valid real value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui->Clear();
    RunDialog([&](ModalDriver& d, TfrmOptions& f) {
      f.ScaleText() = c.text;
      EXPECT_FALSE(d.Close(ModalResult::Ok));
    });
    EXPECT_EQ(ui->entries().at(1), std::string("ErrorBox: ") + c.message);
  }
  // No case reached a save, so the key holds no values.
  ExpectStored(std::nullopt, std::nullopt, std::nullopt);
}

TEST_F(OptionsTest, NoRangeCheck) {
  // Any text that parses is accepted, with no bounds on the value; the last one, "2e", is saved as
  // 2.
  for (const char* text : {"0", "-3", "1e-400", "5.", ".", "2e"}) {
    SCOPED_TRACE(text);
    RunDialog([&](ModalDriver& d, TfrmOptions& f) {
      f.ScaleText() = text;
      EXPECT_TRUE(d.Close(ModalResult::Ok));
    });
  }
  EXPECT_EQ(Stored(kOutputScaleValue), Double(2));
}

TEST_F(OptionsTest, TextScaleIsShownAsDefaultAndReplacedByEightBytes) {
  // A text value has the wrong type for the scale, so the dialog shows the default and OK
  // overwrites it with an eight-byte binary.
  Store(kOutputScaleValue, RegistryValue::Text("7"));
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    EXPECT_EQ(f.ScaleText(), "2.5");
    d.Close(ModalResult::Ok);
  });
  EXPECT_EQ(Stored(kOutputScaleValue), Double(2.5));
  EXPECT_EQ(Stored(kOutputScaleValue)->data.size(), 8u);
}

TEST_F(OptionsTest, CommaSeparator) {
  ui->SetDecimalSeparator(',');
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    EXPECT_EQ(f.ScaleText(), "2.5");  // the default text, whatever the separator
    // Under a comma separator the default "2.5" is itself refused, as the ErrorBox below shows,
    // and only "2,5" is accepted and saved as 2.5.
    EXPECT_FALSE(d.Close(ModalResult::Ok));
    f.ScaleText() = "2,5";
    EXPECT_TRUE(d.Close(ModalResult::Ok));
  });
  EXPECT_THAT(ui->EntriesStartingWith("ErrorBox"),
              ElementsAre("ErrorBox: \"2.5\" is not a valid real value."));
  EXPECT_EQ(Stored(kOutputScaleValue), Double(2.5));
  Store(kOutputScaleValue, Double(4.75));
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    // A stored value is shown with the current separator, so 4.75 reads "4,75".
    EXPECT_EQ(f.ScaleText(), "4,75");
    d.Close(ModalResult::Cancel);
  });
}

TEST_F(OptionsTest, EscClosesAsCancelAndSavesNothing) {
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    f.SetColorByLayer(false);
    int other = 'A';
    // Keys other than Esc pass through unchanged and leave the dialog open.
    f.FormKeyDown(other);
    EXPECT_EQ(other, 'A');
    EXPECT_EQ(f.modalResult, ModalResult::None);
    // Esc closes with Cancel, so the earlier change to the colour choice is not saved.
    EXPECT_TRUE(d.PressKey(platform::kVkEscape));
    EXPECT_EQ(d.result(), ModalResult::Cancel);
  });
  ExpectStored(std::nullopt, std::nullopt, std::nullopt);
}

TEST_F(OptionsTest, EveryHelpButtonOpensTheOptionsTopic) {
  Store(kPathValue, RegistryValue::Text("C:\\Tools\\Tab"));
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    // All three Help buttons open the same options topic in the help file built from Path, and
    // none of them closes the dialog.
    f.Button1Click();
    f.Button3Click();
    f.Button5Click();
    EXPECT_FALSE(d.closed());
    EXPECT_TRUE(d.Close(ModalResult::Ok));
  });
  EXPECT_THAT(ui->EntriesStartingWith("HtmlHelp"),
              ElementsAre("HtmlHelp: C:\\Tools\\Tab\\Tabulo.chm options.htm",
                          "HtmlHelp: C:\\Tools\\Tab\\Tabulo.chm options.htm",
                          "HtmlHelp: C:\\Tools\\Tab\\Tabulo.chm options.htm"));
  EXPECT_EQ(HelpFilePath, "C:\\Tools\\Tab\\Tabulo.chm");  // kept after the dialog
  // The help file path found by the dialog stays set across a later about-box call.
  Options(4);
  EXPECT_EQ(HelpFilePath, "C:\\Tools\\Tab\\Tabulo.chm");
}

TEST_F(OptionsTest, FailedSaveIsReportedAndTheDialogStaysOpen) {
  registry->FailWritesOf(kOutputScaleValue, "Access is denied.");
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    f.SetColorByLayer(false);
    f.ScaleText() = "4";
    // The failing write makes OK refuse to close; the error box joins the store's message and the
    // underlying cause with a line break.
    EXPECT_FALSE(d.Close(ModalResult::Ok));
    EXPECT_TRUE(d.Close(ModalResult::Cancel));
  });
  EXPECT_THAT(ui->EntriesStartingWith("ErrorBox"),
              ElementsAre("ErrorBox: Failed to set data for 'Output Scale'\nAccess is denied."));
  // The save stopped at the failing value; the one before it stays written.
  ExpectStored(RegistryValue::Dword(0), std::nullopt, std::nullopt);
}

TEST_F(OptionsTest, KeyThatCannotBeOpenedShowsDefaultsAndReportsTheSave) {
  Store(kColorMappingValue, RegistryValue::Dword(0));
  // With the key unopenable, the stored 0 is not read and the default By Layer shows; OK then
  // fails at the first value, with no cause line.
  registry->SetOpenFails(true);
  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    EXPECT_TRUE(f.ColorByLayer());
    EXPECT_FALSE(d.Close(ModalResult::Ok));
  });
  EXPECT_THAT(ui->EntriesStartingWith("ErrorBox"),
              ElementsAre("ErrorBox: Failed to set data for 'Color Mapping'"));
}

TEST_F(OptionsTest, HelpFileWithTheShellsOpenVerb) {
  Store(kPathValue, RegistryValue::Text("C:\\Tools\\Tab\\"));
  Options(3);
  // The trailing backslash in Path is not doubled before Tabulo.chm.
  EXPECT_THAT(ui->entries(), ElementsAre("ShellOpen: open C:\\Tools\\Tab\\Tabulo.chm"));
}

TEST_F(OptionsTest, AboutBoxClosesWithEscOrOk) {
  // Scripts are used in queue order, one per Options(4): the first closes with Esc as Cancel, the
  // second through Button1, which sets modalResult to Ok.
  ui->QueueModal([](ModalDriver& d) { EXPECT_TRUE(d.PressKey(platform::kVkEscape)); });
  ui->QueueModal([](ModalDriver& d) {
    d.as<TfrmAbout>().Button1Click();
    EXPECT_TRUE(d.Close(d.form().modalResult));
  });
  Options(4);
  Options(4);
  EXPECT_THAT(ui->entries(), ElementsAre("ShowModal: frmAbout", "CloseModal: frmAbout Cancel",
                                         "ShowModal: frmAbout", "CloseModal: frmAbout Ok"));
  EXPECT_EQ(TfrmAbout::Title(), "Tabulo");
  EXPECT_EQ(TfrmAbout::Version(), "Version 1.0");
}

TEST_F(OptionsTest, WithoutInstallFolder) {
  // Without Path, code 3 shows a message naming the help file and the "Path" value.
  Options(3);
  ASSERT_EQ(ui->entries().size(), 1u);
  EXPECT_THAT(ui->entries()[0], HasSubstr("MessageBox: Cannot open the help file Tabulo.chm"));
  EXPECT_THAT(ui->entries()[0], HasSubstr("\"Path\""));
  ui->Clear();

  RunDialog([](ModalDriver& d, TfrmOptions& f) {
    // Inside the dialog the help button shows the same message between ShowModal and CloseModal,
    // leaves HelpFilePath empty, and the save still happens.
    f.Button3Click();
    EXPECT_TRUE(d.Close(ModalResult::Ok));
  });
  EXPECT_EQ(HelpFilePath, "");
  ASSERT_EQ(ui->entries().size(), 3u);
  EXPECT_THAT(ui->entries()[1], HasSubstr("MessageBox: Cannot open the help file Tabulo.chm"));
  EXPECT_EQ(Stored(kFontValue), RegistryValue::Dword(1));  // the dialog still saves

  ui->Clear();
  // The about box needs no install folder.
  Options(4);
  EXPECT_THAT(ui->entries(), ElementsAre("ShowModal: frmAbout", "CloseModal: frmAbout Cancel"));
}

TEST_F(OptionsTest, PathOfAnotherTypeIsReportedForItsCommandsOnly) {
  // Code 0 shows nothing even with a Path of the wrong type, whereas codes 1, 3 and 4 each report
  // it.
  Store(kPathValue, RegistryValue::Dword(1));
  Options(0);
  EXPECT_TRUE(ui->entries().empty());
  for (std::uint16_t code : {1, 3, 4}) {
    ui->Clear();
    Options(code);
    EXPECT_THAT(ui->entries(), ElementsAre("MessageBox: Invalid data type for 'Path'"));
  }
}

TEST(OptionsOnFileHive, SavesIntoTheFileAndReportsAMalformedOne) {
  tabulo::testing::TempFolder folder;
  const std::filesystem::path file = folder / "settings.reg";
  auto ui = std::make_shared<platform::RecordingUi>();
  platform::ScopedUi uiScope(ui);
  // The file-backed registry keeps the hive as REGEDIT4 text in a temporary folder.
  platform::ScopedRegistry registryScope(std::make_shared<platform::FileRegistry>(file));
  auto contents = [&] {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };

  ui->QueueModal([](ModalDriver& d) {
    d.as<TfrmOptions>().ScaleText() = "4.75";
    EXPECT_TRUE(d.Close(ModalResult::Ok));
  });
  Options(1);
  // The saved file lists the three values in write order, the scale as the little-endian bytes of
  // 4.75.
  EXPECT_EQ(contents(),
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kestrova\\VelmoraTabulo]\n"
            "\"Color Mapping\"=dword:00000001\n"
            "\"Output Scale\"=hex:00,00,00,00,00,00,13,40\n"
            "\"Font\"=dword:00000001\n\n");

  // The third line has a dword with no digits, which makes the whole file unreadable.
  const std::string broken = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n\"x\"=dword:\n";
  std::ofstream(file, std::ios::binary) << broken;
  ui->QueueModal([](ModalDriver& d) {
    EXPECT_EQ(d.as<TfrmOptions>().ScaleText(), "2.5");
    EXPECT_FALSE(d.Close(ModalResult::Ok));
  });
  Options(1);
  auto errors = ui->EntriesStartingWith("ErrorBox");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0],
              HasSubstr("Failed to set data for 'Color Mapping'\n" + file.string() + ", line 3"));
  EXPECT_EQ(contents(), broken);
}

// The layout tables checked for what every view relies on, rather than copied:
// names unique, parents declared before their children, positioned controls
// inside their parent, one tab order per stop of a parent, and the controls the
// form logic and the help topic speak of where they belong.
void ExpectConsistent(const TFormLayout& form, std::span<const TControlLayout> controls) {
  // Seeded with the form's name, so top-level controls, whose Parent is the form, count as
  // declared.
  std::set<std::string_view> declared = {form.Name};
  std::map<std::string_view, std::set<int>> tabOrders;
  for (const TControlLayout& control : controls) {
    SCOPED_TRACE(control.Name);
    EXPECT_TRUE(declared.insert(control.Name).second) << "declared twice";
    // A parent must appear earlier in the table than its children.
    EXPECT_TRUE(declared.count(control.Parent)) << "parent " << control.Parent << " not before";
    // A negative TabOrder means no tab stop; the other values must not repeat within one parent.
    if (control.TabOrder >= 0) {
      EXPECT_TRUE(tabOrders[control.Parent].insert(control.TabOrder).second) << "tab order";
    }
    if (control.Kind == ControlKind::Page) continue;  // pages fill their page control
    // Top-level controls must fit the form's client area.
    int width = form.ClientWidth, height = form.ClientHeight;
    if (control.Parent != form.Name) {
      const TControlLayout& parent = ControlNamed(controls, control.Parent);
      // A page has no size of its own, so a control on a page is measured against the page control
      // holding it.
      const TControlLayout& box =
          parent.Kind == ControlKind::Page ? ControlNamed(controls, parent.Parent) : parent;
      width = box.Width;
      height = box.Height;
    }
    EXPECT_GE(control.Left, 0);
    EXPECT_GE(control.Top, 0);
    EXPECT_LE(control.Left + control.Width, width);
    EXPECT_LE(control.Top + control.Height, height);
  }
}

TEST(OptionsLayout, TablesAreConsistent) {
  ExpectConsistent(TfrmOptions::kLayout, TfrmOptions::kControls);
  ExpectConsistent(TfrmAbout::kLayout, TfrmAbout::kControls);
}

TEST(OptionsLayout, ControlsSitWhereTheFormLogicExpectsThem) {
  const auto& controls = TfrmOptions::kControls;
  auto pageOf = [&](std::string_view name) {
    // Gives the caption of the control's parent, which for the controls asked about is their page.
    return ControlNamed(controls, ControlNamed(controls, name).Parent).Caption;
  };
  // The choices and the scale on their pages, with the captions the console shows.
  for (const char* name : {"RadioButton1", "RadioButton2"})
    EXPECT_EQ(pageOf(name), "Color Mapping");
  for (const char* name : {"RadioButton3", "RadioButton4"}) EXPECT_EQ(pageOf(name), "Font");
  EXPECT_EQ(pageOf("Edit1"), "Scale");
  EXPECT_EQ(ControlNamed(controls, "Edit1").Kind, ControlKind::Edit);
  // The edit's designed text equals a fresh form's scale text, the default "2.5".
  EXPECT_EQ(ControlNamed(controls, "Edit1").Caption, TfrmOptions().ScaleText());
  for (const char* name : {"RadioButton1", "RadioButton3"})
    EXPECT_EQ(ControlNamed(controls, name).Caption, "By Layer");
  // Each page has its Help button, whose handler the form has.
  for (const auto& [button, page] : {std::pair{"Button1", "Color Mapping"},
                                     std::pair{"Button3", "Scale"}, std::pair{"Button5", "Font"}}) {
    EXPECT_EQ(ControlNamed(controls, button).Caption, "Help");
    EXPECT_EQ(pageOf(button), page);
  }
  // OK and Cancel close the dialog; only the "Font" page hides its tab.
  EXPECT_EQ(ControlNamed(controls, "Button2").Result, ModalResult::Ok);
  EXPECT_EQ(ControlNamed(controls, "Button4").Result, ModalResult::Cancel);
  for (const TControlLayout& control : controls)
    if (control.Kind == ControlKind::Page) {
      EXPECT_EQ(control.TabHidden, control.Caption == "Font") << control.Name;
    }
  // ControlNamed throws std::logic_error for a name not in the table.
  EXPECT_THROW(ControlNamed(controls, "Edit2"), std::logic_error);
}

TEST(AboutLayout, PictureAndTextsAsTheFormLogicGivesThem) {
  const TControlLayout& picture = ControlNamed(TfrmAbout::kControls, "Image2");
  EXPECT_EQ(picture.Kind, ControlKind::Picture);
  // The picture control carries its file name in Caption, and its size matches the constants the
  // form uses.
  EXPECT_EQ(picture.Caption, TfrmAbout::kPictureFile);
  EXPECT_EQ(picture.Width, TfrmAbout::kPictureWidth);
  EXPECT_EQ(picture.Height, TfrmAbout::kPictureHeight);
  EXPECT_EQ(TfrmAbout::Title(), "Tabulo");
  EXPECT_EQ(TfrmAbout::Version(), "Version 1.0");
}

// Callers set and read the choices by meaning; the designer's controls follow.
TEST(OptionsForm, MeaningfulNamesDriveTheControls) {
  TfrmOptions form;
  // SetColorByLayer(false) checks the second radio button and clears the first; the Font pair
  // works the same way with RadioButton3 and RadioButton4.
  form.SetColorByLayer(false);
  EXPECT_TRUE(form.RadioButton2.Checked);
  EXPECT_FALSE(form.RadioButton1.Checked);
  EXPECT_FALSE(form.ColorByLayer());
  form.SetFontByLayer(false);
  EXPECT_TRUE(form.RadioButton4.Checked);
  EXPECT_FALSE(form.FontByLayer());
  form.SetFontByLayer(true);
  EXPECT_FALSE(form.RadioButton4.Checked);
  EXPECT_TRUE(form.FontByLayer());
  // ScaleText gives the edit's text by reference, so assigning through it changes Edit1.
  form.ScaleText() = "7";
  EXPECT_EQ(form.Edit1.Text, "7");
}

}  // namespace
}  // namespace tabulo::host
