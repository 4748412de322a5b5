// The export command from the file dialog to the closed spreadsheet: what is
// started, shown and left behind on each path.
#include <gtest/gtest.h>

#include "contract/host_contract.h"
#include "export/table_data.h"
#include "export_fixture.h"

namespace tabulo::exporting::test {
namespace {

// These strings are compared verbatim with the entries the test UI records.
const std::string kExportBox = "ErrorBox: Error occured when exporting to AutoCAD.";
const std::string kAttachBox = "ErrorBox: Error occured when attaching data.";
const std::string kDialog = "OpenFileDialog: Excel files(*.xls)|*.xls";

// Reduces recorded calls to their rendered targets, so a sequence of calls can be compared as
// strings.
std::vector<std::string> Targets(const std::vector<testing::RecordedCall>& calls) {
  std::vector<std::string> out;
  for (const auto& call : calls) out.push_back(call.target());
  return out;
}

// Used with "acad" to show that no call reached the drawing host.
bool AnyCallOn(const testing::CallLog& log, std::string_view root) {
  for (const auto& call : log.calls())
    if (call.path.starts_with(root)) return true;
  return false;
}

TEST_F(ExportTest, ProgressMovesOncePerCellThenTheWindowGoes) {
  // Used range D2 alone: the grid A1:D2 has 8 cells.
  exportSheet(SheetBuilder().value(2, 4, "x").build());

  std::vector<std::string> expected{"Progress: create Exporting", "Progress: show"};
  // For cells k = 1 to 8, the position is 100k / 8 with halves rounded to even: 12.5 gives 12 and
  // 37.5 gives 38. Each position is followed by ProcessMessages.
  for (int position : {12, 25, 38, 50, 62, 75, 88, 100}) {
    expected.push_back("Progress: position " + std::to_string(position));
    expected.push_back("ProcessMessages");
  }
  expected.push_back("Progress: destroy");
  EXPECT_EQ(ui->entries(), expected);
}

TEST_F(ExportTest, ImportOpensTheChosenFileAndClosesTheInstanceWithoutPrompts) {
  importXls(SheetBuilder().value(1, 1, "x").build(), "/data/report.xls", {10, 20, 0});

  EXPECT_EQ(instancesMade, 1);
  EXPECT_EQ(openedPath, "/data/report.xls");
  auto add = log->callsTo("add");
  ASSERT_FALSE(add.empty());
  // The chosen path is passed by reference to workbooks.add.
  EXPECT_EQ(add[0].target(), "excel.workbooks.add(&\"/data/report.xls\")");
  // Unprotect receives a missing argument in place of a password.
  EXPECT_EQ(Targets(log->callsTo("Unprotect")),
            std::vector<std::string>{"excel.activesheet.Unprotect(&<missing>)"});
  // The export quits the instance itself, then ImportXls once more.
  EXPECT_EQ(excel->quitCount(), 2);
  EXPECT_FALSE(excel->displayAlerts());
  EXPECT_FALSE(excel->visible());
  std::vector<std::string> closing;
  // The alerts are switched off before each quit, once by the export and once by ImportXls.
  for (const auto& call : log->calls())
    if (call.member == "DisplayAlerts" || call.member == "quit") closing.push_back(call.target());
  EXPECT_EQ(closing, (std::vector<std::string>{"excel.DisplayAlerts", "excel.quit",
                                               "excel.DisplayAlerts", "excel.quit"}));
  EXPECT_EQ(ui->EntriesStartingWith("ErrorBox"), std::vector<std::string>{});
  EXPECT_EQ(automation::ToPoint(lastReference().get("insertionpoint").value()),
            (Point3{10, 20, 0}));
}

TEST_F(ExportTest, CancelledDialogStartsNothing) {
  // nullopt stands for a cancelled dialog: only the dialog is logged, and no instance or call is
  // made.
  importXls(SheetBuilder().value(1, 1, "x").build(), std::nullopt);
  EXPECT_EQ(instancesMade, 0);
  EXPECT_EQ(ui->entries(), std::vector<std::string>{kDialog});
  EXPECT_TRUE(log->calls().empty()) << log->dump();
}

TEST_F(ExportTest, NoDrawingHostIsReportedAfterTheFileWasChosen) {
  // Without a drawing host, the export box follows the dialog, and the spreadsheet instance is
  // still quit once with alerts off.
  noDrawingHost = true;
  importXls(SheetBuilder().value(1, 1, "x").build(), "/data/report.xls");
  EXPECT_EQ(ui->entries(), (std::vector<std::string>{kDialog, kExportBox}));
  ASSERT_EQ(instancesMade, 1);
  EXPECT_EQ(excel->quitCount(), 1);
  EXPECT_FALSE(excel->displayAlerts());
}

TEST_F(ExportTest, UnopenableWorkbookEndsQuietlyAndClosesTheInstance) {
  ui->QueueFileDialogAnswer("/data/broken.xls");
  startDrawingHost();
  // The factory registered for the spreadsheet prog id gives an application whose open throws
  // FileError, so the workbook never loads.
  auto registration = automation::RegisterFactory(contract::kSpreadsheetProgId, [this] {
    excel = std::make_shared<spreadsheet::Application>([](const std::string& path) -> Workbook {
      throw spreadsheet::FileError(path + " is not a workbook.");
    });
    return ObjectPtr(testing::RecordingObject::Wrap(excel, "excel", log));
  });
  ImportXls(0, 0, 0);
  // A workbook that cannot be opened shows no box and makes no call to the drawing host, but the
  // instance is still quit once.
  EXPECT_EQ(ui->entries(), std::vector<std::string>{kDialog});
  EXPECT_EQ(excel->quitCount(), 1);
  EXPECT_FALSE(AnyCallOn(*log, "acad")) << log->dump();
}

TEST_F(ExportTest, RefusedUnprotectEndsQuietlyWithNothingAdded) {
  // A protected sheet makes Unprotect fail; the error is kept on the recorded call, and nothing
  // reaches the drawing.
  importXls(SheetBuilder().value(1, 1, "x").protect(true).build(), "/data/locked.xls");
  ASSERT_TRUE(log->called("Unprotect"));
  EXPECT_TRUE(log->callsTo("Unprotect")[0].error.has_value());
  EXPECT_EQ(ui->entries(), std::vector<std::string>{kDialog});
  EXPECT_FALSE(AnyCallOn(*log, "acad")) << log->dump();
  EXPECT_EQ(modelSpaceCount(), 0);
  EXPECT_EQ(excel->quitCount(), 1);
}

TEST_F(ExportTest, AttachTableDataFailingShowsBothBoxesAndLeavesTheReferenceWithoutData) {
  // Every setxdata call fails with this message.
  log->failMember("setxdata", "The extended data is too large.");
  importXls(SheetBuilder().value(1, 1, "x").build(), "/data/report.xls");

  EXPECT_EQ(ui->EntriesStartingWith("ErrorBox"),
            (std::vector<std::string>{kAttachBox, kExportBox}));
  // Both boxes are shown while the progress window is still up.
  EXPECT_EQ(ui->entries().back(), "Progress: destroy");
  ASSERT_EQ(modelSpaceCount(), 1);
  // The reference stays in model space with no table data, and update is never called.
  EXPECT_TRUE(tableData(lastReference()).codes.empty());
  EXPECT_FALSE(log->called("update"));
  EXPECT_EQ(excel->quitCount(), 1);  // only ImportXls closed it
}

TEST_F(ExportTest, BlockCreationFailingIsReportedBeforeAnyProgressWindow) {
  // Only the block add fails, so the export box is the only UI entry and no progress window is
  // created.
  log->failWhen({"add", "blocks", std::nullopt, 0}, "Invalid block name.");
  exportSheet(SheetBuilder().value(1, 1, "x").build());
  EXPECT_EQ(ui->entries(), std::vector<std::string>{kExportBox});
  EXPECT_EQ(modelSpaceCount(), 0);
}

TEST_F(ExportTest, EmptyExtentEndsWithoutConnectingToTheDrawingHost) {
  // A used range whose last row is reported as 0 (a spreadsheet double).
  auto sheetObject = std::make_shared<spreadsheet::Application>(SheetBuilder().build());
  // Wraps every object that a call returns, so a "row" property at any depth, in any letter case,
  // reads 0.
  struct ZeroRows : automation::Object {
    ObjectPtr inner;
    Variant invoke(std::string_view member, automation::CallKind kind,
                   std::span<Variant> args) override {
      if (automation::LowerCase(member) == "row") return Variant(std::int32_t{0});
      Variant result = inner->invoke(member, kind, args);
      if (auto* object = result.getIf<ObjectPtr>(); object && *object) {
        auto wrapped = std::make_shared<ZeroRows>();
        wrapped->inner = *object;
        return Variant(ObjectPtr(wrapped));
      }
      return result;
    }
  };
  auto zero = std::make_shared<ZeroRows>();
  zero->inner = sheetObject;
  startDrawingHost();
  // Called directly rather than through ImportXls, so nothing quits the sheet object.
  ExportSheetToDrawing(zero, 0, 0, 0);
  EXPECT_TRUE(ui->entries().empty());
  EXPECT_FALSE(AnyCallOn(*log, "acad")) << log->dump();
  EXPECT_EQ(sheetObject->quitCount(), 0);
}

TEST_F(ExportTest, MissingSettingsGiveLayerColoursLayerFontsAndScale2_5) {
  exportSheet(SheetBuilder().value(1, 1, "x", Boxed(3)).build());
  auto insert = log->callsTo("insertblock");
  ASSERT_EQ(insert.size(), 1u);
  // Output scale 2.5 gives a factor of 0.32051282051282054 on all three axes, for the first free
  // block name.
  EXPECT_EQ(insert[0].renderedArgs,
            (std::vector<std::string>{"&[lb 0: 0.0, 0.0, 0.0]", "&\"TabuloBk001\"",
                                      "&0.32051282051282054", "&0.32051282051282054",
                                      "&0.32051282051282054", "0"}));
  EXPECT_FALSE(log->called("colorindex")) << log->dump();
  EXPECT_FALSE(log->called("color"));
  for (const std::string& entity : blockEntities())
    EXPECT_NE(entity.find("color 256"), std::string::npos) << entity;
  // The last block entity is the MText, and it carries no \f font switch.
  EXPECT_EQ(blockEntities().back().find("\\f"), std::string::npos);
}

// At output scale 7.8, each scale factor is exactly 1.0 and the insertion point is taken as given.
TEST_F(ExportTest, OutputScale7_8InsertsTheTableInPoints) {
  useSettings(true, 7.8, true);
  exportSheet(SheetBuilder().value(1, 1, "x").build(), {1, 2, 3});
  Dispatch reference = lastReference();
  EXPECT_EQ(reference.get("name").toString(), "TabuloBk001");
  EXPECT_EQ(automation::ToPoint(reference.get("insertionpoint").value()), (Point3{1, 2, 3}));
  for (const char* factor : {"xscalefactor", "yscalefactor", "zscalefactor"})
    EXPECT_EQ(reference.get(factor).toDouble(), 1.0) << factor;
  EXPECT_EQ(reference.get("rotation").toDouble(), 0.0);
}

TEST_F(ExportTest, TheSheetIsUnprotectedWithoutAPassword) {
  // An unprotected sheet passes Unprotect without a password, and the reference is added.
  importXls(SheetBuilder().value(1, 1, "x").protect(false).build(), "/data/open.xls");
  EXPECT_EQ(ui->EntriesStartingWith("ErrorBox"), std::vector<std::string>{});
  EXPECT_EQ(modelSpaceCount(), 1);
}

}  // namespace
}  // namespace tabulo::exporting::test
