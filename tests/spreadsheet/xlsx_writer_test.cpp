// The .xlsx writer: what it writes is read back by openpyxl and by our reader.
#include "spreadsheet/files/xlsx_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixture_tools.h"
#include "spreadsheet/files/xlsx_reader.h"
#include "spreadsheet/model/format_interner.h"
#include "workbook_dump.h"

namespace tabulo::spreadsheet {
namespace {

namespace fs = std::filesystem;

using testing::TempFolder;

Border Line(std::int32_t style, std::int32_t weight, std::int32_t color) {
  // Fields in order: line style, weight, colour index.
  return Border{style, weight, color};
}

// A sheet like the one the load fills: texts and numbers with fonts, colours,
// borders (every line style the writer maps, and diagonals), alignments, wrapping,
// merged areas, row heights and column widths.
Workbook SampleWorkbook() {
  Workbook book;
  // Formats go through the interner bound to book, and cells store the index it returns.
  FormatInterner formats(book);
  Worksheet& sheet = book.sheets.emplace_back();
  sheet.name = "Table";
  sheet.defaultRowHeight = 15;

  CellFormat title;
  title.font = Font{"Times New Roman", 14, 3, true, false, false, false};
  title.horizontalAlignment = xl::kHAlignCenter;
  title.verticalAlignment = xl::kVAlignCenter;
  // BorderSlot maps an edge constant to its position in borders.
  title.borders[BorderSlot(xl::kEdgeTop)] = Line(xl::kContinuous, xl::kThick, 5);
  title.borders[BorderSlot(xl::kEdgeBottom)] = Line(xl::kDouble, xl::kThick, 10);
  sheet.cells[{1, 1}] = Cell{std::string("Quarterly report"), formats.intern(title)};
  sheet.mergedAreas.push_back(ParseA1("A1:D1"));
  // A covered cell keeps its own format, as the spreadsheet keeps it.
  CellFormat covered;
  covered.borders[BorderSlot(xl::kEdgeRight)] = Line(xl::kContinuous, xl::kMedium, 1);
  // A blank cell that carries only a format. It lies inside A1:D1, and the round trip must keep
  // it.
  sheet.cells[{1, 4}] = Cell{std::monostate{}, formats.intern(covered)};

  const std::pair<std::int32_t, std::int32_t> lines[] = {
      {xl::kContinuous, xl::kHairline}, {xl::kContinuous, xl::kThin},
      {xl::kContinuous, xl::kMedium},   {xl::kDash, xl::kThin},
      {xl::kDash, xl::kMedium},         {xl::kDot, xl::kThin},
      {xl::kDashDot, xl::kThin},        {xl::kDashDot, xl::kMedium},
      {xl::kDashDotDot, xl::kThin},     {xl::kDashDotDot, xl::kMedium},
      {xl::kSlantDashDot, xl::kMedium},
  };
  // The eleven line pairs fill rows 2 to 12 of column B, so row is 13 after the loop.
  std::int32_t row = 2;
  for (auto [style, weight] : lines) {
    CellFormat f;
    // The fonts vary by row: italic on even rows, underline on multiples of 3, strikethrough only
    // on row 4. Row 6, for example, is italic and underlined.
    f.font = Font{"Arial", 10, 46, false, row % 2 == 0, row % 3 == 0, row == 4};
    f.borders[BorderSlot(xl::kEdgeLeft)] = Line(style, weight, 12);
    f.borders[BorderSlot(xl::kEdgeRight)] = Line(style, weight, 53);
    // Odd rows are right/top with "0.00", even rows left/bottom with General. Each value is row ×
    // 1.25, so row 3 holds 3.75.
    f.horizontalAlignment = row % 2 ? xl::kHAlignRight : xl::kHAlignLeft;
    f.verticalAlignment = row % 2 ? xl::kVAlignTop : xl::kVAlignBottom;
    f.numberFormat = row % 2 ? "0.00" : "General";
    sheet.cells[{row, 2}] = Cell{row * 1.25, formats.intern(f)};
    ++row;
  }
  CellFormat diagonals;
  diagonals.borders[BorderSlot(xl::kDiagonalDown)] = Line(xl::kContinuous, xl::kThin, 3);
  diagonals.borders[BorderSlot(xl::kDiagonalUp)] = Line(xl::kContinuous, xl::kThin, 3);
  sheet.cells[{row, 1}] = Cell{std::monostate{}, formats.intern(diagonals)};
  CellFormat up;
  up.borders[BorderSlot(xl::kDiagonalUp)] = Line(xl::kDash, xl::kMedium, 45);
  up.wrapText = true;
  up.font.colorIndex = 32;  // the same blue as 5: the index itself must survive
  sheet.cells[{row, 2}] = Cell{std::string("two\nlines"), formats.intern(up)};
  sheet.cells[{row, 3}] = Cell{true, 0};
  sheet.cells[{row, 4}] = Cell{std::string("-12.5"), 0};  // a text stays a text
  // With row 13, this merges A14:C15. Its top-left cell gets the title format and a small negative
  // number.
  sheet.mergedAreas.push_back(RangeRef{{row + 1, 1}, {row + 2, 3}});
  sheet.cells[{row + 1, 1}] = Cell{-0.000125, formats.intern(title)};

  // Heights run from 6 pt to 409.5 pt. Row 6 is hidden without a height of its own, and widths
  // include 0, 9 and 1000 pixels.
  sheet.rowHeights = {{1, 27.75}, {3, 6}, {5, 409.5}};
  sheet.hiddenRows[6] = true;
  sheet.columnPixels = {{1, 120}, {2, 9}, {3, 0}, {4, 64}, {5, 1000}};
  return book;
}

TEST(XlsxWriter, OpenpyxlReadsWhatWasWritten) {
  TempFolder dir;
  const Workbook book = SampleWorkbook();
  WriteXlsx(book, dir / "out.xlsx");
  // The output of openpyxl's dump splits into "cell " lines, compared in order, and the rest,
  // which is sorted and compared with SheetLines.
  std::istringstream reference(
      testing::RunFixtureScript("openpyxl_dump.py", {(dir / "out.xlsx").string()}));
  std::vector<std::string> expectedSheet, expectedCells;
  for (std::string line; std::getline(reference, line);)
    (line.rfind("cell ", 0) == 0 ? expectedCells : expectedSheet).push_back(line);
  std::sort(expectedSheet.begin(), expectedSheet.end());

  EXPECT_EQ(expectedSheet, testing::SheetLines(book));

  std::vector<std::string> cellLines;
  // cells iterates in key order, row first, and openpyxl's cell lines must come in that same
  // order.
  for (const auto& [at, cell] : book.sheets[0].cells)
    cellLines.push_back(testing::CellLine(book, 0, at));
  EXPECT_EQ(expectedCells, cellLines);
}

TEST(XlsxWriter, OurReaderReadsBackTheSameModel) {
  TempFolder dir;
  const Workbook book = SampleWorkbook();
  WriteXlsx(book, dir / "out.xlsx");
  const Workbook back = ReadXlsx(dir / "out.xlsx");
  ASSERT_EQ(back.sheets.size(), 1u);
  const Worksheet& sheet = back.sheets[0];
  const Worksheet& original = book.sheets[0];
  EXPECT_EQ(sheet.name, "Table");
  EXPECT_EQ(sheet.columnPixels, original.columnPixels);
  EXPECT_EQ(sheet.mergedAreas, original.mergedAreas);
  // Only the heights the original sets are checked, so extra entries read back are not an error.
  for (const auto& [r, h] : original.rowHeights) EXPECT_EQ(sheet.rowHeights.at(r), h) << r;
  EXPECT_TRUE(sheet.hiddenRows.at(6));
  // The same count, blank formatted cells such as D1 included.
  ASSERT_EQ(sheet.cells.size(), original.cells.size());
  for (const auto& [at, cell] : original.cells) {
    SCOPED_TRACE(testing::CellName(at));
    const Cell& read = sheet.cells.at(at);
    EXPECT_EQ(read.value, cell.value);
    // Format indices may change on the way through the file; only the formats themselves must be
    // equal.
    EXPECT_EQ(back.formats[read.format], book.formats[cell.format]);
  }
  // Equal formats are written once.
  std::set<std::uint32_t> used;
  for (const auto& [at, cell] : sheet.cells) used.insert(cell.format);
  std::set<std::uint32_t> usedOriginal;
  for (const auto& [at, cell] : original.cells) usedOriginal.insert(cell.format);
  // The same number of distinct indices on both sides shows that equal formats were neither split
  // nor merged.
  EXPECT_EQ(used.size(), usedOriginal.size());
}

TEST(XlsxWriter, ColumnWidthsInPixelsSurviveTheRoundTrip) {
  TempFolder dir;
  Workbook book;
  Worksheet& sheet = book.sheets.emplace_back();
  sheet.name = "Widths";
  // Every width from 1 to 400 pixels, one per column, must come back exactly after conversion to
  // the file's width units.
  for (std::int32_t px = 1; px <= 400; ++px) sheet.columnPixels[px] = px;
  WriteXlsx(book, dir / "widths.xlsx");
  EXPECT_EQ(ReadXlsx(dir / "widths.xlsx").sheets[0].columnPixels, sheet.columnPixels);
}

TEST(XlsxWriter, DefaultRowHeightAndColumnWidthAreKept) {
  TempFolder dir;
  Workbook book;
  Worksheet& sheet = book.sheets.emplace_back();
  sheet.name = "Defaults";
  sheet.defaultRowHeight = 12.75;
  sheet.defaultColumnPixels = 80;
  sheet.columnPixels[2] = 30;
  sheet.cells[{3, 3}] = Cell{1.0, 0};
  WriteXlsx(book, dir / "defaults.xlsx");
  const Worksheet back = ReadXlsx(dir / "defaults.xlsx").sheets[0];
  EXPECT_EQ(back.defaultRowHeight, 12.75);
  // Columns 1 and 3 have no width of their own, but they read back with the default of 80.
  EXPECT_EQ(back.columnPixels.at(1), 80);
  EXPECT_EQ(back.columnPixels.at(2), 30);
  EXPECT_EQ(back.columnPixels.at(3), 80);
}

TEST(XlsxWriter, WritesOneSheetOrAllAndKeepsTheActiveSheet) {
  TempFolder dir;
  Workbook book;
  for (const char* name : {"First", "Second", "Third"}) {
    Worksheet& sheet = book.sheets.emplace_back();
    sheet.name = name;
    sheet.cells[{1, 1}] = Cell{std::string(name), 0};
  }
  book.activeSheet = 2;
  WriteXlsx(book, dir / "all.xlsx");
  const Workbook all = ReadXlsx(dir / "all.xlsx");
  ASSERT_EQ(all.sheets.size(), 3u);
  EXPECT_EQ(all.activeSheet, 2u);

  // The sheet index is zero-based: 1 writes "Second", and 3 is past the last sheet, so it throws.
  WriteXlsx(book, 1, dir / "one.xlsx");
  const Workbook one = ReadXlsx(dir / "one.xlsx");
  ASSERT_EQ(one.sheets.size(), 1u);
  EXPECT_EQ(one.sheets[0].name, "Second");
  EXPECT_EQ(one.sheets[0].cells.at({1, 1}).value, CellValue(std::string("Second")));
  EXPECT_THROW(WriteXlsx(book, 3, dir / "none.xlsx"), FileError);
}

TEST(XlsxWriter, FailureLeavesTheExistingFileAndNoTemporaryFile) {
  TempFolder dir;
  const fs::path target = dir / "keep.xlsx";
  std::ofstream(target) << "previous content";
  Workbook book;
  // A '/' in the sheet name makes the write fail, and the error must name both the target and the
  // sheet.
  book.sheets.emplace_back().name = "bad/name";
  try {
    WriteXlsx(book, target);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("bad/name"), std::string::npos) << e.what();
  }
  std::ifstream in(target);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "previous content");
  // keep.xlsx is the only entry left, so the failed write left no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(XlsxWriter, UnwritableTargetNamesTheFile) {
  TempFolder dir;
  Workbook book;
  book.sheets.emplace_back().name = "Sheet1";
  // The parent folder does not exist, so the file cannot be created.
  const fs::path target = dir / "missing-folder" / "out.xlsx";
  try {
    WriteXlsx(book, target);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find(target.string()), std::string::npos) << e.what();
  }
}

TEST(XlsxWriter, LibreOfficeOpensTheFile) {
  // The test runs only when LibreOffice is at this fixed path.
  if (!fs::exists("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  TempFolder dir;
  WriteXlsx(SampleWorkbook(), dir / "out.xlsx");
  // HOME points at the temporary folder so LibreOffice keeps its profile there. The CSV is written
  // next to the input as out.csv.
  const std::string command =
      "cd " + testing::ShellQuote(dir.path().string()) +
      " && HOME=" + testing::ShellQuote(dir.path().string()) +
      " /usr/bin/soffice --headless --convert-to csv out.xlsx >/dev/null 2>&1";
  ASSERT_EQ(tabulo::testing::RunCommand(command).status, 0);
  std::ifstream csv(dir / "out.csv");
  std::string first;
  std::getline(csv, first);
  // Row 1 gives the title in A1 and three empty fields for B1 to D1, which lie inside the merged
  // area.
  EXPECT_EQ(first, "Quarterly report,,,");
}

}  // namespace
}  // namespace tabulo::spreadsheet
