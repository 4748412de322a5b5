// The export through Gridmere.dll with each automation call of its clean run
// failing in turn, under Wine: the stand-ins are served through COM behind the
// recording double, so a failure reaches the DLL as a real DISP_E_EXCEPTION.
// After every run: the export returned (nothing crossed the DLL), the message box
// is the one the failure table gives or none, no progress window is left, the
// drawing host's references are back where they were, the spreadsheet instance
// was told to quit and released, and the next export runs clean.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "automation/dispatch.h"
#include "com_servers.h"
#include "drawing/application.h"
#include "gridmere_library.h"
#include "sample_sheet.h"
#include "spreadsheet/objects/application.h"
#include "support/recording_object.h"
#include "window_watcher.h"

namespace tabulo::windows_test {
namespace {

using automation::Dispatch;
using automation::ObjectPtr;
using testing::CallLog;
using testing::RecordingObject;

// Classes of their own, so that no other suite's registration is reached.
constexpr CLSID kDrawingClass = {
    0x6b1f7d3a, 0x2c4e, 0x4f1b, {0x9a, 0x51, 0x3e, 0x0d, 0x7c, 0x22, 0x81, 0x11}};
constexpr CLSID kSpreadsheetClass = {
    0x6b1f7d3a, 0x2c4e, 0x4f1b, {0x9a, 0x51, 0x3e, 0x0d, 0x7c, 0x22, 0x81, 0x12}};

constexpr char kExportError[] = "Error occured when exporting to AutoCAD.";
constexpr char kAttachError[] = "Error occured when attaching data.";

// A 1x2 sheet: few calls per export, so that the sweep stays short under Wine.
std::shared_ptr<spreadsheet::Application> TinySpreadsheet() {
  auto reader = [](const std::string&) {
    auto maker = FreshSpreadsheet();
    Dispatch cells = Dispatch(ObjectPtr(maker)).get("activesheet").get("cells");
    cells.put("item", 1, 1, "Bolts");
    cells.put("item", 1, 2, "12");
    return maker->activeWorkbook();
  };
  return std::make_shared<spreadsheet::Application>(reader);
}

std::wstring TinyFile() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::filesystem::path folder = std::filesystem::path(temp) / L"tabulo-wine";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / L"tiny.xls";
  std::ofstream(file).put('\0');
  return file.wstring();
}

std::vector<std::string> Texts(const std::vector<SeenBox>& boxes) {
  std::vector<std::string> texts;
  for (const SeenBox& box : boxes) {
    EXPECT_TRUE(box.errorIcon) << box.text;
    texts.push_back(box.text);
  }
  return texts;
}

class FaultSweepWine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterProgId(L"AutoCAD.Application", kDrawingClass);
    RegisterProgId(L"Excel.Application", kSpreadsheetClass);
    host = CreateHostWindow(L"TabuloSweepHost");
    library = std::make_unique<GridmereLibrary>();
  }
  static void TearDownTestSuite() {
    library.reset();
    DestroyWindow(host);
  }

  // Runs one export with call k failing (none when 0); the calls it made.
  std::size_t Export(std::size_t k) {
    log->clear();
    log->clearFaults();
    if (k) log->failCall(k, "injected failure of call " + std::to_string(k));
    watcher.AnswerFileDialogWith(TinyFile());
    library->ImportXls(0, 0, 0);
    return log->calls().size();
  }

  // What every export leaves behind, whether it failed or not.
  void ExpectCleanedUp() {
    EXPECT_EQ(FindWindowW(L"TfrmProgress", nullptr), nullptr) << "a progress window is left";
    EXPECT_EQ(ReferenceCount(running.dispatch()), acadReferences)
        << "the drawing host's references changed";
    EXPECT_TRUE(log->called("quit")) << "the spreadsheet instance was not told to quit";
    ASSERT_FALSE(excel.made().empty());
    EXPECT_EQ(excel.made().back().use_count(), 1) << "a reference to the spreadsheet is kept";
  }

  std::int32_t Tables() const {
    return Dispatch(ObjectPtr(acad)).get("activedocument").get("modelspace").get("count").toInt32();
  }

  static inline HWND host = nullptr;
  static inline std::unique_ptr<GridmereLibrary> library;

  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<drawing::Application> acad = drawing::MakeApplication();
  RunningObject running{ObjectPtr(RecordingObject::Wrap(acad, "acad", log)), kDrawingClass};
  ULONG acadReferences = ReferenceCount(running.dispatch());
  ServedClass excel{kSpreadsheetClass, [log = log] {
                      return ObjectPtr(RecordingObject::Wrap(TinySpreadsheet(), "excel", log));
                    }};
  WindowWatcher watcher{host};
};

TEST_F(FaultSweepWine, ExportSurvivesEveryCallFailingInTurn) {
  const std::size_t calls = Export(0);
  ASSERT_GT(calls, 0u);
  ExpectCleanedUp();
  ASSERT_TRUE(watcher.TakeBoxes().empty()) << log->dump();
  ASSERT_EQ(Tables(), 1);

  std::size_t injected = 0, survived = 0;
  for (std::size_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE("call " + std::to_string(k) + " failing");
    Export(k);
    ++injected;
    ExpectCleanedUp();
    const std::vector<std::string> boxes = Texts(watcher.TakeBoxes());
    const bool expected = boxes.empty() || boxes == std::vector<std::string>{kExportError} ||
                          boxes == std::vector<std::string>{kAttachError, kExportError};
    EXPECT_TRUE(expected) << "unexpected message boxes: " << ::testing::PrintToString(boxes) << "\n"
                          << log->dump();

    // The next export into the same drawing runs clean and adds its table.
    const std::int32_t before = Tables();
    Export(0);
    ExpectCleanedUp();
    EXPECT_TRUE(watcher.TakeBoxes().empty()) << "the next export failed";
    EXPECT_EQ(Tables(), before + 1);
    if (HasFailure()) break;  // the first k that breaks an invariant tells enough
    ++survived;
  }
  std::cout << "wine export sweep: " << injected << " faults injected, " << survived << " survived"
            << std::endl;
  RecordProperty("injected", static_cast<int>(injected));
  RecordProperty("survived", static_cast<int>(survived));
  EXPECT_EQ(survived, injected);
}

}  // namespace
}  // namespace tabulo::windows_test
