// The Linux half of the Wine tests: the same export and load in-process on the
// stand-ins, compared with (or, with TABULO_UPDATE_GOLDEN=1, written to) the
// golden files that the Wine run of Gridmere.dll is compared with.
#include <gtest/gtest.h>

#include "automation/activation.h"
#include "automation/dispatch.h"
#include "drawing/application.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "export/import_xls.h"
#include "golden.h"
#include "host/settings_store.h"
#include "load/fill_sheet.h"
#include "platform/registry_memory.h"
#include "platform/ui_recording.h"
#include "sample_sheet.h"

namespace tabulo::windows_test {
namespace {

using automation::Dispatch;
using automation::ObjectPtr;

// Each test runs with the in-memory registry and recording UI held by the members below. The
// constructor body runs after the members are built, so the export settings are written once the
// scoped registry exists. They use the same constants that WriteSettings puts in the Wine run's
// registry.
class GoldenTest : public ::testing::Test {
 protected:
  GoldenTest() { host::WriteExportSettings({kColorByLayer, kOutputScale, kFontByLayer}); }

  // Compares with the golden file, or writes it.
  void Check(const std::string& name, const std::vector<std::string>& items,
             const std::string& text, const std::vector<std::string>& golden,
             const std::string& what) {
    // In update mode the new text becomes the golden file and nothing is compared.
    if (UpdatingGolden()) {
      WriteGolden(name, text);
      return;
    }
    // Each mismatch is its own non-fatal failure, so one run reports up to five differing items.
    for (const std::string& mismatch : Mismatches(golden, items, what)) ADD_FAILURE() << mismatch;
  }

  platform::ScopedRegistry registry{std::make_shared<platform::MemoryRegistry>()};
  // Declared before scopedUi, which is initialized from it; members are built in declaration
  // order.
  std::shared_ptr<platform::RecordingUi> ui = std::make_shared<platform::RecordingUi>();
  platform::ScopedUi scopedUi{ui};
};

TEST_F(GoldenTest, ExportOfTheSampleSheet) {
  auto acad = drawing::MakeApplication();
  auto running = automation::RegisterActiveObject("AutoCAD.Application", acad);
  auto factory = automation::RegisterFactory("Excel.Application",
                                             [] { return ObjectPtr(SampleSpreadsheet()); });
  // The answer ends with kSampleFileName, the only name the sample spreadsheet's reader opens.
  ui->QueueFileDialogAnswer(std::string("C:\\tables\\") + kSampleFileName);

  exporting::ImportXls(kInsertX, kInsertY, kInsertZ);

  EXPECT_TRUE(ui->EntriesStartingWith("ErrorBox").empty());
  const std::string dxf = drawing::SerializeDxf(acad->document()->drawing());
  // In update mode the golden file is not read, so a missing export.dxf cannot throw before Check
  // writes it.
  const std::string golden = UpdatingGolden() ? dxf : ReadGolden("export.dxf");
  // Compared record by record, one record per group code 0, so a failure points at the entity that
  // differs.
  Check("export.dxf", DxfRecords(dxf), dxf, DxfRecords(golden), "DXF record");
}

TEST_F(GoldenTest, LoadOfTheExportedTable) {
  // Needs export.dxf even when updating; in a full update run the export test, defined first,
  // writes it first.
  auto acad = drawing::MakeApplication(
      drawing::ParseDxf(ReadGolden("export.dxf"), GoldenPath("export.dxf")));
  auto running = automation::RegisterActiveObject("AutoCAD.Application", acad);
  Dispatch modelSpace = Dispatch(ObjectPtr(acad)).get("activedocument").get("modelspace");
  const auto id = static_cast<std::uint32_t>(
      modelSpace.call("item", modelSpace.get("count").toInt32() - 1).get("ObjectID").toInt32());
  auto target = FreshSpreadsheet();

  load::FillSheet(target, id);

  EXPECT_TRUE(ui->EntriesStartingWith("ErrorBox").empty());
  const std::vector<std::string> lines =
      DescribeSheet(Dispatch(ObjectPtr(target)).get("activesheet"));
  const std::vector<std::string> golden = UpdatingGolden() ? lines : Lines(ReadGolden("load.txt"));
  Check("load.txt", lines, JoinLines(lines), golden, "line");
}

}  // namespace
}  // namespace tabulo::windows_test
