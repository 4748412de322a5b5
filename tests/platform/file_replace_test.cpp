/*
 * Tests ReplaceFile, which has a writer callback fill a temporary file in the target's folder and
 * then puts it in place of the target, checking first, when given a FileStamp, that the target has
 * not changed since that stamp was taken. The fixture gives each test a fresh folder holding d.dxf
 * with "original". Put and Get write and read bytes, and Names lists the folder so tests can
 * assert that no temporary is left. The tests cover a clean replacement, refusal when the file was
 * changed, removed or created after the stamp, a writer that throws, cleanup of stale temporaries,
 * and errno reasons worded for the user.
 */
#include "platform/file_replace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/temp_folder.h"

namespace tabulo::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class FileReplaceTest : public ::testing::Test {
 protected:
  // SetUp runs after the members below are built, so the folder exists and every test starts from
  // a target holding "original".
  void SetUp() override { Put(target, "original"); }

  static void Put(const fs::path& file, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // Put returns.
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Sorted, so comparisons with literal vectors do not depend on the order in which the directory
  // lists its entries.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before dir and target because members initialise in declaration order and dir reads
  // folder.path().
  tabulo::testing::TempFolder folder;
  const fs::path dir = folder.path();
  const fs::path target = dir / "d.dxf";
};

TEST_F(FileReplaceTest, ReplacesWhenUnchangedSinceRead) {
  // Nothing touches the file between this stamp and the replacement, so the check passes.
  const FileStamp read = FileStamp::Of(target);
  ReplaceFile(
      target, [](const fs::path& temp) { WriteNewFile(temp, "new"); }, read);
  EXPECT_EQ(Get(target), "new");
  // Only the target remains, so the temporary was consumed by the replacement and not left behind.
  EXPECT_EQ(Names(), std::vector<std::string>{"d.dxf"});
}

TEST_F(FileReplaceTest, RefusesWhenAnotherProgramChangedRemovedOrCreatedTheFile) {
  struct Case {
    const char* what;
    std::function<void()> meddle;
    const char* reason;
  };
  // Each meddle runs inside the writer, after our content is written but before ReplaceFile
  // compares stamps. "grown" changes the size from 8 to 17 bytes, and "removed" deletes the file.
  const Case cases[] = {
      {"grown", [&] { Put(target, "original and more"); }, "changed it"},
      {"removed", [&] { fs::remove(target); }, "removed it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset on each pass because the removed case leaves no file.
    Put(target, "original");
    const FileStamp read = FileStamp::Of(target);
    const std::string before = fs::exists(target) ? Get(target) : "";
    try {
      ReplaceFile(
          target,
          [&](const fs::path& temp) {
            WriteNewFile(temp, "ours");
            c.meddle();
          },
          read);
      ADD_FAILURE() << "replaced a file another program changed";
    } catch (const ReplaceError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
      EXPECT_THAT(error.what(), HasSubstr("run the command again"));
    }
    // Either the file is gone (removed case), or it kept the other program's content and not ours.
    EXPECT_TRUE(!fs::exists(target) || Get(target) != "ours");
    // A refused replacement must also delete its temporary.
    for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos);
  }
  fs::remove(target);
  // A stamp of a missing file records its absence, so a file created afterwards counts as a change
  // and "theirs" is kept.
  const FileStamp absent = FileStamp::Of(target);
  EXPECT_THROW(ReplaceFile(
                   target,
                   [&](const fs::path& temp) {
                     WriteNewFile(temp, "ours");
                     Put(target, "theirs");
                   },
                   absent),
               ReplaceError);
  EXPECT_EQ(Get(target), "theirs");
}

TEST_F(FileReplaceTest, FailingWriterLeavesTargetAndNoTemporary) {
  // With no stamp there is no check. The writer's exception passes out of ReplaceFile, the target
  // keeps "original", and the half-written temporary is removed.
  EXPECT_THROW(ReplaceFile(target,
                           [](const fs::path& temp) {
                             WriteNewFile(temp, "half");
                             throw std::runtime_error("stopped");
                           }),
               std::runtime_error);
  EXPECT_EQ(Get(target), "original");
  EXPECT_EQ(Names(), std::vector<std::string>{"d.dxf"});
}

TEST_F(FileReplaceTest, StaleTemporariesOfThisFileOnlyAreRemoved) {
  // Only a temporary named after d.dxf with a suffix in the expected pattern is removed. Another
  // file's temporary and one whose suffix does not fit the pattern stay.
  Put(dir / ".d.dxf.tmp-0badf00d", "killed run");
  Put(dir / ".other.dxf.tmp-0badf00d", "another file's");
  Put(dir / ".d.dxf.tmp-notours", "not our pattern");
  RemoveStaleTemporaries(target);
  EXPECT_EQ(Names(),
            (std::vector<std::string>{".d.dxf.tmp-notours", ".other.dxf.tmp-0badf00d", "d.dxf"}));
}

TEST_F(FileReplaceTest, WriteFailuresAreNamedForTheUser) {
  // Each errno value maps to wording a user can act on.
  EXPECT_THAT(WriteFailureReason(ENOSPC), HasSubstr("the disk is full"));
  EXPECT_THAT(WriteFailureReason(EFBIG), HasSubstr("larger than the system allows"));
}

}  // namespace
}  // namespace tabulo::platform
