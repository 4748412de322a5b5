/*
 * Builds the spreadsheets the Windows tests use and turns results into comparable text.
 * SampleSpreadsheet gives an application whose reader, for a path ending in kSampleFileName, makes
 * a fresh workbook. It writes the sample into that workbook's active sheet through ordinary
 * dispatch calls. DescribeSheet renders a sheet as the lines of load.txt, and DxfRecords splits
 * DXF text for export.dxf comparisons.
 */
#include "sample_sheet.h"

#include <sstream>

#include "../load/sheet_picture.h"
#include "contract/host_contract.h"
#include "spreadsheet/model/workbook.h"
#include "spreadsheet/objects/application_state.h"

namespace tabulo::windows_test {
namespace {

using automation::Dispatch;
using automation::ObjectPtr;

Dispatch Cell(const Dispatch& sheet, std::int32_t r, std::int32_t c) {
  // Rows and columns are one-based here, as every caller below uses them.
  return sheet.get("cells").call("item", r, c);
}

void Font(const Dispatch& sheet, std::int32_t r, std::int32_t c, const char* name, double size,
          std::int32_t colour) {
  Dispatch font = Cell(sheet, r, c).get("font");
  font.put("name", name);
  font.put("size", size);
  font.put("colorindex", colour);
}

void Align(const Dispatch& sheet, std::int32_t r, std::int32_t c, std::int32_t h, std::int32_t v) {
  Cell(sheet, r, c).put("horizontalalignment", h);
  Cell(sheet, r, c).put("verticalalignment", v);
}

void Border(const Dispatch& sheet, std::int32_t r, std::int32_t c, std::int32_t index,
            std::int32_t colour) {
  // Only the edge chosen by index changes, getting line style 1 and the given colour index.
  Dispatch border = Cell(sheet, r, c).get("borders").call("Item", index);
  border.put("LineStyle", 1);
  border.put("colorindex", colour);
}

// A small invoice: a merged, centred title; headings with a coloured box; numbers
// right-aligned by the general rule; a wrapped note across a merged area; a
// crossed-out cell; unusual row heights and column widths.
void WriteSample(const Dispatch& sheet) {
  sheet.get("rows", 1).put("rowheight", 24.0);
  sheet.get("rows", 4).put("rowheight", 30.0);
  sheet.get("Columns", 1).put("ColumnWidth", 14.0);
  sheet.get("Columns", 2).put("ColumnWidth", 9.0);
  sheet.get("Columns", 3).put("ColumnWidth", 11.0);

  // A1 gets its text before A1:C1 is merged.
  sheet.get("cells").put("item", 1, 1, "Invoice 2024");
  sheet.get("range", "A1:C1").put("mergecells", true);
  Font(sheet, 1, 1, "Arial", 14, 5);
  Align(sheet, 1, 1, xl::kHAlignCenter, xl::kVAlignCenter);
  // The bottom edge goes on each of the three merged cells, not only on A1.
  for (std::int32_t c = 1; c <= 3; ++c) Border(sheet, 1, c, xl::kEdgeBottom, 1);

  const char* headings[] = {"Item", "Qty", "Price"};
  for (std::int32_t c = 1; c <= 3; ++c) {
    sheet.get("cells").put("item", 2, c, headings[c - 1]);
    Font(sheet, 2, c, "Times New Roman", 10, 3);
    // Item is left-aligned, Qty and Price right-aligned, all at the top.
    Align(sheet, 2, c, c == 1 ? xl::kHAlignLeft : xl::kHAlignRight, xl::kVAlignTop);
    for (std::int32_t edge : {xl::kEdgeTop, xl::kEdgeLeft, xl::kEdgeBottom, xl::kEdgeRight})
      Border(sheet, 2, c, edge, 10);
  }
  sheet.get("cells").put("item", 3, 1, "Bolts");
  // Numbers are put as text; only C3 gets general alignment set explicitly.
  sheet.get("cells").put("item", 3, 2, "12");
  sheet.get("cells").put("item", 3, 3, "0.25");
  Align(sheet, 3, 3, xl::kHAlignGeneral, xl::kVAlignBottom);

  sheet.get("cells").put("item", 4, 1, "Delivered to the site office before noon");
  sheet.get("range", "A4:B4").put("mergecells", true);
  // The note fits across A4:B4 only by wrapping, in the 30-high row set above.
  Cell(sheet, 4, 1).put("WrapText", true);
  Align(sheet, 4, 1, xl::kHAlignLeft, xl::kVAlignCenter);
  // Both diagonals cross C4 out; its right edge closes the table.
  Border(sheet, 4, 3, xl::kDiagonalDown, 3);
  Border(sheet, 4, 3, xl::kDiagonalUp, 3);
  Border(sheet, 4, 3, xl::kEdgeRight, 1);
}

}  // namespace

std::shared_ptr<spreadsheet::Application> SampleSpreadsheet() {
  auto reader = [](const std::string& path) {
    const std::string name(kSampleFileName);
    if (path.size() < name.size() || path.compare(path.size() - name.size(), name.size(), name))
      throw spreadsheet::FileError("'" + path + "' is not a workbook this spreadsheet can read.");
    // Every open builds a new workbook, so repeated opens all start from the same sample.
    auto maker = FreshSpreadsheet();
    WriteSample(Dispatch(ObjectPtr(maker)).get("activesheet"));
    return maker->activeWorkbook();
  };
  return std::make_shared<spreadsheet::Application>(reader);
}

std::shared_ptr<spreadsheet::Application> FreshSpreadsheet() {
  return std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook());
}

std::vector<std::string> DescribeSheet(const Dispatch& sheet) {
  // Sizes come from the sample's 4 × 3 area; cells are listed one row and one column beyond it.
  constexpr std::int32_t kRows = 4, kColumns = 3;
  const load::testing::SheetPicture picture = load::testing::Capture(sheet, kRows, kColumns);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < picture.rowHeights.size(); ++i)
    lines.push_back("row " + std::to_string(i + 1) + " height " +
                    load::testing::detail::Number(picture.rowHeights[i]));
  for (std::size_t j = 0; j < picture.columnWidths.size(); ++j)
    lines.push_back("column " + std::to_string(j + 1) + " width " +
                    load::testing::detail::Number(picture.columnWidths[j]) + " (" +
                    load::testing::detail::Number(picture.columnPoints[j]) + " points)");
  // A1 to D5 row by row, 20 lines after the size lines, so changes outside the sample's area also
  // show.
  for (std::int32_t r = 1; r <= kRows + 1; ++r)
    for (std::int32_t c = 1; c <= kColumns + 1; ++c)
      lines.push_back(load::testing::CellName(r, c) + ": " +
                      load::testing::Describe(picture.at(r, c)));
  return lines;
}

std::vector<std::string> DxfRecords(const std::string& dxf) {
  std::vector<std::string> records;
  std::istringstream in(dxf);
  std::string code, value;
  // Lines pair as group code then value; an odd trailing line is dropped.
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!code.empty() && code.back() == '\r') code.pop_back();
    if (!value.empty() && value.back() == '\r') value.pop_back();
    // A code of 0 after leading spaces, such as "  0", starts a record; 10 or 100 do not.
    if (code.find_first_not_of(' ') != std::string::npos &&
        code.substr(code.find_first_not_of(' ')) == "0")
      records.emplace_back();
    // Pairs before the first code 0 get a record of their own. For example, 0 SECTION 2 HEADER 0
    // ENDSEC gives two records.
    if (records.empty()) records.emplace_back();
    records.back() += code + "\n" + value + "\n";
  }
  return records;
}

}  // namespace tabulo::windows_test
