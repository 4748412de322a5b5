/*
 * Builds damaged DXF files and checks that reading each one throws DxfError, with a message that
 * contains the file's path and a reason fragment and, where the case gives one, the 1-based line.
 * Almost every case comes from the drawing template with a single text replacement, so the file
 * has exactly one fault. The rest checks that CRLF files parse and serialize back to the same
 * bytes. It also checks that WriteDxf replaces its target, leaving only that file in the folder,
 * and that a failed write names the file and creates nothing.
 */
#include <gtest/gtest.h>

#include "drawing/drawing_template.h"
#include "drawing/dxf_error.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_values.h"
#include "drawing/dxf_writer.h"
#include "dxf_test_support.h"

namespace tabulo::drawing {
namespace {

using namespace testing;

// Copies the template into a std::string so cases can edit it.
std::string Template() {
  return std::string(DrawingTemplate());
}

// Replaces only the first occurrence. A missing fragment fails the test, but the text comes back
// unchanged so the remaining cases still run.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The 1-based line where `fragment` begins in `text`.
std::size_t LineOf(const std::string& text, const std::string& fragment) {
  std::size_t at = text.find(fragment);
  // Counts the newlines before the fragment: a fragment at the start of the third line has two
  // before it, giving 3.
  return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

// One damaged file with the message fragment and line its error must carry.
struct DamageCase {
  const char* name;
  std::string bytes;
  const char* reason;  // a fragment of the message
  std::size_t line;    // 0: no line is named
};

std::vector<DamageCase> DamageCases() {
  std::string good = Template();
  std::string entitiesEnd = "ENTITIES\n  0\nENDSEC\n";
  // Version AC1032 (R2018) makes the reader demand UTF-8, which the invalid-UTF-8 case needs.
  std::string r2018 = Replace(good, "AC1015", "AC1032");
  // An empty reason matches any message, because find("") is 0. The expected lines follow the
  // reader: a number fault names the value line, one past its group code (+ 1). A LINE inserted
  // right after "BLOCKS" is named one line further on.
  return {
      {"empty file", "", "empty", 0},
      {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "binary", "binary DXF", 0},
      {"a workbook, not a drawing", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) + "[Content",
       "not a DXF drawing", 0},
      {"a text file", "name,qty\nbolt,4\n", "not a DXF drawing", 0},
      {"R12", Replace(good, "AC1015", "AC1009"), "older than R2000", 0},
      {"no version", Replace(good, "  9\n$ACADVER\n  1\nAC1015\n", ""), "R12 and older", 0},
      {"truncated", good.substr(0, good.size() / 2), "", 0},
      {"odd number of lines", good.substr(0, good.size() - 4), "without its value",
       LineOf(good, "  0\nEOF")},
      {"group code not a number", Replace(good, " 10\n0.0\n", "1O\n0.0\n"), "group code expected",
       LineOf(good, " 10\n0.0\n")},
      {"missing ENDSEC", Replace(good, entitiesEnd, "ENTITIES\n"), "ENTITIES has no ENDSEC",
       LineOf(good, "  0\nSECTION\n  2\nENTITIES")},
      {"duplicate handle", Replace(good, "  5\n14\n", "  5\n13\n"), "handle 13 is used twice", 0},
      {"coordinate not a number", Replace(good, " 10\n420.0\n", " 10\n4x20\n"), "needs a number",
       LineOf(good, " 10\n420.0\n") + 1},
      {"invalid UTF-8 in R2018", Replace(r2018, "Solid line", "Solid \xE9 line"), "not valid UTF-8",
       LineOf(r2018, "Solid line")},
      {"no EOF", Replace(good, "  0\nEOF\n", ""), "without EOF", 0},
      {"entity outside a block", Replace(good, "BLOCKS\n", "BLOCKS\n  0\nLINE\n"),
       "outside a block", LineOf(good, "BLOCKS\n") + 1},
      {"value line past the length limit",
       Replace(good, "Solid line", std::string(kMaxDxfLineLength + 1, 'x')),
       "the line is longer than 1 MiB", LineOf(good, "Solid line")},
      {"group code line past the length limit",
       Replace(good, " 10\n0.0\n", std::string(kMaxDxfLineLength, ' ') + " 10\n0.0\n"),
       "the line is longer than 1 MiB", LineOf(good, " 10\n0.0\n")},
      {"first line past the length limit", std::string(kMaxDxfLineLength + 1, ' ') + "0\n" + good,
       "not a DXF drawing", 0},
  };
}

TEST(DamagedDrawingTest, GivesAClearErrorNamingFileLineAndReason) {
  TempFolder folder;
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so each read sees only that case's bytes.
    std::filesystem::path file = folder / "damaged.dxf";
    WriteFileBytes(file, c.bytes);
    try {
      ReadDxf(file);
      ADD_FAILURE() << "read without error";
    } catch (const DxfError& error) {
      std::string message = error.what();
      // The message must name the file read.
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      // A line of 0 means the case does not check error.line().
      if (c.line) {
        EXPECT_EQ(error.line(), c.line) << message;
      }
    }
  }
}

TEST(DamagedDrawingTest, CrlfFilesReadAsWellAsLfFiles) {
  std::string crlf;
  // Every LF becomes CRLF, the rest of the bytes unchanged.
  for (char ch : Template()) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  auto drawing = ParseDxf(crlf, "crlf.dxf");
  EXPECT_EQ(drawing->Version(), "AC1015");
  // Serializing gives back the CRLF bytes, so the reader keeps the file's line end instead of
  // forcing LF.
  EXPECT_EQ(SerializeDxf(*drawing), crlf);
}

TEST(AtomicWriteTest, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  TempFolder folder;
  std::filesystem::path target = folder / "plan.dxf";
  WriteFileBytes(target, "old content");
  auto drawing = Drawing::New();
  WriteDxf(*drawing, target);
  EXPECT_EQ(ReadFileBytes(target), SerializeDxf(*drawing));
  std::size_t files = 0;
  // Only the target may be left in the folder; any temporary file written beside it would raise
  // the count.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
    ++files;
  EXPECT_EQ(files, 1u);
}

TEST(AtomicWriteTest, FailureNamesTheFileAndWritesNothing) {
  TempFolder folder;
  // The parent folder does not exist, so the write must fail.
  std::filesystem::path target = folder / "missing-folder" / "plan.dxf";
  try {
    WriteDxf(*Drawing::New(), target);
    ADD_FAILURE() << "written";
  } catch (const DxfError& error) {
    EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
  }
  // A failed write must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

}  // namespace
}  // namespace tabulo::drawing
