// The stand-in application: workbooks, the active sheet, settings, protection.
#include "spreadsheet/objects/application.h"

#include <gtest/gtest.h>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "spreadsheet/model/sheet_password.h"
#include "support/recording_object.h"

namespace tabulo::spreadsheet {
namespace {

using automation::Dispatch;
using automation::Error;
using automation::Variant;

// A reader that makes a one-sheet workbook named after the file, or fails.
Workbook FakeRead(const std::string& path) {
  // Any path containing "missing" fails with a FileError, whose text the tests expect to reach the
  // caller unchanged as the automation Error message.
  if (path.find("missing") != std::string::npos)
    throw FileError("\"" + path + "\" cannot be read: no such file.");
  // Otherwise the reader starts from a fresh one-sheet workbook, renames its sheet after the path
  // and lists the single cell A1, so a test can tell a workbook read from a file from a blank one.
  Workbook book = NewWorkbook();
  book.sheets[0].name = "From " + path;
  book.sheets[0].cells[{1, 1}] = Cell{std::string("hello"), 0, false};
  return book;
}

TEST(SpreadsheetApplicationTest, AddFromAFileMakesTheActiveWorkbook) {
  auto app = std::make_shared<Application>(FakeRead);
  Dispatch excel(app);
  EXPECT_FALSE(app->hasActiveWorkbook());
  std::string path = "C:\\tables\\Report.xls";
  Variant file(path);
  std::vector<Variant> args{Variant::RefTo(file)};  // by reference, as the export passes it
  // Adding with a file path goes through the reader given to the constructor, and the new workbook
  // becomes active even though none existed before.
  excel.get("workbooks").invoke("add", args);
  EXPECT_EQ(excel.get("activesheet").get("name").toString(), "From C:\\tables\\Report.xls");
  // The workbook's own name is "Report1", not the reader's "From ..." text, which only the sheet
  // carries.
  EXPECT_EQ(excel.get("activeworkbook").get("name").toString(), "Report1");
  EXPECT_EQ(excel.get("ActiveSheet").get("cells", 1, 1).get("text").toString(), "hello");
  // Reading cell text through the object model must not list extra cells: A1 is still the only
  // one.
  EXPECT_EQ(app->activeWorkbook().sheets[0].cells.size(), 1u);

  // Add without arguments makes a blank workbook, which takes over as the active one while the
  // file-read book stays at index 1.
  excel.get("Workbooks").call("Add");
  EXPECT_EQ(excel.get("activeworkbook").get("name").toString(), "Book1");
  EXPECT_EQ(excel.get("activesheet").get("name").toString(), "Sheet1");
  EXPECT_EQ(excel.get("workbooks").get("count").toInt32(), 2);
  EXPECT_EQ(excel.get("workbooks", 1).get("name").toString(), "Report1");
  // Item and Worksheets look names up without regard to case, just as property names are matched
  // in any case.
  EXPECT_EQ(excel.get("workbooks")
                .call("item", "BOOK1")
                .get("worksheets", "sheet1")
                .get("name")
                .toString(),
            "Sheet1");
}

TEST(SpreadsheetApplicationTest, AFileThatCannotBeReadFailsWithTheReadersText) {
  auto app = std::make_shared<Application>(FakeRead);
  try {
    // Here the path is passed by value, unlike the by-reference path in the test above.
    Dispatch(app).get("workbooks").call("add", "/data/missing.xls");
    FAIL() << "add should fail";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "\"/data/missing.xls\" cannot be read: no such file.");
  }
  // A failed add leaves no workbook behind.
  EXPECT_FALSE(app->hasActiveWorkbook());
  // With no workbook there is no active sheet: using it fails.
  EXPECT_THROW(Dispatch(app).get("activesheet").get("name"), Error);
  // Direct access on the application reports the same state as a std::logic_error rather than an
  // automation Error.
  EXPECT_THROW(app->activeWorkbook(), std::logic_error);
  // An application built without a reader refuses to add from a file name.
  EXPECT_THROW(Dispatch(std::make_shared<Application>()).get("workbooks").call("add", "x.xls"),
               Error);
}

TEST(SpreadsheetApplicationTest, SettingsTheEngineWritesAreObservable) {
  auto app = std::make_shared<Application>(NewWorkbook());
  Dispatch excel(app);
  EXPECT_FALSE(app->visible());
  EXPECT_TRUE(app->displayAlerts());
  // The puts take effect at once and are checked only after both quits.
  excel.put("DisplayAlerts", false);
  excel.put("Visible", true);
  // Quit is counted per call and matched in any case, so two calls give a count of 2.
  excel.call("quit");
  excel.call("Quit");
  EXPECT_FALSE(app->displayAlerts());
  EXPECT_FALSE(excel.get("displayalerts").toBool());
  EXPECT_TRUE(app->visible());
  EXPECT_EQ(app->quitCount(), 2);
  // Quitting leaves the workbook to the host program.
  EXPECT_EQ(excel.get("activesheet").get("name").toString(), "Sheet1");
}

struct SheetProtectionTest : ::testing::Test {
  Workbook book = NewWorkbook();
  Dispatch sheet() {
    // Each call builds a new application from book as it is then, so a test must set book's
    // protection before calling sheet().
    app = std::make_shared<Application>(book);
    return Dispatch(app).get("activesheet");
  }
  std::shared_ptr<Application> app;
};

TEST_F(SheetProtectionTest, PasswordProtectedSheetRefusesUnprotectWithoutIt) {
  // Only the password's hash goes into the model.
  book.sheets[0].protection = Protection{true, true, LegacyPasswordHash("secret")};
  Dispatch ws = sheet();
  Variant missing = Variant::Missing();
  // An omitted argument passed by reference, the way a caller fills unused optional parameters; it
  // must count as no password.
  std::vector<Variant> args{Variant::RefTo(missing)};
  try {
    ws.invoke("Unprotect", args);
    FAIL() << "unprotect without the password should fail";
  } catch (const Error& e) {
    // rfind at position 0 checks that the message starts with this text and leaves room for more
    // after it.
    EXPECT_EQ(std::string(e.what()).rfind("The password you supplied is not correct.", 0), 0u);
  }
  // The password is compared with case: "Secret" does not unprotect a sheet protected with
  // "secret".
  EXPECT_THROW(ws.call("Unprotect", "Secret"), Error);
  // A refused unprotect leaves the sheet protected, so writes to its cells still fail.
  EXPECT_THROW(ws.get("cells", 1, 1).put("value", "x"), Error);  // still protected
  ws.call("unprotect", "secret");
  EXPECT_FALSE(ws.get("ProtectContents").toBool());
  EXPECT_NO_THROW(ws.get("cells", 1, 1).put("value", "x"));
}

TEST_F(SheetProtectionTest, SheetProtectedWithoutPasswordUnprotects) {
  book.sheets[0].protection = Protection{true, false, 0};
  Dispatch ws = sheet();
  // Row heights are guarded by protection just as cell values are.
  EXPECT_THROW(ws.get("rows", 1).put("rowheight", 20.0), Error);
  Variant missing = Variant::Missing();
  std::vector<Variant> args{Variant::RefTo(missing)};
  // With no password set, an omitted password unprotects.
  ws.invoke("Unprotect", args);
  ws.get("rows", 1).put("rowheight", 20.0);
  EXPECT_EQ(app->activeWorkbook().sheets[0].rowHeights.at(1), 20.0);
  // An unprotected sheet unprotects again without complaint.
  EXPECT_NO_THROW(ws.call("Unprotect"));
}

TEST(SheetPasswordTest, HashesAsWorkbookFilesStoreThem) {
  // Values from an independent implementation (openpyxl's hash_password).
  EXPECT_EQ(LegacyPasswordHash("password"), 0x83AF);
  // These pin LegacyPasswordHash to fixed 16-bit results.
  EXPECT_EQ(LegacyPasswordHash("abc"), 0xCC1A);
  EXPECT_EQ(LegacyPasswordHash("Tabulo2024"), 0xC06C);
}

TEST(SpreadsheetApplicationTest, RecordedSessionReadsClearly) {
  auto app = std::make_shared<Application>(NewWorkbook());
  // The wrapper logs each property get it forwards, with its dotted path and result, and wraps
  // object results too, so nested gets are logged under longer paths.
  auto excel = tabulo::testing::RecordingObject::Wrap(app, "excel");
  Dispatch used = Dispatch(excel).get("activesheet").get("usedrange");
  // A new sheet's used range has one row, so count is 1 and the next get asks for rows(1).
  const std::int32_t count = used.get("rows").get("count").toInt32();
  EXPECT_EQ(used.get("rows", count).get("row").toInt32(), 1);
  // The log must hold exactly these six lines in call order; the full dump is printed when it does
  // not.
  EXPECT_EQ(excel->log()->lines(),
            (std::vector<std::string>{
                "get excel.activesheet -> <excel.activesheet>",
                "get excel.activesheet.usedrange -> <excel.activesheet.usedrange>",
                "get excel.activesheet.usedrange.rows -> <excel.activesheet.usedrange.rows>",
                "get excel.activesheet.usedrange.rows.count -> 1",
                "get excel.activesheet.usedrange.rows(1) -> <excel.activesheet.usedrange.rows(1)>",
                "get excel.activesheet.usedrange.rows(1).row -> 1",
            }))
      << excel->log()->dump();
}

}  // namespace
}  // namespace tabulo::spreadsheet
