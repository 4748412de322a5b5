// The load on the stand-in drawing host and spreadsheet: tables drawn directly in
// the drawing (as an earlier export would have left them), loaded into a sheet
// that checks every cell address as the spreadsheet does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/activation.h"
#include "automation/dispatch.h"
#include "drawing/application.h"
#include "host/progress_form.h"
#include "load/fill_sheet.h"
#include "platform/ui_recording.h"
#include "spreadsheet/objects/application.h"
#include "support/fake_drawing.h"
#include "support/recording_object.h"

namespace tabulo::load {
namespace {

using automation::Dispatch;
using automation::MakePoint;
using automation::ObjectPtr;
using automation::Variant;
using tabulo::testing::MakeTableData;
using ::testing::ElementsAre;

// Same failure text as the driver tests; compared as a whole UI entry.
constexpr const char* kLoadFailed = "ErrorBox: Error occured when loading Tabulo table.";

// Runs on the in-process drawing application and spreadsheet, so cell text, borders and merges can
// be read back after a load. The drawing host is registered when the fixture is built; tests reset
// or replace running to change it.
class FillSheetTest : public ::testing::Test {
 protected:
  // Each helper navigates again from the application object on every call.
  Dispatch Document() const { return Dispatch(ObjectPtr(acad)).get("activedocument"); }
  Dispatch Sheet() const { return Dispatch(ObjectPtr(excel)).get("activesheet"); }
  Dispatch Cell(std::int32_t r, std::int32_t c) const {
    return Sheet().get("cells").call("item", r, c);
  }

  // A table block named `name` filled by `draw`, inserted in model space with
  // `data` as its table data; returns the reference's object id.
  std::uint32_t DrawTable(const contract::TableData& data,
                          const std::function<void(Dispatch)>& draw,
                          const std::string& name = "TabuloBk001") {
    // The application name is registered before setxdata, so that the reference can carry data
    // under it.
    Document().get("RegisteredApplications").call("Add", contract::kTableDataApplication);
    Dispatch block = Document().get("blocks").call("add", MakePoint(0, 0), name);
    draw(block);
    Dispatch reference =
        Document().get("modelspace").call("insertblock", MakePoint(10, 10), name, 1.0, 1.0, 1.0, 0);
    contract::TableData::XData x = data.ToXData();
    reference.call("setxdata", std::move(x.codes), std::move(x.values));
    // The id is read as a signed 32-bit value and cast, which keeps its bit pattern.
    return static_cast<std::uint32_t>(reference.get("ObjectID").toInt32());
  }
  static void Line(const Dispatch& block, double x1, double y1, double x2, double y2) {
    block.call("addline", MakePoint(x1, y1), MakePoint(x2, y2));
  }

  std::shared_ptr<platform::RecordingUi> ui = std::make_shared<platform::RecordingUi>();
  platform::ScopedUi uiScope{ui};
  std::shared_ptr<drawing::Application> acad = drawing::MakeApplication();
  automation::Registration running =
      automation::RegisterActiveObject(contract::kDrawingProgId, acad);
  std::shared_ptr<spreadsheet::Application> excel =
      std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook());
};

// B1's text and A2's right border (10) are set before the load. The block touches only A1, giving
// it its text and a top border (8), so B1 and A2 must keep what they had. The text at (3,-12) lies
// within A1's 0..48 by 0..-15.
TEST_F(FillSheetTest, CellsTheBlockDoesNotMentionKeepTheirContent) {
  Sheet().get("cells").put("item", 1, 2, "kept");
  Cell(2, 1).get("borders").call("Item", 10).put("LineStyle", 1);
  std::uint32_t id = DrawTable(MakeTableData({15}, {8.43}, {48}, {}), [](const Dispatch& block) {
    Line(block, 0, 0, 48, 0);
    block.call("addmtext", MakePoint(3, -12), 0.0, "new");
  });
  FillSheet(excel, id);
  EXPECT_THAT(ui->EntriesStartingWith("ErrorBox"), ::testing::IsEmpty());
  EXPECT_EQ(Cell(1, 1).get("text").toString(), "new");
  EXPECT_EQ(Cell(1, 1).get("borders").call("Item", 8).get("LineStyle").toInt32(), 1);
  EXPECT_EQ(Cell(1, 2).get("text").toString(), "kept");
  EXPECT_EQ(Cell(2, 1).get("borders").call("Item", 10).get("LineStyle").toInt32(), 1);
  // The spreadsheet is shown and the progress form is gone after a successful load.
  EXPECT_TRUE(excel->visible());
  EXPECT_EQ(host::frmProgress, nullptr);
}

// A table exported before the table data covered the whole grid: the data holds
// rows 1..2 and columns 1..2 while the block draws rows 5..6 and columns 3..4.
// The first line falls beyond the last edge, the spreadsheet rejects column 0,
// and the load stops; the sizes already written stay.
TEST_F(FillSheetTest, TableDataShorterThanTheBlock) {
  std::uint32_t id =
      DrawTable(MakeTableData({15, 15}, {8.43, 8.43}, {48, 48}, {}), [](const Dispatch& block) {
        Line(block, 96, -60, 144, -60);
        block.call("addmtext", MakePoint(100, -70), 0.0, "lost");
      });
  FillSheet(excel, id);
  EXPECT_THAT(ui->EntriesStartingWith("ErrorBox"), ElementsAre(kLoadFailed));
  // The row height written before the failure is still there.
  EXPECT_EQ(Sheet().get("rows", 2).get("rowheight").toDouble(), 15.0);
  // The text inside the block is never placed.
  EXPECT_EQ(Cell(5, 3).get("text").toString(), "");
  EXPECT_TRUE(excel->visible());
  EXPECT_EQ(ui->entries().back(), "Progress: destroy");
}

// The rising line starts at x=50, which is on no column edge, so the recorded column is 0 and
// applying it fails. The merge made before that failure stays.
TEST_F(FillSheetTest, RisingDiagonalOffTheGridFailsWhenApplied) {
  std::uint32_t id = DrawTable(MakeTableData({15, 15}, {8.43, 8.43}, {48, 48}, {"$A$1:$B$1"}),
                               [](const Dispatch& block) { Line(block, 50, 0, 0, -30); });
  FillSheet(excel, id);
  EXPECT_THAT(ui->EntriesStartingWith("ErrorBox"), ElementsAre(kLoadFailed));
  EXPECT_EQ(Cell(1, 1).get("MergeArea").get("address").toString(), "$A$1:$B$1");
}

// The falling line runs from B2's top-left corner (48,-15) to C3's bottom-right corner (144,-45),
// and its border is set on the merged area. Each of the four cells reports it. A1 keeps the
// sheet's no-line value, -4142.
TEST_F(FillSheetTest, DiagonalCoversTheWholeMergedArea) {
  std::uint32_t id =
      DrawTable(MakeTableData({15, 15, 15}, {8.43, 8.43, 8.43}, {48, 48, 48}, {"$B$2:$C$3"}),
                [](const Dispatch& block) { Line(block, 48, -15, 144, -45); });
  FillSheet(excel, id);
  EXPECT_THAT(ui->EntriesStartingWith("ErrorBox"), ::testing::IsEmpty());
  Dispatch area = Cell(2, 2).get("MergeArea");
  EXPECT_EQ(area.get("address").toString(), "$B$2:$C$3");
  for (auto [r, c] : {std::pair{2, 2}, {2, 3}, {3, 2}, {3, 3}}) {
    SCOPED_TRACE(::testing::Message() << r << "," << c);
    EXPECT_EQ(Cell(r, c).get("borders").call("Item", 5).get("LineStyle").toInt32(), 1);
  }
  EXPECT_EQ(Cell(1, 1).get("borders").call("Item", 5).get("LineStyle").toInt32(), -4142);
}

// A plain line in model space has no table data, so the load fails, but the spreadsheet is still
// shown.
TEST_F(FillSheetTest, ObjectWithoutTableData) {
  Dispatch line = Document().get("modelspace").call("addline", MakePoint(0, 0), MakePoint(1, 1));
  FillSheet(excel, static_cast<std::uint32_t>(line.get("ObjectID").toInt32()));
  EXPECT_THAT(ui->entries(), ElementsAre(kLoadFailed));
  EXPECT_TRUE(excel->visible());
}

TEST_F(FillSheetTest, SpreadsheetWithoutAWorkbook) {
  std::uint32_t id = DrawTable(MakeTableData({15}, {8.43}, {48}, {}), [](const Dispatch&) {});
  auto empty = std::make_shared<spreadsheet::Application>();
  auto log = std::make_shared<tabulo::testing::CallLog>();
  // Replaces the registration with a logged wrapper, so the test can confirm that the table data
  // was read before the spreadsheet side failed.
  running = automation::RegisterActiveObject(
      "AutoCAD.Application", tabulo::testing::RecordingObject::Wrap(acad, "acad", log));
  FillSheet(empty, id);
  EXPECT_THAT(ui->entries(), ElementsAre(kLoadFailed));
  EXPECT_TRUE(log->called("getxdata")) << log->dump();  // the drawing side ran
  EXPECT_TRUE(empty->visible());
}

TEST_F(FillSheetTest, NoDrawingHost) {
  // With no registration left, the driver cannot reach a drawing host.
  running.reset();
  FillSheet(excel, 1);
  EXPECT_THAT(ui->entries(), ElementsAre(kLoadFailed));
  EXPECT_TRUE(excel->visible());
}

}  // namespace
}  // namespace tabulo::load
