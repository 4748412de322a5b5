#include "platform/native_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/environment.h"
#include "platform/terminal.h"
#include "support/temp_folder.h"

namespace tabulo::platform {
namespace {

namespace fs = std::filesystem;

// A file name outside any ANSI code page survives the trip to the C library and
// back, and what is flushed to disk is there to read.
TEST(NativeFileTest, OpensNamesOutsideTheAnsiCodePage) {
  const tabulo::testing::TempFolder folder;
  const fs::path& dir = folder.path();
  const fs::path file = dir / fs::path(u8"Tabelle \u00c4\u03a9\u6f22.reg");
  EXPECT_EQ(PathUtf8(file), (dir / "").string() + "Tabelle \xc3\x84\xce\xa9\xe6\xbc\xa2.reg");

  std::FILE* out = OpenFile(file, "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::fputs("REGEDIT4\n", out), 1);
  EXPECT_TRUE(FlushToDisk(out));
  EXPECT_FALSE(IsTerminal(out));
  std::fclose(out);

  std::ifstream in(file);
  std::string line;
  EXPECT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "REGEDIT4");
  EXPECT_EQ(OpenFile(dir / "missing", "rb"), nullptr);
}

TEST(NativeFileTest, EnvironmentPathIsNothingWhenUnsetOrEmpty) {
  ::setenv("TABULO_TEST_PATH", "/a/b", 1);
  EXPECT_EQ(EnvironmentPath("TABULO_TEST_PATH"), fs::path("/a/b"));
  ::setenv("TABULO_TEST_PATH", "", 1);
  EXPECT_EQ(EnvironmentPath("TABULO_TEST_PATH"), std::nullopt);
  ::unsetenv("TABULO_TEST_PATH");
  EXPECT_EQ(EnvironmentPath("TABULO_TEST_PATH"), std::nullopt);
}

}  // namespace
}  // namespace tabulo::platform
