/*
 * Keeps the workbook bookkeeping of ApplicationState: opening, naming and closing documents. Every
 * open appends to `workbooks` and makes the new document active. Files come through the reader in
 * read, which checks the result and turns library exceptions into automation errors. Workbooks
 * made by add are numbered per base name; those made by openFile take the file name.
 */
#include "spreadsheet/objects/application_state.h"

#include <algorithm>
#include <exception>

#include "automation/error.h"

namespace tabulo::spreadsheet {
namespace {

// The file name of a path written with / or \ separators.
std::string FileName(const std::string& path) {
  // Accepts both separators, so "C:\data\r.xlsx" and "data/r.xlsx" both give "r.xlsx".
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Stem(const std::string& path) {
  std::string name = FileName(path);
  const std::size_t dot = name.rfind('.');
  // Only the last extension is removed: "report.v2.xlsx" gives "report.v2". A name whose only dot
  // is the first character, such as ".hidden", is kept whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

Workbook NewWorkbook() {
  Workbook workbook;
  workbook.sheets.push_back(Worksheet{});
  workbook.sheets.back().name = "Sheet1";
  return workbook;
}

DocumentPtr ApplicationState::open(Workbook workbook, std::string name) {
  auto document = std::make_shared<WorkbookDocument>(std::move(workbook), std::move(name));
  workbooks.push_back(document);
  active = document;
  return document;
}

Workbook ApplicationState::read(const std::string& path) {
  if (!reader)
    throw automation::Error("Cannot open \"" + path +
                            "\": this spreadsheet application has no workbook reader.");
  try {
    Workbook workbook = reader(path);
    if (workbook.sheets.empty()) throw automation::Error("\"" + path + "\" holds no worksheet.");
    // An out-of-range active sheet index is reset to the first sheet rather than rejected.
    if (workbook.activeSheet >= workbook.sheets.size()) workbook.activeSheet = 0;
    return workbook;
  } catch (const automation::Error&) {
    throw;
  } catch (const std::exception& e) {
    throw automation::Error(e.what());
  }
}

DocumentPtr ApplicationState::add(const std::string* path) {
  std::string base = "Book";
  Workbook workbook = NewWorkbook();
  if (path) {
    workbook = read(*path);
    // "C:/x/Report.xlsx" gives the base "Report", so the workbook is named "Report1", then
    // "Report2" the next time.
    base = Stem(*path);
  }
  return open(std::move(workbook), nextName(base));
}

DocumentPtr ApplicationState::openFile(const std::string& path) {
  Workbook workbook = read(path);
  // Not numbered, so opening the same file twice gives two workbooks with the same name.
  return open(std::move(workbook), FileName(path));
}

std::string ApplicationState::nextName(const std::string& base) {
  // The map starts each base at 0, so the first name is base + "1". Each base counts separately. A
  // name passed to open directly does not advance any count.
  return base + std::to_string(++numbers_[base]);
}

void ApplicationState::close(const DocumentPtr& document) {
  // Removes every entry holding this document. When it was the active one, the most recently
  // opened workbook that remains becomes active, or null when none is left.
  std::erase(workbooks, document);
  if (active == document) active = workbooks.empty() ? nullptr : workbooks.back();
}

}  // namespace tabulo::spreadsheet
