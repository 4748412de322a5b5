/*
 * Tests that DXF drawings survive reading and writing. AutoCAD corpus files must come back tag for
 * tag and byte for byte, and so must drawings made by python3-ezdxf. After tables are added,
 * WithoutAdditions drops every record whose handle is at or above the old $HANDSEED, so the rest
 * of the file can still be compared tag for tag. New drawings start from the template, and the
 * tests cover deletion, a missing ENTITIES section and text outside the code page. Where ezdxf is
 * installed, CheckWithEzdxf also has a Python script check each written table.
 */
#include <gtest/gtest.h>

#include <set>

#include "drawing/drawing_template.h"
#include "drawing/dxf_error.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "drawing/text_codec.h"
#include "dxf_test_support.h"
#include "support/corpus.h"
#include "table_fixture.h"

namespace tabulo::drawing {
namespace {

using namespace testing;

// Fails with the first differing tag, which says more than two long lists.
void ExpectSameTags(const std::vector<RawTag>& written, const std::vector<RawTag>& original) {
  // Only the common prefix is compared tag by tag, so a shorter file is reported by its count only
  // if every shared tag matches.
  std::size_t n = std::min(written.size(), original.size());
  for (std::size_t i = 0; i < n; ++i)
    if (written[i] != original[i]) {
      ADD_FAILURE() << "tag " << i << " differs: written (" << written[i].first << ", '"
                    << written[i].second << "'), original (" << original[i].first << ", '"
                    << original[i].second << "')";
      // Stops at the first difference so one mismatch gives one failure, not a cascade from every
      // later shifted tag.
      return;
    }
  EXPECT_EQ(written.size(), original.size()) << "tag count differs";
}

// The written tags less every record with a handle at or above the old seed
// (what was added), with the values an addition legitimately changes (the seed,
// the tables' entry counts) blanked on both sides.
std::vector<RawTag> WithoutAdditions(std::vector<RawTag> tags, std::uint64_t oldSeed) {
  // A record here runs from one code-0 tag up to the next, so the whole record is kept or dropped
  // together.
  std::vector<RawTag> kept;
  std::size_t i = 0;
  // Set per record: true only while the current record is a TABLE head, whose code 70 holds the
  // table's entry count.
  bool tableHead = false;
  while (i < tags.size()) {
    // end ends up at the next code-0 tag or the end of the list, so the record is tags[i, end).
    std::size_t end = i + 1;
    while (end < tags.size() && tags[end].first != 0) ++end;
    bool added = false;
    for (std::size_t k = i + 1; k < end; ++k)
      if (tags[k].first == 5 || tags[k].first == 105) {
        // Handles are hex, so with an old seed of 0x2F a handle "30" is 48 and is dropped, while
        // "2E" is kept; std::stoull throws on text that is not hex, which fails the test.
        added = std::stoull(tags[k].second, nullptr, 16) >= oldSeed;
        break;
      }
    // Header variables have no code-0 tags, so the whole HEADER section is one record here, and
    // the $HANDSEED value uses code 5; without this, the grown seed would drop the entire header.
    if (tags[i].first == 0 && tags[i].second == "SECTION") added = false;
    tableHead = tags[i].first == 0 && tags[i].second == "TABLE";
    if (!added)
      for (std::size_t k = i; k < end; ++k) {
        RawTag tag = tags[k];
        // The count is blanked rather than removed so the tags after it keep their positions on
        // both sides.
        if (tableHead && tag.first == 70) tag.second.clear();
        // The tag after "9 $HANDSEED" is the seed itself, which grows whenever something is added.
        if (k > 0 && tags[k - 1] == RawTag{9, "$HANDSEED"}) tag.second.clear();
        kept.push_back(tag);
      }
    i = end;
  }
  return kept;
}

std::uint64_t SeedOf(const Drawing& drawing) {
  // Reads the seed from the header; the test fails with an exception if the drawing has no
  // $HANDSEED or it does not parse.
  return ParseHandle(*drawing.HeaderValue("$HANDSEED")).value();
}

void CheckWithEzdxf(const std::filesystem::path& dxf, const std::vector<BuiltTable>& tables,
                    const TempFolder& folder) {
  // Without ezdxf this check is skipped quietly, so the DXF-level assertions still decide the
  // test.
  if (!HaveEzdxf()) return;
  std::filesystem::path expected = folder / "expected.json";
  // The script reads the written drawing and this JSON of the expected tables; any exit status
  // other than 0 is a failure, and its output is shown.
  WriteFileBytes(expected, TablesJson(tables));
  CommandResult result = RunDrawingScript("check_table.py", {dxf.string(), expected.string()});
  EXPECT_EQ(result.status, 0) << dxf << ":\n" << result.output;
}

// The corpus drawings, written by AutoCAD R2000 to R2018.
class CorpusTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Skips every corpus case when the corpus is not present.
  void SetUp() override { TABULO_SKIP_WITHOUT_CORPUS(); }
  std::filesystem::path File() const { return tabulo::testing::CorpusFile(GetParam()); }
};

TEST_P(CorpusTest, ReadsAndWritesBackTagForTag) {
  TempFolder folder;
  std::shared_ptr<Drawing> drawing = ReadDxf(File());
  std::filesystem::path out = folder / "out.dxf";
  WriteDxf(*drawing, out);
  // Tags come first because a tag mismatch names its position; RawTags drops a trailing '\r', so a
  // line-end difference only shows in the byte comparison below.
  ExpectSameTags(RawTags(out), RawTags(File()));
  EXPECT_TRUE(ReadFileBytes(out) == ReadFileBytes(File())) << "the bytes differ, the tags do not";
}

TEST_P(CorpusTest, AcceptsANewTableAndKeepsEverythingElse) {
  TempFolder folder;
  std::shared_ptr<Drawing> drawing = ReadDxf(File());
  // Taken before anything is added, so every record written later has a handle at or above this
  // value.
  std::uint64_t seed = SeedOf(*drawing);
  auto app = MakeApplication(drawing);
  // The column text includes "€", which is outside ASCII and must survive encoding along with the
  // other additions.
  std::vector<BuiltTable> tables = {AddTable(app, {"Item", "Qty", "Prix unitaire €"}),
                                    AddTable(app, {"second"}, -50, -50, true)};
  std::filesystem::path out = folder / "out.dxf";
  WriteDxf(*drawing, out);

  // The seed is read back from the written file and must have grown past the handles the additions
  // used.
  EXPECT_GT(SeedOf(*ReadDxf(out)), seed);
  // The same filter runs on the original, so the blanked counts and seed line up on both sides.
  ExpectSameTags(WithoutAdditions(RawTags(out), seed), WithoutAdditions(RawTags(File()), seed));
  CheckWithEzdxf(out, tables, folder);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest,
                         ::testing::ValuesIn(tabulo::testing::CorpusFiles(".dxf")),
                         tabulo::testing::CorpusTestName);

class EzdxfDrawingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EzdxfDrawingTest, SurvivesReadAndWriteWithATableAdded) {
  if (!HaveEzdxf()) GTEST_SKIP() << "/usr/bin/python3 with ezdxf is not available";
  TempFolder folder;
  std::filesystem::path original = folder / "user.dxf";
  // The script writes a fresh drawing of the version given as the test parameter.
  CommandResult made = RunDrawingScript("make_ezdxf_drawing.py", {original.string(), GetParam()});
  ASSERT_EQ(made.status, 0) << made.output;

  std::shared_ptr<Drawing> drawing = ReadDxf(original);
  std::filesystem::path unchanged = folder / "unchanged.dxf";
  WriteDxf(*drawing, unchanged);
  // An unchanged write must already match tag for tag, before any table is added.
  ExpectSameTags(RawTags(unchanged), RawTags(original));

  std::uint64_t seed = SeedOf(*drawing);
  auto app = MakeApplication(drawing);
  std::vector<BuiltTable> tables = {AddTable(app, {"A", "Größe", "中文"})};
  std::filesystem::path out = folder / "out.dxf";
  WriteDxf(*drawing, out);
  // Compares only what was there before the table, as in the corpus test.
  ExpectSameTags(WithoutAdditions(RawTags(out), seed), WithoutAdditions(RawTags(original), seed));
  CheckWithEzdxf(out, tables, folder);
}

INSTANTIATE_TEST_SUITE_P(Versions, EzdxfDrawingTest, ::testing::Values("R2000", "R2018"));

TEST(NewDrawingTest, StartsFromTheTemplateAndHoldsATable) {
  TempFolder folder;
  auto app = MakeApplication();
  std::vector<BuiltTable> tables = {AddTable(app, {"one", "two"})};
  std::filesystem::path out = folder / "new.dxf";
  WriteDxf(app->document()->drawing(), out);
  std::shared_ptr<Drawing> back = ReadDxf(out);
  // AC1015 is the R2000 version string, so a drawing made from nothing is written as R2000.
  EXPECT_EQ(back->Version(), "AC1015");
  EXPECT_TRUE(back->FindBlock(tables[0].blockName));
  CheckWithEzdxf(out, tables, folder);
}

TEST(NewDrawingTest, DeletedBlockLeavesNoTraceInTheFile) {
  TempFolder folder;
  auto app = MakeApplication();
  std::vector<BuiltTable> kept = {AddTable(app, {"kept"})};
  automation::Dispatch blocks = automation::Dispatch(app).get("activedocument").get("blocks");
  automation::Variant origin(automation::MakePoint(0, 0, 0)), name("TabuloBk002");
  // Adds a second block holding one line, whose handle is kept so the file can be searched for it
  // after the block is deleted.
  automation::Dispatch unused = blocks.call("add", origin, automation::Variant::RefTo(name));
  automation::Variant a(automation::MakePoint(0, 0, 0)), b(automation::MakePoint(1, 1, 0));
  std::string lineHandle =
      unused.call("addline", automation::Variant::RefTo(a), automation::Variant::RefTo(b))
          .get("Handle")
          .toString();
  blocks.call("item", "TabuloBk002").call("delete");

  std::filesystem::path out = folder / "deleted.dxf";
  WriteDxf(app->document()->drawing(), out);
  for (const RawTag& tag : RawTags(out)) {
    EXPECT_NE(tag.second, "TabuloBk002");
    // Only handle tags are checked for the deleted line's handle, so other values that happen to
    // have the same text do not count.
    if (tag.first == 5) {
      EXPECT_NE(tag.second, lineHandle);
    }
  }
  CheckWithEzdxf(out, kept, folder);
}

TEST(NewDrawingTest, SectionMissingFromTheFileIsAddedWhenSomethingGoesInIt) {
  TempFolder folder;
  std::string text(DrawingTemplate());
  std::string entities = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n";
  // Cuts the empty ENTITIES section out of the template, so the test depends on that exact text
  // being in the template.
  text.erase(text.find(entities), entities.size());
  std::shared_ptr<Drawing> drawing = ParseDxf(text, "no-entities.dxf");
  auto app = MakeApplication(drawing);
  std::vector<BuiltTable> tables = {AddTable(app, {"x"})};
  std::filesystem::path out = folder / "out.dxf";
  WriteDxf(*drawing, out);
  // The table puts exactly one entity in model space, so the writer must have recreated the
  // ENTITIES section to hold it.
  EXPECT_EQ(ReadDxf(out)->ModelSpace().size(), 1u);
  CheckWithEzdxf(out, tables, folder);
}

// Texts outside the code page: R2000 writes them as \U+XXXX, R2018 as UTF-8;
// both read back to the same text. The drawings: a new one, the new-drawing
// template saved as R2018, and AutoCAD's R2018 drawing from the corpus.
std::shared_ptr<Drawing> TextDrawing(const std::string& name) {
  if (name == "R2000") return Drawing::New();
  if (name == "R2018") {
    std::string text(DrawingTemplate());
    const std::string version = "$ACADVER\n  1\nAC1015\n";
    // Changes only the version line, from R2000's AC1015 to R2018's AC1032, so the two template
    // drawings differ in version alone.
    text.replace(text.find(version), version.size(), "$ACADVER\n  1\nAC1032\n");
    return ParseDxf(text, "r2018.dxf");
  }
  // Any other name, in practice "AutoCAD_R2018", reads the corpus drawing.
  return ReadDxf(tabulo::testing::CorpusFile("acadsharp_xdata_R2018_AC1032.dxf"));
}

class NonAsciiTest : public ::testing::TestWithParam<std::string> {};

TEST_P(NonAsciiTest, TextsSurviveARoundTrip) {
  // Only the corpus case needs the corpus files; the other two build their drawings from the
  // template.
  if (GetParam() == "AutoCAD_R2018") TABULO_SKIP_WITHOUT_CORPUS();
  TempFolder folder;
  std::shared_ptr<Drawing> drawing = TextDrawing(GetParam());
  // The emoji lies outside the 16-bit range, and "\\P" is kept as literal text, so both test the
  // encoding and no MText layout.
  const std::vector<std::string> texts = {"Café crème", "Ωμέγα", "中文表格", "emoji 😀 ok",
                                          "caret ^ and \\PSum"};
  auto app = MakeApplication(drawing);
  std::vector<BuiltTable> tables = {AddTable(app, texts)};
  std::filesystem::path out = folder / "text.dxf";
  WriteDxf(*drawing, out);

  std::string bytes = ReadFileBytes(out);
  // Version strings all have the same length, so comparing them as strings orders them; drawings
  // before AC1021 get escapes, later ones raw UTF-8.
  if (drawing->Version() < "AC1021") {
    EXPECT_NE(bytes.find("\\U+4E2D"), std::string::npos);
    // The emoji is written as two \U+ escapes, one for each UTF-16 surrogate.
    EXPECT_NE(bytes.find("\\U+D83D\\U+DE00"), std::string::npos);
  } else {
    EXPECT_NE(bytes.find("中文表格"), std::string::npos);
  }

  // Reads the file back through the automation layer, as the engine sees it, instead of through
  // the raw tags.
  auto back = MakeApplication(ReadDxf(out));
  automation::Dispatch block = automation::Dispatch(back)
                                   .get("activedocument")
                                   .get("blocks")
                                   .call("item", tables[0].blockName);
  std::vector<std::string> found;
  // Keeps only MText entities in block order; any other entities in the table block are skipped,
  // so found lines up with texts.
  for (std::int32_t i = 0; i < block.get("count").toInt32(); ++i)
    if (block.call("item", i).get("objectname").toString() == "AcDbMText")
      found.push_back(block.call("item", i).get("textstring").toString());
  EXPECT_EQ(found, texts);
  CheckWithEzdxf(out, tables, folder);
}

INSTANTIATE_TEST_SUITE_P(Drawings, NonAsciiTest,
                         ::testing::Values("R2000", "R2018", "AutoCAD_R2018"),
                         [](const auto& info) { return info.param; });

// The writer copies plain values a word at a time: a line break or a byte that
// needs encoding is caught wherever it sits in a value of any length.
TEST(WriterTest, ValuesNeedingCareAreCaughtAtEveryPlaceAndLength) {
  std::shared_ptr<Drawing> drawing = Drawing::New();
  // Set so that the expected text below can use '\n' alone.
  drawing->lineEnd = "\n";
  // A line feed, a carriage return and a two-byte UTF-8 sequence: the first two become caret
  // escapes, the third needs the code page.
  const std::string special[] = {"\n", "\r", "\xC3\xA9"};
  std::vector<std::string> values;
  // For each length from 0 to 20, one plain value plus one for each special at each position: 21 +
  // 3 × 210 = 651 values in all.
  for (std::size_t size = 0; size <= 20; ++size) {
    values.push_back(std::string(size, 'x'));
    for (const std::string& bad : special)
      for (std::size_t at = 0; at < size; ++at)
        values.push_back(std::string(at, 'x') + bad + std::string(size - at - 1, 'y'));
  }
  auto record = std::make_shared<Record>();
  record->tags.push_back({0, "POINT"});
  for (const std::string& value : values) record->tags.push_back({1, value});
  drawing->entities.push_back(record);

  std::string expected = "  0\nPOINT\n";
  auto page = drawing->HeaderValue("$DWGCODEPAGE");
  // Uses the same codec choice as the drawing's version and code page, falling back to ANSI_1252
  // when the header has none.
  const TextCodec codec = TextCodec::For(drawing->Version(), page ? *page : "ANSI_1252");
  for (std::string value : values) {
    // Mirrors the writer's escapes, for example "x\ny" becomes "x^Jy" and "\r" becomes "^M",
    // before encoding.
    for (std::size_t at; (at = value.find_first_of("\r\n")) != std::string::npos;)
      value.replace(at, 1, value[at] == '\n' ? "^J" : "^M");
    expected += "  1\n" + codec.Encode(value) + "\n";
  }
  const std::string text = SerializeDxf(*drawing);
  // Searched rather than compared, since the serialized text also holds the rest of the new
  // drawing.
  EXPECT_NE(text.find(expected), std::string::npos);
}

}  // namespace
}  // namespace tabulo::drawing
