#pragma once
// The workbook both homes export: the Wine test through Gridmere.dll, the golden
// test in-process on Linux. Filled in code (the file readers do not build for
// Windows), through the spreadsheet's object model.
#include <memory>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "spreadsheet/objects/application.h"

namespace tabulo::windows_test {

// The file name the file-open dialog is answered with.
inline constexpr const char* kSampleFileName = "sample.xls";
// Where the table is inserted, and the settings both homes export with.
inline constexpr double kInsertX = 10, kInsertY = 20, kInsertZ = 0;
inline constexpr bool kColorByLayer = false, kFontByLayer = false;
inline constexpr double kOutputScale = 3.5;

// A spreadsheet application whose workbooks.add(file) makes the sample workbook
// when `file` names kSampleFileName, and fails as for an unreadable file otherwise.
std::shared_ptr<spreadsheet::Application> SampleSpreadsheet();

// A spreadsheet application with one new, empty workbook, to load into.
std::shared_ptr<spreadsheet::Application> FreshSpreadsheet();

// The sheet, one line per row height, column width and cell (text, font, colour,
// alignment, borders, merged area), as the golden files hold it.
std::vector<std::string> DescribeSheet(const automation::Dispatch& sheet);

// DXF text split into records, each starting at a group code 0, so that two
// drawings compare entity by entity.
std::vector<std::string> DxfRecords(const std::string& dxf);

}  // namespace tabulo::windows_test
