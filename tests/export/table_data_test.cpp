// The table data record on the table reference.
#include "export/table_data.h"

#include "export/table_block.h"

#include <gtest/gtest.h>

#include "automation/error.h"

#include "export_fixture.h"
#include "load/fill_sheet.h"

namespace tabulo::exporting::test {
namespace {

using Codes = std::vector<std::int32_t>;

// The two arrays exactly as they were handed to setxdata.
struct Written {
  automation::Array codes, values;
};

class TableDataTest : public ExportTest {
 protected:
  // Exactly one setxdata call is expected. Both arguments must be passed by reference, shown by
  // the leading "&". With no call it returns empty arrays so the test can go on reporting.
  Written written() const {
    auto calls = log->callsTo("setxdata");
    EXPECT_EQ(calls.size(), 1u);
    if (calls.empty()) return {};
    EXPECT_EQ(calls[0].renderedArgs.at(0).substr(0, 1), "&");
    EXPECT_EQ(calls[0].renderedArgs.at(1).substr(0, 1), "&");
    return {calls[0].args.at(0).toArray(), calls[0].args.at(1).toArray()};
  }
  // Converts pixels with the same PixelsToColumnWidth call for every expectation, so tests compare
  // like with like.
  static double ColumnWidthOf(std::int32_t pixels) {
    return spreadsheet::PixelsToColumnWidth(pixels, 7);
  }
};

// Tracing the 11 items: the name, the 2 rows and 2 columns, the heights 15 and 30, and the widths
// of 64 and 100 pixels. Then come their points, 48 and 75 (100 px × 0.75), one 1000 entry for the
// merged area, and finally the first column's width per point.
TEST_F(TableDataTest, LayoutForA1B2WithA1B1Merged) {
  exportSheet(SheetBuilder()
                  .value(1, 1, "head")
                  .value(2, 2, 1.0)
                  .merge("A1:B1")
                  .rowHeight(1, 15)
                  .rowHeight(2, 30)
                  .columnPixels(2, 100)
                  .build());
  Written data = written();
  // The codes array is typed Int16, and both arrays start at index 0.
  EXPECT_EQ(data.codes.elementType, automation::VarKind::Int16);
  EXPECT_EQ(data.codes.lowerBound, 0);
  EXPECT_EQ(data.values.lowerBound, 0);
  Codes codes;
  for (const Variant& code : data.codes.items) codes.push_back(code.toInt32());
  EXPECT_EQ(codes, (Codes{1001, 1070, 1070, 1040, 1040, 1040, 1040, 1040, 1040, 1000, 1040}));
  const auto& v = data.values.items;
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v[0].toString(), "Tabulo");
  // The counts are stored as Int32 values even though their code is 1070.
  EXPECT_EQ(v[1].kind(), automation::VarKind::Int32);
  EXPECT_EQ(v[1].toInt32(), 2);
  EXPECT_EQ(v[2].toInt32(), 2);
  EXPECT_EQ(v[3].toDouble(), 15);
  EXPECT_EQ(v[4].toDouble(), 30);
  EXPECT_EQ(v[5].toDouble(), ColumnWidthOf(64));
  EXPECT_EQ(v[6].toDouble(), ColumnWidthOf(100));
  EXPECT_EQ(v[7].toDouble(), 48);
  EXPECT_EQ(v[8].toDouble(), 75);
  EXPECT_EQ(v[9].toString(), "$A$1:$B$1");
  EXPECT_EQ(v[10].toDouble(), ColumnWidthOf(64) / 48);

  // The drawing keeps what was written, under "Tabulo".
  XData stored = tableData(lastReference());
  // Reading the record back through GetTableData gives the same codes that setxdata received.
  EXPECT_EQ(stored.codes, codes);
}

// The used range starts at C5, yet the record covers rows 1 to 6 and columns 1 to 4. That makes 4
// fixed items plus 6 heights plus 8 column entries, so items 3 to 8 are heights and items 13 to 16
// are column points.
TEST_F(TableDataTest, TheWholeWalkedGridIsRecordedWhenTheUsedRangeStartsLater) {
  exportSheet(SheetBuilder().value(5, 3, "c5").value(6, 4, "d6").rowHeight(6, 20).build());
  Written data = written();
  // nRows = 6, nCols = 4: n = 4 + 6 + 8.
  ASSERT_EQ(data.values.items.size(), 18u);
  EXPECT_EQ(data.values.items[1].toInt32(), 6);
  EXPECT_EQ(data.values.items[2].toInt32(), 4);
  EXPECT_EQ(data.values.items[8].toDouble(), 20);   // row 6
  EXPECT_EQ(data.values.items[16].toDouble(), 48);  // width of column 4

  // A load finds every text in its own cell.
  auto objectId = static_cast<std::uint32_t>(lastReference().get("ObjectID").toInt32());
  auto target = std::make_shared<spreadsheet::Application>(SheetBuilder().build());
  load::FillSheet(target, objectId);
  EXPECT_EQ(ui->EntriesStartingWith("ErrorBox"), std::vector<std::string>{});
  Dispatch sheet = Dispatch(ObjectPtr(target)).get("activesheet");
  EXPECT_EQ(sheet.get("cells").call("item", 5, 3).get("text").toString(), "c5");
  EXPECT_EQ(sheet.get("cells").call("item", 6, 4).get("text").toString(), "d6");
  EXPECT_EQ(sheet.get("rows", 6).get("rowheight").toDouble(), 20);
}

TEST_F(TableDataTest, NoMergedAreasNoStrings) {
  exportSheet(SheetBuilder().value(3, 2, "x").build());
  Written data = written();
  // With 3 rows and 2 columns there are 4 fixed items, 3 heights and 2 × 2 column entries; with no
  // merged area, no 1000 code appears.
  ASSERT_EQ(data.codes.items.size(), 4u + 3 + 2 * 2);
  for (const Variant& code : data.codes.items) EXPECT_NE(code.toInt32(), 1000);
}

// The call numbers order the log, so each "Tabulo" registration, passed by value, must come before
// its own export's setxdata and after the previous one's.
TEST_F(TableDataTest, ApplicationIsRegisteredOnEveryExportBeforeTheDataIsWritten) {
  exportSheet(SheetBuilder().value(1, 1, "x").build());
  exportSheet(SheetBuilder().value(1, 1, "x").build());
  std::vector<std::size_t> registered, written;
  for (const auto& call : log->calls()) {
    if (call.member == "Add" && call.path.ends_with(".Document.RegisteredApplications")) {
      EXPECT_EQ(call.renderedArgs, std::vector<std::string>{"\"Tabulo\""});  // by value
      registered.push_back(call.number);
    }
    if (call.member == "setxdata") written.push_back(call.number);
  }
  ASSERT_EQ(registered.size(), 2u) << log->dump();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_LT(registered[0], written[0]);
  EXPECT_LT(written[0], registered[1]);
  EXPECT_LT(registered[1], written[1]);
}

// The block and reference are made by hand so AttachTableData can be called directly. A failing
// ColumnWidth then makes it return false, show only the kAttachError box, and leave the reference
// without a record.
TEST_F(TableDataTest, FailingReadShowsTheBoxAndWritesNothing) {
  startDrawingHost();
  auto app = std::make_shared<spreadsheet::Application>(SheetBuilder().value(2, 2, "x").build());
  Dispatch sheet =
      Dispatch(ObjectPtr(testing::RecordingObject::Wrap(app, "excel", log))).get("activesheet");
  Dispatch modelSpace = document().get("modelspace");
  Variant name("TabuloBk001");
  std::vector<Variant> args{Variant(automation::MakePoint(0, 0, 0)), Variant::RefTo(name)};
  document().get("blocks").invoke("add", args);
  Dispatch reference = InsertTableReference(modelSpace, {0, 0, 0}, "TabuloBk001", 1.0);

  log->failMember("ColumnWidth", "Unable to get the column width.");
  EXPECT_FALSE(AttachTableData(sheet, reference, {}));
  EXPECT_EQ(ui->entries(), std::vector<std::string>{"ErrorBox: " + std::string(kAttachError)});
  EXPECT_TRUE(tableData(reference).codes.empty());
}

// A zero-pixel first column gives a width-per-point ratio of 0.0 with no error box, and the record
// is still written.
TEST_F(TableDataTest, HiddenFirstColumnRecordsARatioOfZeroAndStillExports) {
  exportSheet(SheetBuilder().value(1, 2, "x").columnPixels(1, 0).build());
  EXPECT_TRUE(ui->EntriesStartingWith("ErrorBox").empty());
  XData stored = tableData(lastReference());
  ASSERT_FALSE(stored.values.empty());
  EXPECT_EQ(stored.values.back().toDouble(), 0.0);
}

// A record read back from a drawing file is whatever the file holds: its counts
// are checked against the items present and a sheet's size before anything is
// reserved for them, and each refusal is the error the load reports as its failure.
TEST(TableDataRecordTest, CountsTheRecordCannotHoldAreRefused) {
  using contract::TableData;
  // Builds an Empty-typed array starting at index 0, shaped like a record read from a file.
  auto record = [](std::vector<Variant> items) {
    return automation::Array{automation::VarKind::Empty, 0, std::move(items)};
  };
  const Variant tabulo("Tabulo");
  auto count = [](std::int32_t n) { return Variant(n); };
  const struct {
    const char* name;
    automation::Array values;
    const char* reason;
  } cases[] = {
      {"another application", record({Variant("Other"), count(0), count(0)}), "carries no"},
      {"no column count", record({tabulo, count(1)}), "Subscript out of range"},
      {"negative rows", record({tabulo, count(-1), count(0)}), "negative"},
      {"2^31 - 1 rows", record({tabulo, count(2147483647), count(1), Variant(15.0)}),
       "it counts 2147483647 rows and 1 columns; a sheet has at most 1048576 rows"},
      {"a column past a sheet", record({tabulo, count(0), count(16385)}), "at most"},
      {"a sheet's worth, no sizes", record({tabulo, count(1048576), count(16384)}),
       "1048576 rows and 16384 columns need 1081344 sizes, but only 0 items follow"},
      {"one size short",
       record({tabulo, count(2), count(1), Variant(15.0), Variant(15.0), Variant(8.43)}),
       "need 4 sizes, but only 3 items follow"},
      {"a size that is no number", record({tabulo, count(1), count(0), Variant("tall")}), ""},
  };
  // Each case must throw automation::Error with `reason` inside its message. The empty reason of
  // the last case matches any message. A full sheet needs 1048576 + 2 × 16384 = 1081344 sizes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      TableData::FromXData(c.values);
      ADD_FAILURE() << "read without error";
    } catch (const automation::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  // Exactly as many sizes as counted, no merged area and no ratio, still reads.
  const TableData data = TableData::FromXData(
      record({tabulo, count(1), count(1), Variant(15.0), Variant(8.43), Variant(48.0)}));
  // One row and one column need three sizes: the height 15, the width 8.43 and 48 points. The
  // merged areas and the ratio may be absent.
  EXPECT_EQ(data.rowHeights, std::vector<double>{15.0});
  EXPECT_EQ(data.columnPoints, std::vector<double>{48.0});
  EXPECT_TRUE(data.mergedAreas.empty());
  EXPECT_TRUE(data.widthRatio.isEmpty());
}

}  // namespace
}  // namespace tabulo::exporting::test
