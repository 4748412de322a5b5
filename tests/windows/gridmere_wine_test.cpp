// Gridmere.dll end to end under Wine: the stand-in applications served through
// COM, the settings under HKEY_LOCAL_MACHINE, the DLL loaded with LoadLibrary and
// called through its exports. After every call the interface arguments'
// reference counts are back, no progress window is left, and the message boxes
// shown are exactly the expected ones, read from their windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include "automation/com/com_error.h"
#include "automation/com/dispatch_adapter.h"
#include "automation/com/wide_text.h"
#include "automation/dispatch.h"
#include "com_servers.h"
#include "drawing/application.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_writer.h"
#include "golden.h"
#include "gridmere_library.h"
#include "progress_spy.h"
#include "sample_sheet.h"
#include "spreadsheet/objects/application.h"
#include "window_watcher.h"

namespace tabulo::windows_test {
namespace {

using automation::Dispatch;
using automation::ObjectPtr;
using automation::com::ComPtr;

// Classes the stand-ins are served under (test classes, not the real products').
constexpr CLSID kDrawingClass = {
    0x6b1f7d3a, 0x2c4e, 0x4f1b, {0x9a, 0x51, 0x3e, 0x0d, 0x7c, 0x22, 0x81, 0x01}};
// Differs from kDrawingClass only in its last byte, so the two ProgIDs map to separate classes.
constexpr CLSID kSpreadsheetClass = {
    0x6b1f7d3a, 0x2c4e, 0x4f1b, {0x9a, 0x51, 0x3e, 0x0d, 0x7c, 0x22, 0x81, 0x02}};

// Compared with the text read from the box window, so these strings must match it character for
// character.
constexpr char kExportError[] = "Error occured when exporting to AutoCAD.";
constexpr char kLoadError[] = "Error occured when loading Tabulo table.";

// ASSERT_EQ returns from this helper only, so WriteSettings goes on to the next value after a
// failure.
void SetValue(HKEY key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
}

// The settings the Linux golden run used, and the installation folder (the
// repository's install/, holding TABULO.MNS), under HKEY_LOCAL_MACHINE.
void WriteSettings() {
  // Opens the key if an earlier run left it, so the suite can run repeatedly.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Kestrova\\VelmoraTabulo", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD colour = kColorByLayer ? 1 : 0, font = kFontByLayer ? 1 : 0;
  const double scale = kOutputScale;
  const std::wstring path = automation::com::Widen("Z:" TABULO_SOURCE_DIR "/install");
  SetValue(key, L"Color Mapping", REG_DWORD, &colour, sizeof colour);
  // The scale is stored as the double's raw 8 bytes, as REG_BINARY rather than a numeric type.
  SetValue(key, L"Output Scale", REG_BINARY, &scale, sizeof scale);
  SetValue(key, L"Font", REG_DWORD, &font, sizeof font);
  // The size counts the terminating null: a 20-character path takes 42 bytes.
  SetValue(key, L"Path", REG_SZ, path.c_str(),
           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

// The workbook file the user picks: its content is never read (the served
// spreadsheet fills the workbook in code), but the dialog wants it to exist.
std::wstring SampleFile() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // Succeeds quietly when the folder exists from an earlier run.
  std::filesystem::path folder = std::filesystem::path(temp) / L"tabulo-wine";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / kSampleFileName;
  // One NUL byte, truncating any earlier file, so the file exists with a known size.
  std::ofstream(file).put('\0');
  return file.wstring();
}

// An object whose server has gone: every call fails as for a disconnected proxy.
class DeadObject final : public IDispatch {
 public:
  // Returns itself for IUnknown and IDispatch only, with an AddRef like any other.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Never deletes, since the object lives on the stack; references only shows whether every AddRef
  // was matched.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return RPC_E_DISCONNECTED; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override {
    return RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return RPC_E_DISCONNECTED;
  }
  ULONG references = 1;  // the test's own, on the stack
};

// An object with no members at all.
class MemberlessObject : public automation::Object {
 public:
  automation::Variant invoke(std::string_view member, automation::CallKind,
                             std::span<automation::Variant>) override {
    // Every get, put or call throws with the member's name, so each access the library makes
    // fails.
    throw automation::Error("Object doesn't support this property or method: " +
                            std::string(member));
  }
};

// The ProgIDs and settings are in place before the DLL loads. The host window exists before any
// test builds a WindowWatcher from it.
class GridmereTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterProgId(L"AutoCAD.Application", kDrawingClass);
    RegisterProgId(L"Excel.Application", kSpreadsheetClass);
    WriteSettings();
    host = CreateHostWindow(L"TabuloTestHost", HostProc);
    library = std::make_unique<GridmereLibrary>();
  }
  static void TearDownTestSuite() {
    // The DLL is freed before the host window is destroyed, the reverse of set-up.
    library.reset();
    DestroyWindow(host);
  }

  // Serves a new drawing host (a new drawing, or the one in `dxf`) as running.
  void StartDrawingHost(const std::string& dxf = {}) {
    // The previous registration is dropped before acad is replaced, so at most one is held.
    running.reset();
    acad = dxf.empty() ? drawing::MakeApplication()
                       : drawing::MakeApplication(drawing::ParseDxf(dxf, "table.dxf"));
    running.emplace(ObjectPtr(acad), kDrawingClass);
    // The baseline is taken after registration, as the DLL will find the object.
    acadReferences = ReferenceCount(running->dispatch());
  }

  // What every call leaves behind: no progress window, the drawing host's
  // references as they were, and exactly `boxes` shown.
  void ExpectAfterCall(const std::vector<SeenBox>& boxes) {
    EXPECT_EQ(FindWindowW(L"TfrmProgress", nullptr), nullptr) << "a progress window is left";
    // Tests without a drawing host leave running empty, and then the count is not checked.
    if (running) {
      EXPECT_EQ(ReferenceCount(running->dispatch()), acadReferences);
    }
    EXPECT_EQ(watcher.TakeBoxes(), boxes);
  }

  // The two kinds of box differ only in SeenBox's second field.
  static SeenBox ErrorBox(std::string text) { return {std::move(text), true, true}; }
  static SeenBox PlainBox(std::string text) { return {std::move(text), false, true}; }

  // The table the Linux export made, as the drawing to load from; its object id.
  std::uint32_t StartDrawingHostWithTable() {
    StartDrawingHost(ReadGolden("export.dxf"));
    Dispatch modelSpace = Dispatch(ObjectPtr(acad)).get("activedocument").get("modelspace");
    // As in the Linux load test, item count − 1 is taken as the table.
    return static_cast<std::uint32_t>(
        modelSpace.call("item", modelSpace.get("count").toInt32() - 1).get("ObjectID").toInt32());
  }

  // The host window counts the WM_APP messages it is handed.
  static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Only WM_APP is counted; the test that reads hostMessages resets it first.
    if (message == WM_APP) ++hostMessages;
    return DefWindowProcW(window, message, w, l);
  }

  // Shared by every test in the suite and set once in SetUpTestSuite.
  static inline HWND host = nullptr;
  static inline int hostMessages = 0;
  static inline std::unique_ptr<GridmereLibrary> library;

  std::shared_ptr<drawing::Application> acad;
  std::optional<RunningObject> running;
  ULONG acadReferences = 0;
  // Serves a new sample spreadsheet for each creation under kSpreadsheetClass; made() lists those
  // created during the test.
  ServedClass excel{kSpreadsheetClass, [] { return ObjectPtr(SampleSpreadsheet()); }};
  ProgressSpy progress;
  // Needs host, which SetUpTestSuite has made before any fixture is built.
  WindowWatcher watcher{host};
};

TEST(GridmereExports, ResolveByNameAndByOrdinal) {
  GridmereLibrary library;
  const char* names[] = {"SetMenu", "FillSheet", "Options", "ImportXls", "appname"};
  // Ordinals 1 to 5 must give the names in the order listed, and nothing lies at 6.
  for (WORD ordinal = 1; ordinal <= 5; ++ordinal) {
    SCOPED_TRACE(names[ordinal - 1]);
    EXPECT_NE(library.ByOrdinal(ordinal), nullptr);
    EXPECT_EQ(library.ByOrdinal(ordinal), library.ByName(names[ordinal - 1]));
  }
  EXPECT_EQ(library.ByOrdinal(6), nullptr);
  EXPECT_EQ(library.ByName("GridmereSetMenu"), nullptr) << "only the .def names are exported";
}

TEST_F(GridmereTest, ImportXlsExportsTheChosenWorkbookAsTheLinuxBuildDoes) {
  StartDrawingHost();
  // The file exists, so the dialog accepts it, and its name passes the sample reader's check.
  watcher.AnswerFileDialogWith(SampleFile());

  library->ImportXls(kInsertX, kInsertY, kInsertZ);

  ExpectAfterCall({});
  const auto dialogs = watcher.TakeFileDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].filters, std::vector<std::string>{"Excel files(*.xls)"});

  ASSERT_EQ(excel.made().size(), 1u);
  auto& spreadsheet = dynamic_cast<spreadsheet::Application&>(*excel.made()[0]);
  // The spreadsheet the export started must end quit, with alerts off and hidden.
  EXPECT_TRUE(spreadsheet.quitCalled());
  EXPECT_FALSE(spreadsheet.displayAlerts());
  EXPECT_FALSE(spreadsheet.visible());

  const std::string dxf = drawing::SerializeDxf(acad->document()->drawing());
  for (const std::string& mismatch :
       Mismatches(DxfRecords(ReadGolden("export.dxf")), DxfRecords(dxf), "DXF record"))
    ADD_FAILURE() << mismatch;

  const auto windows = progress.Take();
  ASSERT_EQ(windows.size(), 1u);
  const SeenProgressWindow& w = windows[0];
  EXPECT_EQ(w.caption, "Exporting");
  EXPECT_TRUE(w.visible);
  // A 345 × 22 client area and a 343 × 20 bar at (1, 2) leave one pixel left and right (1 + 343 +
  // 1 = 345), two above and none below (2 + 20 = 22).
  EXPECT_EQ(w.client.right - w.client.left, 345);
  EXPECT_EQ(w.client.bottom - w.client.top, 22);
  EXPECT_EQ(w.bar.left, 1);
  EXPECT_EQ(w.bar.top, 2);
  EXPECT_EQ(w.bar.right - w.bar.left, 343);
  EXPECT_EQ(w.bar.bottom - w.bar.top, 20);
  EXPECT_EQ(w.rangeLow, 0);
  EXPECT_EQ(w.rangeHigh, 100);
  // Read just before destruction, so 100 means the bar ended full.
  EXPECT_EQ(w.position, 100);
  EXPECT_TRUE(w.style & WS_CAPTION);
  EXPECT_FALSE(w.style & WS_SYSMENU) << "no border icons";
  EXPECT_FALSE(w.style & WS_THICKFRAME);
  EXPECT_TRUE(w.exStyle & WS_EX_DLGMODALFRAME);
  EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST);
  EXPECT_EQ(w.owner, nullptr);
  EXPECT_TRUE(w.centred);
  EXPECT_EQ(w.fontName, "MS Sans Serif");
  // The negative height follows the LOGFONT convention: it gives the character height in logical
  // units.
  EXPECT_EQ(w.fontHeight, -11);
}

TEST_F(GridmereTest, ImportXlsCancelledStartsNoSpreadsheet) {
  StartDrawingHost();
  // No answer means the dialog is cancelled.
  watcher.AnswerFileDialogWith(std::nullopt);

  library->ImportXls(0, 0, 0);

  ExpectAfterCall({});
  EXPECT_EQ(watcher.TakeFileDialogs().size(), 1u);
  EXPECT_TRUE(excel.made().empty());
  EXPECT_TRUE(progress.Take().empty());
  // Equal to a freshly made drawing, so cancelling inserted nothing.
  EXPECT_EQ(drawing::SerializeDxf(acad->document()->drawing()),
            drawing::SerializeDxf(drawing::MakeApplication()->document()->drawing()));
}

TEST_F(GridmereTest, FillSheetRebuildsTheTableAsTheLinuxBuildDoes) {
  const std::uint32_t id = StartDrawingHostWithTable();
  auto target = FreshSpreadsheet();
  ComPtr<IDispatch> excelApp = automation::com::MakeDispatch(target);
  // Baseline for checking that the DLL releases every reference it takes.
  const ULONG references = ReferenceCount(excelApp.get());
  // Pending before the call, and dispatched during it: the load lets the thread's
  // queue be processed once per entity.
  hostMessages = 0;
  PostMessageW(host, WM_APP, 0, 0);

  library->FillSheet(excelApp.get(), id);

  // Checked before anything in the test pumps the queue, so the single message was dispatched
  // inside the call.
  EXPECT_EQ(hostMessages, 1);
  ExpectAfterCall({});
  EXPECT_EQ(ReferenceCount(excelApp.get()), references);
  EXPECT_TRUE(target->visible());
  const auto lines = DescribeSheet(Dispatch(ObjectPtr(target)).get("activesheet"));
  for (const std::string& mismatch : Mismatches(Lines(ReadGolden("load.txt")), lines, "line"))
    ADD_FAILURE() << mismatch;
  const auto windows = progress.Take();
  ASSERT_EQ(windows.size(), 1u);
  // The load shows its progress window under the export's caption.
  EXPECT_EQ(windows[0].caption, "Exporting");
}

TEST_F(GridmereTest, FillSheetWithAnUnknownIdSaysSoAndShowsTheSheet) {
  StartDrawingHostWithTable();
  auto target = FreshSpreadsheet();
  ComPtr<IDispatch> excelApp = automation::com::MakeDispatch(target);
  const ULONG references = ReferenceCount(excelApp.get());

  // 4000000000 fits a DWORD but not an int32, so the message must print it unsigned, not as
  // −294967296.
  library->FillSheet(excelApp.get(), 4000000000u);

  ExpectAfterCall({ErrorBox("Can't find the Block(Id:4000000000)")});
  EXPECT_EQ(ReferenceCount(excelApp.get()), references);
  EXPECT_TRUE(target->visible());
  // A used range of $A$1 means nothing was written.
  EXPECT_EQ(
      Dispatch(ObjectPtr(target)).get("activesheet").get("usedrange").get("address").toString(),
      "$A$1");
}

// No drawing host is started here, so running stays empty.
TEST_F(GridmereTest, WithoutADrawingHostTheExportAndTheLoadReport) {
  watcher.AnswerFileDialogWith(SampleFile());
  library->ImportXls(0, 0, 0);
  ExpectAfterCall({ErrorBox(kExportError)});
  // A spreadsheet is still served for the workbook, and it is quit despite the failure.
  ASSERT_EQ(excel.made().size(), 1u);
  EXPECT_TRUE(dynamic_cast<spreadsheet::Application&>(*excel.made()[0]).quitCalled());

  auto target = FreshSpreadsheet();
  ComPtr<IDispatch> excelApp = automation::com::MakeDispatch(target);
  const ULONG references = ReferenceCount(excelApp.get());
  library->FillSheet(excelApp.get(), 1);
  ExpectAfterCall({ErrorBox(kLoadError)});
  EXPECT_EQ(ReferenceCount(excelApp.get()), references);
  EXPECT_TRUE(target->visible());

  library->SetMenu();
  // SetMenu reports the missing host in a plain box, not an error box.
  ExpectAfterCall(
      {PlainBox("Operation unavailable: no running application is registered as "
                "\"AutoCAD.Application\". Start it and try again.")});
}

TEST_F(GridmereTest, AppnameSetsTheCaptionOrReturnsQuietly) {
  StartDrawingHost();
  // The running object's own pointer, so the caption change lands in acad.
  library->appname(running->dispatch());
  ExpectAfterCall({});
  EXPECT_EQ(acad->caption(), "new caption");

  ComPtr<IDispatch> memberless =
      automation::com::MakeDispatch(std::make_shared<MemberlessObject>());
  const ULONG references = ReferenceCount(memberless.get());
  // Every access fails, yet appname must return with no box and the references restored.
  library->appname(memberless.get());
  ExpectAfterCall({});
  EXPECT_EQ(ReferenceCount(memberless.get()), references);

  DeadObject dead;
  library->appname(&dead);
  ExpectAfterCall({});
  // Still 1, the stack's own reference: every AddRef the DLL made was released.
  EXPECT_EQ(dead.references, 1u);
}

TEST_F(GridmereTest, SetMenuPutsThePartialMenuOnTheMenuBar) {
  StartDrawingHost();
  std::vector<std::string> expected = acad->menuBar();
  // For menus A, B, C the expected bar is A, B, TABULO, C.
  expected.insert(expected.end() - 1, "TABULO");  // before the last menu

  library->SetMenu();

  ExpectAfterCall({});
  ASSERT_EQ(acad->menuGroups().size(), 1u);
  EXPECT_EQ(acad->menuBar(), expected);
}

TEST_F(GridmereTest, OptionsWithAnUnknownCodeShowsNothing) {
  // Only the low 16 bits are read, so 0x10000 acts as 0.
  for (DWORD code : {0u, 2u, 5u, 0x10000u}) {
    library->Options(code);
    ExpectAfterCall({});
  }
}

}  // namespace
}  // namespace tabulo::windows_test
