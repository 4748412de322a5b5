// The Windows registry and locale backends under Wine, through the settings
// store's typed operations: the value types and failure texts the store promises,
// on values written by the system's own registry calls.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "host/settings_store.h"
#include "platform/registry.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/ui_win32.h"

namespace tabulo::windows_test {
namespace {

constexpr wchar_t kKey[] = L"Software\\Kestrova\\TabuloWineTest";
constexpr char kKeyName[] = "Software\\Kestrova\\TabuloWineTest";

class Win32RegistryTest : public ::testing::Test {
 protected:
  Win32RegistryTest() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
  }
  ~Win32RegistryTest() override {
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kKey);
  }

  void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }
  void SetText(const wchar_t* name, const std::wstring& text, DWORD type = REG_SZ) {
    Set(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  // The failure text of `read`, or "" when it succeeds.
  template <class Read>
  static std::string FailureOf(Read read) {
    try {
      read();
      return "";
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  HKEY key_ = nullptr;
  platform::ScopedRegistry registry{std::make_shared<platform::Win32Registry>()};
};

TEST_F(Win32RegistryTest, TextIsReadAsUtf8ExpandSzLiterally) {
  SetText(L"Path", L"C:\\T\u00f6\u00f6ls\\Tab");
  SetText(L"Expand", L"%TEMP%\\Tab", REG_EXPAND_SZ);
  host::SettingsKey key(kKeyName);
  EXPECT_EQ(key.ReadText("Path"), "C:\\T\xc3\xb6\xc3\xb6ls\\Tab");
  EXPECT_EQ(key.ReadText("Expand"), "%TEMP%\\Tab");
  EXPECT_EQ(key.ReadText("Missing"), "");
}

TEST_F(Win32RegistryTest, TypedReadsAcceptTheirTypeOnly) {
  const DWORD five = 5;
  const double scale = 4.75;
  const BYTE four[4] = {1, 2, 3, 4};
  const BYTE nine[9] = {};
  Set(L"Color Mapping", REG_DWORD, &five, sizeof five);
  Set(L"Output Scale", REG_BINARY, &scale, sizeof scale);
  Set(L"Short", REG_BINARY, four, sizeof four);
  Set(L"Long", REG_BINARY, nine, sizeof nine);
  SetText(L"Font", L"0");
  host::SettingsKey key(kKeyName);

  EXPECT_TRUE(key.ReadBool("Color Mapping"));
  EXPECT_EQ(key.ReadNumber("Output Scale"), 4.75);
  EXPECT_EQ(FailureOf([&] { key.ReadBool("Font"); }), "Invalid data type for 'Font'");
  EXPECT_EQ(FailureOf([&] { key.ReadBool("Nothing"); }), "Failed to get data for 'Nothing'");
  EXPECT_EQ(FailureOf([&] { key.ReadNumber("Short"); }), "Invalid data type for 'Short'");
  EXPECT_EQ(FailureOf([&] { key.ReadNumber("Long"); }), "Failed to get data for 'Long'");
  EXPECT_EQ(FailureOf([&] { key.ReadNumber("Color Mapping"); }),
            "Invalid data type for 'Color Mapping'");
  EXPECT_EQ(FailureOf([&] { key.ReadText("Color Mapping"); }),
            "Invalid data type for 'Color Mapping'");
}

TEST_F(Win32RegistryTest, WritesStoreADwordAndEightBytes) {
  {
    host::SettingsKey key(kKeyName);
    key.WriteBool("Font", true);
    key.WriteNumber("Output Scale", 2.5);
  }
  DWORD type = 0, number = 0, size = sizeof number;
  ASSERT_EQ(
      RegQueryValueExW(key_, L"Font", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(number, 1u);
  double scale = 0;
  size = sizeof scale;
  ASSERT_EQ(RegQueryValueExW(key_, L"Output Scale", nullptr, &type, reinterpret_cast<BYTE*>(&scale),
                             &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(scale, 2.5);
}

TEST(Win32Locale, TheDecimalSeparatorIsTheUsers) {
  wchar_t saved[8] = {};
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8);
  platform::Win32Ui ui(nullptr);
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
  EXPECT_EQ(ui.DecimalSeparator(), ',');
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
  EXPECT_EQ(ui.DecimalSeparator(), static_cast<char>(saved[0]));
}

}  // namespace
}  // namespace tabulo::windows_test
