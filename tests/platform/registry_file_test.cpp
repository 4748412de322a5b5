/*
 * Tests FileRegistry, which keeps registry keys and values in a text file written in REGEDIT4
 * notation, together with CheckSettingsFile and DefaultSettingsFile. The fixture points at
 * settings.reg inside a subfolder that does not exist yet, so the tests can see whether the folder
 * gets created. Contents reads the file byte for byte, and WriteFile plays another program editing
 * it. The tests check key creation, the value notation, reads that always go to disk, names
 * matched without regard to case, deferred creation, faults reported by line, untouched text kept
 * as it was, refusal to overwrite a malformed file, and the environment order used for the default
 * path.
 */
#include "platform/registry_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace tabulo::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr std::string_view kKey = "Software\\Kestrova\\VelmoraTabulo";

class FileRegistryTest : public ::testing::Test {
 protected:
  std::string Contents() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteFile(std::string_view text) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  tabulo::testing::TempFolder dir;
  fs::path file = dir / "sub" / "settings.reg";
};

TEST_F(FileRegistryTest, OpenCreatesFolderFileAndKey) {
  FileRegistry registry(file);
  // With no root given, the section is placed under HKEY_LOCAL_MACHINE, and the leading backslash
  // is dropped.
  auto key = registry.OpenOrCreate("\\Software\\Kestrova\\VelmoraTabulo");
  ASSERT_NE(key, nullptr);
  // With the default creation mode, opening creates the folder and writes the header, a blank
  // line, the section, and a trailing blank line straight away.
  EXPECT_EQ(Contents(), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kestrova\\VelmoraTabulo]\n\n");
  EXPECT_EQ(key->Read("Path"), std::nullopt);
}

TEST_F(FileRegistryTest, WritesRegeditNotationSeenByEveryLaterRead) {
  FileRegistry registry(file);
  auto key = registry.OpenOrCreate(kKey);
  key->Write("Color Mapping", RegistryValue::Dword(1));
  key->Write("Output Scale", RegistryValue::Binary({0, 0, 0, 0, 0, 0, 4, 0x40}));
  // A dword is padded to eight hex digits (1 becomes 00000001), and binary data is written as
  // comma-separated two-digit hex bytes.
  EXPECT_EQ(Contents(),
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kestrova\\VelmoraTabulo]\n"
            "\"Color Mapping\"=dword:00000001\n"
            "\"Output Scale\"=hex:00,00,00,00,00,00,04,40\n\n");
  // Another process changes the file: the open key sees it (nothing cached).
  WriteFile(
      "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrova\\VelmoraTabulo]\n\"FONT\"=dword:0\n");
  // Section and value names match without regard to case: SOFTWARE matches Software, and "font"
  // finds "FONT". An unpadded dword:0 reads as 0.
  EXPECT_EQ(key->Read("font"), RegistryValue::Dword(0));
  // The rewrite dropped this value, and the open key reports it missing instead of returning a
  // remembered copy.
  EXPECT_EQ(key->Read("Color Mapping"), std::nullopt);
  // Only the settings file is left in the folder: no temporary file remains.
  int entries = 0;
  // One entry means the write left no temporary file beside the settings file.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(FileRegistryTest, CreationOnWriteLeavesNoFileUntilAValueIsWritten) {
  // OnWrite defers everything to the first Write: opening and reading a key whose file is missing
  // creates nothing and reads as nullopt.
  FileRegistry registry(file, "HKEY_LOCAL_MACHINE", FileRegistry::Creation::OnWrite);
  auto key = registry.OpenOrCreate(kKey);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->Read("Font"), std::nullopt);
  // Not even the folder is created before a value is written.
  EXPECT_FALSE(fs::exists(file.parent_path()));
  key->Write("Font", RegistryValue::Dword(0));
  EXPECT_EQ(Contents(),
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kestrova\\VelmoraTabulo]\n"
            "\"Font\"=dword:00000000\n\n");
}

TEST_F(FileRegistryTest, CheckNamesTheFaultyLine) {
  // A missing file is not a fault.
  EXPECT_EQ(CheckSettingsFile(file), std::nullopt) << "a missing file holds no settings yet";
  WriteFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"Font\"=dword:1\n");
  EXPECT_EQ(CheckSettingsFile(file), std::nullopt);
  WriteFile("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n\"Font\"=dword:zz\n");
  auto fault = CheckSettingsFile(file);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->line, 4);
  EXPECT_THAT(fault->reason, HasSubstr("dword data"));
  fs::remove(file);
  fs::create_directories(file);  // a folder where the file should be
  fault = CheckSettingsFile(file);
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->line, 0);
  EXPECT_FALSE(fault->reason.empty());
}

TEST_F(FileRegistryTest, KeepsKeysValuesAndCommentsItDoesNotTouch) {
  const std::string original =
      "REGEDIT4\n\n; installed by setup\n[HKEY_LOCAL_MACHINE\\Software\\Kestrova\\VelmoraTabulo]\n"
      "\"Path\"=\"C:\\\\Tools\\\\Tab\"\n\"Font\"=dword:00000001\n\n"
      "[HKEY_CURRENT_USER\\Software\\Else]\n\"x\"=hex(7):61,00,00\n";
  WriteFile(original);
  FileRegistry registry(file);
  auto key = registry.OpenOrCreate(kKey);
  // Opening a key that already exists leaves the file byte for byte unchanged.
  EXPECT_EQ(Contents(), original);  // opening an existing key writes nothing
  // The escaped backslashes in the file are read back as single ones.
  EXPECT_EQ(key->Read("path"), RegistryValue::Text("C:\\Tools\\Tab"));
  key->Write("Font", RegistryValue::Dword(0));
  std::string expected = original;
  // 21 is the length of "Font"=dword:00000001 with its quotes (6 + 1 + 6 + 8). Only that line
  // changes; the comment, the other section, and the hex(7) value stay as written.
  expected.replace(expected.find("\"Font\"=dword:00000001"), 21, "\"Font\"=dword:00000000");
  EXPECT_EQ(Contents(), expected);
}

TEST_F(FileRegistryTest, MalformedFileIsNeverOverwritten) {
  const std::string broken =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Kestrova\\VelmoraTabulo]\n\"Font\"=dword:zz\n";
  WriteFile(broken);
  FileRegistry registry(file);
  auto key = registry.OpenOrCreate(kKey);
  ASSERT_NE(key, nullptr);
  try {
    // The write is refused with the path, the line, and the reason, so the user's broken file is
    // never replaced.
    key->Write("Font", RegistryValue::Dword(1));
    FAIL() << "written";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(file.string() + ", line 4: dword data"));
  }
  // Reads of a malformed file throw instead of returning nullopt.
  EXPECT_THROW(key->Read("Font"), std::runtime_error);
  EXPECT_EQ(Contents(), broken);
}

TEST_F(FileRegistryTest, UnreadableFileFailsReadsAndWrites) {
  // A folder at the file's path makes the file unreadable. Opening still returns a key; the
  // failures show up on Read and Write.
  fs::create_directories(file);  // a folder where the file should be
  FileRegistry registry(file);
  auto key = registry.OpenOrCreate(kKey);
  ASSERT_NE(key, nullptr);
  EXPECT_THROW(key->Read("Font"), std::runtime_error);
  try {
    key->Write("Font", RegistryValue::Dword(1));
    FAIL() << "written";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr(file.string()));
  }
}

TEST(DefaultSettingsFile, EnvironmentOrder) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  // The three variables are saved because setenv and unsetenv change the environment for the rest
  // of the test program. They are put back at the end.
  std::vector<Saved> saved;
  for (const char* name : {"TABULO_SETTINGS", "XDG_CONFIG_HOME", "HOME"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  struct Case {
    const char* settings;
    const char* config;
    const char* home;
    const char* expected;
  };
  // TABULO_SETTINGS is used as-is when set and non-empty. Otherwise XDG_CONFIG_HOME plus
  // tabulo/settings.reg is used, then HOME plus .config/tabulo/settings.reg. An empty value counts
  // as unset, and with none set the result is an empty path.
  const std::vector<Case> cases = {
      {"/s/my.reg", "/c", "/h", "/s/my.reg"},
      {"", "/c", "/h", "/c/tabulo/settings.reg"},
      {nullptr, nullptr, "/h", "/h/.config/tabulo/settings.reg"},
      {nullptr, "", "/h", "/h/.config/tabulo/settings.reg"},
      {nullptr, nullptr, nullptr, ""},
  };
  auto set = [](const char* name, const char* value) {
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    set("TABULO_SETTINGS", c.settings);
    set("XDG_CONFIG_HOME", c.config);
    set("HOME", c.home);
    EXPECT_EQ(DefaultSettingsFile(), fs::path(c.expected));
  }
  // EXPECT_EQ failures do not return, so this restore always runs.
  for (const Saved& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

}  // namespace
}  // namespace tabulo::platform
