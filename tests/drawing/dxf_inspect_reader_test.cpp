// The reader for drawings that are only looked at against the full reader: the
// same drawing where it keeps one, the same entities read back from the file,
// and the same error for every damaged file.
#include <gtest/gtest.h>

#include "drawing/drawing_template.h"
#include "drawing/dxf_error.h"
#include "drawing/dxf_inspect_reader.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_values.h"
#include "dxf_test_support.h"
#include "support/corpus.h"

namespace tabulo::drawing {
namespace {

using namespace testing;

// Inserts `what` just before the first occurrence of `before`. A missing anchor fails the test,
// and the text is returned unchanged.
std::string Insert(std::string text, const std::string& before, const std::string& what) {
  std::size_t at = text.find(before);
  EXPECT_NE(at, std::string::npos) << before;
  if (at != std::string::npos) text.insert(at, what);
  return text;
}

// Ends every line with '\n', the last too, so the result can be spliced in front of a "  0" line
// of the template.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  return text;
}

// The template with a block of a line, a text (non-ASCII, extended data) and an
// insert with its attribute, and a model-space insert of that block with an
// attribute and extended data: followers, both handle codes and every section kind.
std::string RichDrawing() {
  // Handles F00..F06. The MTEXT holds a raw 0xE9 byte, which is code-page text in an AC1015 file,
  // plus a \U+00E9 escape and extended data (1001/1000). The INSERT with 66 set to 1 is followed
  // by ATTRIB and SEQEND, which the test at the bottom expects as its two followers.
  std::string block = Lines({"  0",  "BLOCK",
                             "  5",  "F00",
                             "100",  "AcDbEntity",
                             "  8",  "0",
                             "100",  "AcDbBlockBegin",
                             "  2",  "TABLEBK",
                             " 70",  "0",
                             " 10",  "0.0",
                             " 20",  "0.0",
                             " 30",  "0.0",
                             "  3",  "TABLEBK",
                             "  1",  "",
                             "  0",  "LINE",
                             "  5",  "F01",
                             "100",  "AcDbEntity",
                             "  8",  "0",
                             " 62",  "5",
                             "100",  "AcDbLine",
                             " 10",  "0.0",
                             " 20",  "0.0",
                             " 30",  "0.0",
                             " 11",  "10.0",
                             " 21",  "0.0",
                             " 31",  "0.0",
                             "  0",  "MTEXT",
                             "  5",  "F02",
                             "100",  "AcDbEntity",
                             "  8",  "0",
                             "100",  "AcDbMText",
                             " 10",  "1.0",
                             " 20",  "-1.0",
                             " 30",  "0.0",
                             " 40",  "2.5",
                             "  1",  "Caf\xE9 \\U+00E9",
                             "1001", "Tabulo",
                             "1000", "x",
                             "  0",  "INSERT",
                             "  5",  "F03",
                             "100",  "AcDbEntity",
                             "  8",  "0",
                             "100",  "AcDbBlockReference",
                             " 66",  "1",
                             "  2",  "OTHER",
                             " 10",  "0.0",
                             " 20",  "0.0",
                             " 30",  "0.0",
                             "  0",  "ATTRIB",
                             "  5",  "F04",
                             "100",  "AcDbEntity",
                             "  8",  "0",
                             "  0",  "SEQEND",
                             "  5",  "F05",
                             "100",  "AcDbEntity",
                             "  8",  "0",
                             "  0",  "ENDBLK",
                             "  5",  "F06",
                             "100",  "AcDbEntity",
                             "  8",  "0",
                             "100",  "AcDbBlockEnd"});
  // A model-space INSERT of TABLEBK with extended data (1070), followed by an ATTRIB and SEQEND
  // with their own handles F11 and F12.
  std::string insert = Lines({"  0",        "INSERT",  "  5",    "F10",    "100",
                              "AcDbEntity", "  8",     "0",      "100",    "AcDbBlockReference",
                              "  2",        "TABLEBK", " 10",    "0.0",    " 20",
                              "0.0",        " 30",     "0.0",    "1001",   "Tabulo",
                              "1070",       "1",       "  0",    "ATTRIB", "  5",
                              "F11",        "  0",     "SEQEND", "  5",    "F12"});
  std::string text(DrawingTemplate());
  // Goes at the end of the section just before ENTITIES, where FindBlock later finds TABLEBK.
  text = Insert(text, "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n", block);
  // Goes at the end of the section just before OBJECTS, after the template's own entities.
  return Insert(text, "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n", insert);
}

// What a reader made of a file: its error, or the drawing.
struct Outcome {
  // Empty when the read succeeded.
  std::string error;
  std::shared_ptr<Drawing> drawing;
};

// Turns a DxfError into its message and a null drawing. Other exceptions pass through and fail the
// test as errors.
template <class Reader>
Outcome Read(Reader reader, const std::filesystem::path& file) {
  try {
    return {"", reader(file)};
  } catch (const DxfError& error) {
    return {error.what(), nullptr};
  }
}

// Two null records count as equal. Otherwise tags, followers in order and the source line must all
// match, and the line is printed to locate a mismatch.
void ExpectSameRecord(const RecordPtr& full, const RecordPtr& inspected) {
  ASSERT_EQ(full == nullptr, inspected == nullptr);
  if (!full) return;
  EXPECT_EQ(full->tags, inspected->tags) << "record at line " << full->line;
  ASSERT_EQ(full->followers.size(), inspected->followers.size()) << "record at line " << full->line;
  for (std::size_t i = 0; i < full->followers.size(); ++i)
    EXPECT_EQ(full->followers[i], inspected->followers[i]) << "record at line " << full->line;
  EXPECT_EQ(full->line, inspected->line);
}

void ExpectSameRecords(const std::vector<RecordPtr>& full,
                       const std::vector<RecordPtr>& inspected) {
  // Same count, compared pairwise in order.
  ASSERT_EQ(full.size(), inspected.size());
  for (std::size_t i = 0; i < full.size(); ++i) ExpectSameRecord(full[i], inspected[i]);
}

// All the full reader keeps but the records of sections other than the tables,
// blocks and entities, which the inspecting reader drops.
void ExpectSameDrawing(Drawing& full, Drawing& inspected) {
  EXPECT_EQ(full.leading, inspected.leading);
  EXPECT_EQ(full.lineEnd, inspected.lineEnd);
  ASSERT_EQ(full.sections.size(), inspected.sections.size());
  for (std::size_t i = 0; i < full.sections.size(); ++i) {
    EXPECT_EQ(full.sections[i].name, inspected.sections[i].name);
    EXPECT_EQ(full.sections[i].head, inspected.sections[i].head);
    // The inspecting reader keeps each section's name and head but none of its records.
    EXPECT_TRUE(inspected.sections[i].records.empty());
  }
  ASSERT_EQ(full.tables.size(), inspected.tables.size());
  for (std::size_t i = 0; i < full.tables.size(); ++i) {
    ExpectSameRecord(full.tables[i].head, inspected.tables[i].head);
    ExpectSameRecords(full.tables[i].entries, inspected.tables[i].entries);
    ExpectSameRecord(full.tables[i].end, inspected.tables[i].end);
  }
  ASSERT_EQ(full.blocks.size(), inspected.blocks.size());
  for (std::size_t i = 0; i < full.blocks.size(); ++i) {
    const Block& a = *full.blocks[i];
    const Block& b = *inspected.blocks[i];
    ExpectSameRecord(a.begin, b.begin);
    ExpectSameRecord(a.end, b.end);
    ExpectSameRecord(a.record, b.record);
    // The inspecting block holds no entities in memory. EntityCount and Entity(k) must still match
    // the full reader, so they read the entities from the file when asked.
    EXPECT_TRUE(b.entities.empty());
    ASSERT_EQ(a.EntityCount(), b.EntityCount());
    for (std::size_t k = 0; k < a.EntityCount(); ++k) ExpectSameRecord(a.Entity(k), b.Entity(k));
  }
  ExpectSameRecords(full.entities, inspected.entities);
  // Both the entity list and what ModelSpace() returns are compared.
  ExpectSameRecords(full.ModelSpace(), inspected.ModelSpace());
}

// Both readers on one file: the same error, or the same drawing.
void ExpectSameOutcome(const std::filesystem::path& file) {
  // Generic lambdas adapt each reader to the callable that Read expects.
  Outcome full = Read([](const auto& f) { return ReadDxf(f); }, file);
  Outcome inspected = Read([](const auto& f) { return ReadDxfToInspect(f); }, file);
  // Whole messages are compared, so both readers must find the same first fault, word for word.
  // Both are empty when both reads succeed.
  ASSERT_EQ(full.error, inspected.error);
  // If the full read succeeded its error is empty, so the assert above has proven the inspected
  // read succeeded too and its drawing is not null.
  if (full.drawing) ExpectSameDrawing(*full.drawing, *inspected.drawing);
}

// Keeps empty pieces. Because pos may equal the size, text ending in '\n' yields a trailing empty
// string: "a\nb\n" gives {"a", "b", ""}.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// Puts '\n' between lines but not after the last, undoing SplitLines exactly: {"a", "b", ""} gives
// back "a\nb\n". The default skip of SIZE_MAX drops no line.
std::string JoinLines(const std::vector<std::string>& lines, std::size_t skip = SIZE_MAX) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (i != skip) text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
  return text;
}

TEST(InspectReaderTest, KeepsWhatTheFullReaderKeepsOfAWholeDrawing) {
  TempFolder folder;
  const std::string rich = RichDrawing();
  std::string crlf;
  // Each LF becomes CRLF.
  for (char ch : rich) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  std::string utf8 = rich;
  // For AC1032 the file must be UTF-8, so the 0xE9 byte is swapped for its two-byte UTF-8 form.
  utf8.replace(utf8.find("AC1015"), 6, "AC1032");
  utf8.replace(utf8.find("Caf\xE9"), 4, "Caf\xC3\xA9");
  // The plain template runs last, so the file read below is the template.
  for (const std::string& bytes : {rich, crlf, utf8, std::string(DrawingTemplate())}) {
    WriteFileBytes(folder / "rich.dxf", bytes);
    ExpectSameOutcome(folder / "rich.dxf");
  }
  auto drawing = ReadDxfToInspect(folder / "rich.dxf");
  ASSERT_TRUE(drawing->FindBlock("*Model_Space"));
  EXPECT_TRUE(drawing->FindBlock("*Model_Space")->stored);
}

TEST(InspectReaderTest, ReadsTheEntitiesOfABlockFromTheFileWhenAskedFor) {
  TempFolder folder;
  WriteFileBytes(folder / "rich.dxf", RichDrawing());
  auto drawing = ReadDxfToInspect(folder / "rich.dxf");
  // A lowercase name finds TABLEBK, so block lookup ignores case.
  BlockPtr block = drawing->FindBlock("tablebk");
  ASSERT_TRUE(block);
  // Three entities: LINE, MTEXT and INSERT. The ATTRIB and SEQEND after the INSERT are its
  // followers, not entities, hence two followers on Entity(2).
  ASSERT_EQ(block->EntityCount(), 3u);
  EXPECT_EQ(block->Entity(1)->type(), "MTEXT");
  // FindCode gives the index of the tag with group code 1, the MTEXT's text.
  EXPECT_EQ(block->Entity(1)->tags[FindCode(block->Entity(1)->tags, 1)].value,
            "Caf\xC3\xA9 \\U+00E9");  // the code page decoded, escapes kept as ReadDxf keeps them
  EXPECT_EQ(block->Entity(2)->followers.size(), 2u);
  EXPECT_EQ(block->Entity(0)->type(), "LINE");    // again, out of order
  EXPECT_NE(block->Entity(0), block->Entity(0));  // read afresh, not held
}

TEST(InspectReaderTest, RefusesToReadEntitiesOfAFileChangedSinceItWasRead) {
  TempFolder folder;
  WriteFileBytes(folder / "rich.dxf", RichDrawing());
  auto drawing = ReadDxfToInspect(folder / "rich.dxf");
  // Overwrites the file in place with a minimal drawing after the inspecting read.
  WriteFileBytes(folder / "rich.dxf", "  0\nEOF\n");
  try {
    // Reading entities from the overwritten file must throw, not return records from the new
    // bytes.
    drawing->FindBlock("TABLEBK")->Entity(0);
    ADD_FAILURE() << "read from the changed file";
  } catch (const DxfError& error) {
    EXPECT_NE(std::string(error.what()).find("changed while it was read"), std::string::npos)
        << error.what();
  }
}

// An export replaces a drawing by renaming a new file over it: a load reading
// the old one goes on reading it.
TEST(InspectReaderTest, ReadsTheEntitiesOfAFileReplacedSinceFromTheFileItRead) {
  TempFolder folder;
  WriteFileBytes(folder / "rich.dxf", RichDrawing());
  auto drawing = ReadDxfToInspect(folder / "rich.dxf");
  // The replacing file is the bare template, which has no TABLEBK. Getting the INSERT below
  // therefore shows the entities come from the file opened at the first read.
  WriteFileBytes(folder / "new.dxf", std::string(DrawingTemplate()));
  std::filesystem::rename(folder / "new.dxf", folder / "rich.dxf");
  BlockPtr block = drawing->FindBlock("TABLEBK");
  ASSERT_EQ(block->EntityCount(), 3u);
  EXPECT_EQ(block->Entity(2)->type(), "INSERT");
}

// Damage of every kind, alone and together, so that the order in which the
// readers find faults is compared too.
TEST(InspectReaderTest, RefusesEveryDamagedFileWithTheFullReadersError) {
  TempFolder folder;
  const std::string rich = RichDrawing();
  // Same edit as Replace elsewhere: first occurrence only, with a missing fragment reported.
  auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // Cases that combine two faults check which one each reader reports first. The length-limit
  // cases check that the same limit is applied to value lines, group code lines and a last line
  // with no line end.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22)},
      {"short text", "abc"},
      {"one line", "  0"},
      {"one line and its end", "  0\n"},
      {"blank last line", rich + "\n"},
      {"no version", replaced(rich, "$ACADVER", "$ACADVEX")},
      {"unknown version", replaced(rich, "AC1015", "XX1015")},
      {"R12", replaced(rich, "AC1015", "AC1009")},
      {"no version and a bad value",
       replaced(replaced(rich, "$ACADVER", "$ACADVEX"), "F01", "G01")},
      {"bad value and a bad code later",
       replaced(replaced(rich, "F01", "G01"), " 31\n0.0\n  0\nMTEXT", "3x1\n0.0\n  0\nMTEXT")},
      {"bad handle in a block", replaced(rich, "F01", "G01")},
      {"bad number in a block", replaced(rich, "10.0", "1O.0")},
      {"bad value then block structure",
       replaced(replaced(rich, "ENDBLK\n  5\nF06", "ENDBLX\n  5\nF06"), "10.0", "x")},
      {"block structure then bad value",
       replaced(replaced(rich, "  0\nBLOCK\n  5\nF00", "  0\nENDBLK\n  5\nF00"), "-1.0", "x")},
      {"block without ENDBLK", replaced(rich, "ENDBLK\n  5\nF06", "ENDBLX\n  5\nF06")},
      {"ENDBLK without BLOCK", replaced(rich, "  0\nBLOCK\n  5\nF00", "  0\nENDBLK\n  5\nF00")},
      {"BLOCK inside block", replaced(rich, "  0\nLINE\n  5\nF01", "  0\nBLOCK\n  5\nF01")},
      {"follower first in BLOCKS",
       replaced(rich, "BLOCKS\n  0\nBLOCK", "BLOCKS\n  0\nSEQEND\n  0\nBLOCK")},
      {"table without ENDTAB", replaced(rich, "ENDTAB", "ENDTAX")},
      {"TABLE inside table", replaced(rich, "  0\nENDTAB\n  0\nTABLE", "  0\nTABLE")},
      {"missing ENDSEC",
       replaced(rich, "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS", "  0\nSECTION\n  2\nOBJECTS")},
      {"missing ENDSEC and a bad value in it",
       replaced(
           replaced(rich, "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS", "  0\nSECTION\n  2\nOBJECTS"),
           "F11", "xx")},
      {"section without name", replaced(rich, "SECTION\n  2\nOBJECTS", "SECTION\n  3\nOBJECTS")},
      {"junk between sections", replaced(rich, "ENDSEC\n  0\nSECTION\n  2\nOBJECTS",
                                         "ENDSEC\n  0\nJUNK\n  0\nSECTION\n  2\nOBJECTS")},
      {"junk before the first section", "  1\njunk\n" + rich},
      {"comment before the first section", "999\nmade by hand\n" + rich},
      {"no EOF", replaced(rich, "  0\nEOF", "")},
      {"after EOF", rich + "  0\nLINE\n"},
      {"bad code after EOF", rich + "  x\nLINE\n"},
      {"duplicate handle in a block", replaced(rich, "F05", "F01")},
      {"duplicate handle of a follower", replaced(rich, "F12", "F10")},
      {"duplicate handle across sections", replaced(rich, "F10", "F00")},
      {"duplicate handle of the header objects", replaced(rich, "F11", "C")},
      {"duplicates in an ENTITIES section replaced by a later one",
       replaced(rich, "  0\nSECTION\n  2\nENTITIES",
                "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  5\nF01\n  0\nENDSEC\n  0\nSECTION\n  "
                "2\nENTITIES")},
      {"two handles over the seed", replaced(rich, "F12", "FFFFFFFFFFFFFFFF")},
      {"no HEADER section", replaced(rich, "HEADER", "HEADEX")},
      {"invalid UTF-8",
       replaced(replaced(rich, "AC1015", "AC1032"), "TABLEBK\n 70", "TAB\xFF\n 70")},
      {"value line past the length limit",
       replaced(rich, "1000\nx\n", "1000\n" + std::string(kMaxDxfLineLength + 1, 'x') + "\n")},
      {"value line past the limit after a bad group code",
       replaced(rich, "1000\nx\n", "1O00\n" + std::string(kMaxDxfLineLength + 1, 'x') + "\n")},
      {"group code line past the length limit",
       replaced(rich, "1000\nx\n", std::string(kMaxDxfLineLength, ' ') + "1000\nx\n")},
      {"last line past the length limit, no line end",
       rich + "999\n" + std::string(kMaxDxfLineLength + 1, 'x')},
      {"first line past the length limit", std::string(kMaxDxfLineLength + 1, ' ') + "0\n" + rich},
  };
  // One file path is overwritten for every case.
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteFileBytes(folder / "damaged.dxf", bytes);
    ExpectSameOutcome(folder / "damaged.dxf");
  }
}

// A line of the length limit is read, its line end ('\r\n' too) not counted.
TEST(InspectReaderTest, ReadsLinesOfTheLengthLimitAsTheFullReaderDoes) {
  TempFolder folder;
  const std::string rich = RichDrawing();
  std::string longest = rich;
  // A value line of exactly the limit, which must be accepted.
  longest.replace(longest.find("1000\nx\n"), 7,
                  "1000\n" + std::string(kMaxDxfLineLength, 'x') + "\n");
  std::string crlf;
  for (char ch : longest) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  for (const std::string& bytes : {longest, crlf}) {
    WriteFileBytes(folder / "long.dxf", bytes);
    // The full reader accepts a line of the limit, so the comparison below also proves the
    // inspecting reader accepts it.
    EXPECT_NO_THROW(ReadDxf(folder / "long.dxf"));
    ExpectSameOutcome(folder / "long.dxf");
  }
}

// Every line of the drawing in turn removed, made no group code or value, or
// turned into a marker of the file's structure: a fault in every place.
TEST(InspectReaderTest, AgreesWithTheFullReaderOnEveryLineDamaged) {
  TempFolder folder;
  const std::vector<std::string> lines = SplitLines(RichDrawing());
  const char* markers[] = {"  0",    "ENDSEC", "SECTION", "EOF", "BLOCK", "ENDBLK",
                           "SEQEND", "TABLE",  "ENDTAB",  "999", "1001",  "F01"};
  std::size_t failures = 0;
  // HasFailure stays true for the rest of the test once anything fails, so the loop ends at most
  // five lines after the first failing one, capping the output.
  for (std::size_t i = 0; i < lines.size() && failures < 5; ++i) {
    std::vector<std::string> changed = lines;
    // i % 3 picks the damage: 0 removes the line, 1 writes "x", 2 writes a marker. i / 3 cycles
    // through the twelve markers; for example, i = 5 gives "ENDSEC".
    changed[i] = i % 3 == 1 ? "x" : markers[i / 3 % std::size(markers)];
    // For removal the undamaged lines are joined with line i skipped; the other two kinds join the
    // changed copy.
    WriteFileBytes(folder / "damaged.dxf", i % 3 == 0 ? JoinLines(lines, i) : JoinLines(changed));
    SCOPED_TRACE("line " + std::to_string(i + 1));
    ExpectSameOutcome(folder / "damaged.dxf");
    if (::testing::Test::HasFailure()) ++failures;
  }
}

// One test per corpus file, skipped in SetUp when no corpus is present.
class InspectCorpusTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { TABULO_SKIP_WITHOUT_CORPUS(); }
};

TEST_P(InspectCorpusTest, KeepsWhatTheFullReaderKeeps) {
  ExpectSameOutcome(tabulo::testing::CorpusFile(GetParam()));
}

// Instantiated over every .dxf file in the corpus, each test named by CorpusTestName.
INSTANTIATE_TEST_SUITE_P(Corpus, InspectCorpusTest,
                         ::testing::ValuesIn(tabulo::testing::CorpusFiles(".dxf")),
                         tabulo::testing::CorpusTestName);

}  // namespace
}  // namespace tabulo::drawing
