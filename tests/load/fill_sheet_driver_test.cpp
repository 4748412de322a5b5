// The load driver on a reduced drawing host and a sheet that accepts every call,
// so the logs show exactly what the driver read, wrote and showed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/activation.h"
#include "host/progress_form.h"
#include "load/fill_sheet.h"
#include "load/load_state.h"
#include "platform/ui_recording.h"
#include "support/fake_drawing.h"
#include "support/fake_entities.h"

namespace tabulo::load {
namespace {

using contract::TableData;
using tabulo::testing::CallLog;
using tabulo::testing::FakeCollection;
using tabulo::testing::FakeDrawing;
using tabulo::testing::FakeLine;
using tabulo::testing::FakeModelSpaceItem;
using tabulo::testing::FakeMText;
using tabulo::testing::MakeTableData;
using tabulo::testing::RecordingObject;
using tabulo::testing::SinkObject;
using tabulo::testing::Writes;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Text of the one error box shown when a load fails after the host is reached; tests compare it as
// a whole UI entry.
constexpr const char* kLoadFailed = "ErrorBox: Error occured when loading Tabulo table.";

// A 3 × 2 table: rows 15, 20, 12.75 points; columns 48 and 64 points.
TableData SmallTable() {
  // The first list holds row heights in points, the second holds the column widths written to the
  // sheet, and the third holds column widths in points, from which the column edges are summed.
  return MakeTableData({15.0, 20.0, 12.75}, {6.43, 8.71}, {48.0, 64.0});
}

// Each test gets a fresh recording UI, installed for its lifetime by the scope, plus one call log
// shared by both sides and a fake drawing. The drawing host is registered only when a test asks
// for it, so NoDrawingHost runs with none.
class FillSheetDriverTest : public ::testing::Test {
 protected:
  // The wrapper puts every drawing call into the log under the prefix "acad". The progress test
  // calls this on each pass, and each call stores a new registration in host.
  void RegisterDrawingHost() {
    host = automation::RegisterActiveObject("AutoCAD.Application",
                                            RecordingObject::Wrap(drawing, "acad", log));
  }
  void Load(std::uint32_t objectId) {
    // The sheet side is a SinkObject that accepts every call, so each read and write the driver
    // makes shows up in the log under "excel".
    FillSheet(RecordingObject::Wrap(std::make_shared<SinkObject>(), "excel", log), objectId);
  }
  // Keeps only error boxes and drops the progress and message-pump entries.
  std::vector<std::string> Errors() const { return ui->EntriesStartingWith("ErrorBox"); }

  std::shared_ptr<platform::RecordingUi> ui = std::make_shared<platform::RecordingUi>();
  // Declared after ui because members are initialised in declaration order, so the scope installs
  // a UI that already exists.
  platform::ScopedUi uiScope{ui};
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<FakeDrawing> drawing = FakeDrawing::Make();
  // Empty until RegisterDrawingHost is called.
  automation::Registration host;
};

// Neither id matches an item. 0xFFFFFFFF must appear as 4294967295, not -1, because std::to_string
// receives an unsigned 32-bit value. The UI and the log are cleared on each pass, so the counts
// below belong to one load.
TEST_F(FillSheetDriverTest, UnknownIdsAreReportedInUnsignedDecimal) {
  drawing->AddOther(7);
  drawing->AddTable(8, "TabuloBk001", SmallTable());
  RegisterDrawingHost();
  for (std::uint32_t id : {12345u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    ui->Clear();
    log->clear();
    Load(id);
    EXPECT_THAT(ui->entries(),
                ElementsAre("ErrorBox: Can't find the Block(Id:" + std::to_string(id) + ")"));
    EXPECT_THAT(Writes(*log), ElementsAre("excel.visible = True")) << log->dump();
    // The two model-space items (ids 7 and 8) are each asked for their ObjectID once before the
    // search gives up, and count is read once.
    EXPECT_EQ(log->countOf("ObjectID"), 2u);
    EXPECT_EQ(log->countOf("count"), 1u);
  }
}

// The first table's id of -1 has the same 32-bit pattern as 0xFFFFFFFF, so it matches. Only two
// ObjectID reads happen (item 5, then that table), so the second table is never checked, and block
// TabuloBk001 is the one opened.
TEST_F(FillSheetDriverTest, SearchComparesTheBitPatternAndStopsAtTheFirstMatch) {
  drawing->AddOther(5);
  drawing->AddTable(-1, "TabuloBk001", SmallTable());
  drawing->AddTable(-1, "TabuloBk002", SmallTable());
  RegisterDrawingHost();
  Load(0xFFFFFFFFu);
  EXPECT_THAT(Errors(), IsEmpty()) << log->dump();
  EXPECT_EQ(log->countOf("ObjectID"), 2u);
  EXPECT_THAT(log->lines(), Contains("get acad.activedocument.blocks.item(\"TabuloBk001\") -> "
                                     "<acad.activedocument.blocks.item(\"TabuloBk001\")>"));
}

// Both cases reject the reference's table data before any block entity is read. The only write is
// the final visible, and a single load-failed box appears.
TEST_F(FillSheetDriverTest, FailuresBeforeTheWalkLeaveTheSheetUntouched) {
  const struct {
    const char* name;
    std::function<void(FakeDrawing&)> setUp;
  } cases[] = {
      {"no table data",
       [](FakeDrawing& d) {
         d.AddTable(1, "TabuloBk001", SmallTable());
         // Removes the table data from the inserted reference.
         static_cast<FakeModelSpaceItem&>(*d.modelSpace->items[0]).tableData.reset();
       }},
      {"first value not Tabulo",
       [](FakeDrawing& d) {
         d.AddTable(1, "TabuloBk001", SmallTable());
         // A lowercase application name is rejected, so the check tells case apart.
         static_cast<FakeModelSpaceItem&>(*d.modelSpace->items[0]).application = "tabulo";
       }},
  };
  RegisterDrawingHost();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears model space so that each case starts with exactly one reference, which has id 1.
    drawing->modelSpace->items.clear();
    c.setUp(*drawing);
    ui->Clear();
    log->clear();
    Load(1);
    EXPECT_THAT(ui->entries(), ElementsAre(kLoadFailed));
    EXPECT_THAT(Writes(*log), ElementsAre("excel.visible = True")) << log->dump();
  }
}

// With no host registered, the driver still reads the active sheet and then shows the spreadsheet.
// Nothing else touches the sheet.
TEST_F(FillSheetDriverTest, NoDrawingHost) {
  Load(1);
  EXPECT_THAT(ui->entries(), ElementsAre(kLoadFailed));
  EXPECT_THAT(log->lines(), ElementsAre("get excel.activesheet -> <excel.activesheet>",
                                        "put excel.visible = True"));
}

// Row edges are running sums: 0, 15, 15+20=35, 35+12.75=47.75. Column edges are 0, 48, 48+64=112.
// Heights are written in points, and widths are written from the second list.
TEST_F(FillSheetDriverTest, SizesWrittenAndEdgesSummed) {
  drawing->AddTable(1, "TabuloBk001", SmallTable());
  RegisterDrawingHost();
  Load(1);
  EXPECT_THAT(Writes(*log), ElementsAre("excel.activesheet.rows(1).rowheight = 15.0",
                                        "excel.activesheet.rows(2).rowheight = 20.0",
                                        "excel.activesheet.rows(3).rowheight = 12.75",
                                        "excel.activesheet.Columns(1).ColumnWidth = 6.43",
                                        "excel.activesheet.Columns(2).ColumnWidth = 8.71",
                                        "excel.visible = True"));
  EXPECT_THAT(ModuleLoadState().ColumnEdges, ElementsAre(0.0, 48.0, 112.0));
  EXPECT_THAT(ModuleLoadState().RowEdges, ElementsAre(0.0, 15.0, 35.0, 47.75));
  EXPECT_TRUE(ModuleLoadState().ColumnEdgesAscend);
  EXPECT_TRUE(ModuleLoadState().RowEdgesAscend);
}

// A width of -100 gives edges 0, 48, 48-100=-52. Since the edges no longer rise, the column flag
// is false, while the row flag stays true.
TEST_F(FillSheetDriverTest, EdgesOfANegativeWidthAreSearchedInOrder) {
  TableData data = SmallTable();
  data.columnPoints[1] = -100.0;
  drawing->AddTable(1, "TabuloBk001", data);
  RegisterDrawingHost();
  Load(1);
  EXPECT_THAT(ModuleLoadState().ColumnEdges, ElementsAre(0.0, 48.0, -52.0));
  EXPECT_FALSE(ModuleLoadState().ColumnEdgesAscend);
  EXPECT_TRUE(ModuleLoadState().RowEdgesAscend);
}

// Empty table data writes no sizes, and each edge list holds only its starting 0.
TEST_F(FillSheetDriverTest, EmptyTable) {
  drawing->AddTable(1, "TabuloBk001", TableData{});
  RegisterDrawingHost();
  Load(1);
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_THAT(Writes(*log), ElementsAre("excel.visible = True"));
  EXPECT_THAT(ModuleLoadState().ColumnEdges, ElementsAre(0.0));
  EXPECT_THAT(ModuleLoadState().RowEdges, ElementsAre(0.0));
}

// The position after entity i of n is 100*i/n rounded half to even. For 8 entities, 12.5 gives 12,
// 37.5 gives 38, 62.5 gives 62 and 87.5 gives 88. For 3 entities, 33.3 gives 33 and 66.7 gives 67.
// One ProcessMessages entry comes with each position, and the form pointer is cleared afterwards.
TEST_F(FillSheetDriverTest, ProgressBarOverTheBlocksEntities) {
  const struct {
    int entities;
    std::vector<std::string> positions;
  } cases[] = {
      {8,
       {"Progress: position 12", "Progress: position 25", "Progress: position 38",
        "Progress: position 50", "Progress: position 62", "Progress: position 75",
        "Progress: position 88", "Progress: position 100"}},
      {3, {"Progress: position 33", "Progress: position 67", "Progress: position 100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entities);
    drawing->modelSpace->items.clear();
    // AddTable returns the block's entity collection, so the test can append entities to it.
    FakeCollection& block = drawing->AddTable(1, "TabuloBk001", TableData{});
    for (int i = 0; i < c.entities; ++i)
      block.items.push_back(std::make_shared<FakeModelSpaceItem>());  // neither line nor text
    RegisterDrawingHost();
    ui->Clear();
    Load(1);
    EXPECT_EQ(ui->EntriesStartingWith("Progress: position"), c.positions);
    EXPECT_EQ(ui->EntriesStartingWith("ProcessMessages").size(), c.positions.size());
    EXPECT_EQ(host::frmProgress, nullptr);
  }
}

// The UI sequence shows the form being created and shown, then a message pump and a position for
// each of the two entities, then the form being destroyed.
TEST_F(FillSheetDriverTest, WalkOrderAndWindowLifetime) {
  FakeCollection& block = drawing->AddTable(1, "TabuloBk001", SmallTable());
  block.items.push_back(std::make_shared<FakeModelSpaceItem>());
  block.items.push_back(
      std::make_shared<FakeLine>(automation::Point3{0, 0}, automation::Point3{48, 0}));
  RegisterDrawingHost();
  Load(1);
  EXPECT_THAT(ui->entries(),
              ElementsAre("Progress: create Exporting", "Progress: show", "ProcessMessages",
                          "Progress: position 50", "ProcessMessages", "Progress: position 100",
                          "Progress: destroy"));
  // The bound is read once, `count` again for every bar position; objectname is
  // read a second time for an entity that is not a line.
  std::vector<std::string> blockCalls;
  for (const auto& call : log->calls())
    if (call.path.starts_with("acad.activedocument.blocks.item("))
      blockCalls.push_back(call.target());
  const std::string b = "acad.activedocument.blocks.item(\"TabuloBk001\")";
  // The plain item reads objectname twice and nothing else. The line reads objectname once, then
  // startpoint, endpoint and color, which is the order LineToBorder needs.
  EXPECT_THAT(blockCalls,
              ElementsAre(b + ".count", b + ".count", b + ".item(0)", b + ".item(0).objectname",
                          b + ".item(0).objectname", b + ".count", b + ".item(1)",
                          b + ".item(1).objectname", b + ".item(1).startpoint",
                          b + ".item(1).endpoint", b + ".item(1).color"));
  // The spreadsheet is shown after the walk and the diagonals.
  EXPECT_EQ(Writes(*log).back(), "excel.visible = True");
}

// Merges are applied in table-data order. The rising diagonal (border 6) is written before the
// falling one (border 5), even though the block holds them the other way round. Colour 5 becomes
// colorindex 32, and colour 1 becomes 3.
TEST_F(FillSheetDriverTest, MergesThenRisingThenFallingDiagonals) {
  TableData data = SmallTable();
  data.mergedAreas = {"$A$2:$B$3", "$A$1:$B$1"};
  FakeCollection& block = drawing->AddTable(1, "TabuloBk001", data);
  // Falling across A2:B3 first in the block, then rising across it.
  block.items.push_back(
      std::make_shared<FakeLine>(automation::Point3{0, -15}, automation::Point3{112, -47.75}, 1));
  block.items.push_back(
      std::make_shared<FakeLine>(automation::Point3{112, -15}, automation::Point3{0, -47.75}, 5));
  RegisterDrawingHost();
  Load(1);
  std::vector<std::string> writes = Writes(*log);
  // Removes the three row heights and two column widths that SmallTable produces.
  writes.erase(writes.begin(), writes.begin() + 5);  // the sizes
  EXPECT_THAT(
      writes,
      ElementsAre("excel.activesheet.range(\"$A$2:$B$3\").mergecells = True",
                  "excel.activesheet.range(\"$A$1:$B$1\").mergecells = True",
                  "excel.activesheet.cells.item(2, 2).MergeArea.borders.item(6).LineStyle = 1",
                  "excel.activesheet.cells.item(2, 2).MergeArea.borders.item(6).colorindex = 32u8",
                  "excel.activesheet.cells.item(2, 1).MergeArea.borders.item(5).LineStyle = 1",
                  "excel.activesheet.cells.item(2, 1).MergeArea.borders.item(5).colorindex = 3u8",
                  "excel.visible = True"))
      << log->dump();
}

// The first load records one falling diagonal and applies it. The second table has no lines, so
// nothing left over from the first load is written, and the list is empty afterwards.
TEST_F(FillSheetDriverTest, ASecondLoadAppliesOnlyItsOwnDiagonals) {
  FakeCollection& first = drawing->AddTable(1, "TabuloBk001", SmallTable());
  first.items.push_back(
      std::make_shared<FakeLine>(automation::Point3{0, 0}, automation::Point3{48, -15}));
  drawing->AddTable(2, "TabuloBk002", SmallTable());
  RegisterDrawingHost();
  Load(1);
  EXPECT_TRUE(log->called("MergeArea"));
  log->clear();
  Load(2);
  EXPECT_FALSE(log->called("MergeArea")) << log->dump();
  EXPECT_THAT(ModuleLoadState().DiagonalDownBorders, IsEmpty());
}

// A LineStyle write is made to fail on the first line. The load ends there: the second line's
// startpoint is never read, and no merge is made. The progress form is still destroyed as the last
// UI entry, and the spreadsheet is still shown.
TEST_F(FillSheetDriverTest, AFailingHandlerEndsTheLoad) {
  TableData data = SmallTable();
  data.mergedAreas = {"$A$1:$B$1"};
  FakeCollection& block = drawing->AddTable(1, "TabuloBk001", data);
  block.items.push_back(
      std::make_shared<FakeLine>(automation::Point3{0, 0}, automation::Point3{48, 0}));
  block.items.push_back(
      std::make_shared<FakeLine>(automation::Point3{0, 0}, automation::Point3{0, -15}));
  RegisterDrawingHost();
  log->failWhen({"LineStyle", "", automation::CallKind::Put, 1},
                "Unable to set the LineStyle property");
  Load(1);
  EXPECT_THAT(ui->entries(), Contains(kLoadFailed));
  EXPECT_EQ(ui->entries().back(), "Progress: destroy");
  EXPECT_EQ(host::frmProgress, nullptr);
  EXPECT_FALSE(log->called("mergecells"));
  EXPECT_EQ(log->countOf("startpoint"), 1u);
  EXPECT_EQ(Writes(*log).back(), "excel.visible = True");
}

// The failing visible write produces the load-failed box. On the later not-found load, visible
// still fails, but only the not-found box appears.
TEST_F(FillSheetDriverTest, ASpreadsheetThatCannotBeShown) {
  drawing->AddTable(1, "TabuloBk001", SmallTable());
  RegisterDrawingHost();
  log->failMember("visible", "The RPC server is unavailable.");
  Load(1);
  EXPECT_THAT(Errors(), ElementsAre(kLoadFailed));
  ui->Clear();
  Load(99);  // not found: the one box already told the user
  EXPECT_THAT(Errors(), ElementsAre("ErrorBox: Can't find the Block(Id:99)"));
}

}  // namespace
}  // namespace tabulo::load
