// Export then load on the stand-ins: the loaded sheet shows what the source sheet
// showed, cell by cell, up to what the table block cannot carry (colours modulo
// the shared colour groups, whole-point font sizes, general alignment decided
// left or right, every border a continuous line).
#include <gtest/gtest.h>

#include <cmath>

#include "automation/activation.h"
#include "color/color_mapping.h"
#include "contract/host_contract.h"
#include "drawing/application.h"
#include "export/export_sheet.h"
#include "host/float_text.h"
#include "host/settings_store.h"
#include "load/fill_sheet.h"
#include "platform/registry_memory.h"
#include "platform/ui_recording.h"
#include "sheet_picture.h"
#include "spreadsheet/objects/application.h"

namespace tabulo::load {
namespace {

using automation::Dispatch;
using automation::ObjectPtr;
using testing::CellName;
using testing::Differences;
using testing::SheetPicture;

// Writes a source sheet through the spreadsheet's object model, as a user would.
class SheetWriter {
 public:
  explicit SheetWriter(Dispatch sheet) : sheet_(std::move(sheet)) {}

  // A fresh cell object is fetched through cells.item on every call.
  Dispatch Cell(std::int32_t r, std::int32_t c) const {
    return sheet_.get("cells").call("item", r, c);
  }
  // Puts the value through the item property with its row and column arguments. Each builder
  // method returns *this, so calls can be chained per cell.
  const SheetWriter& Text(std::int32_t r, std::int32_t c, const std::string& text) const {
    sheet_.get("cells").put("item", r, c, text);
    return *this;
  }
  const SheetWriter& Font(std::int32_t r, std::int32_t c, const std::string& name, double size,
                          std::int32_t colorIndex) const {
    Dispatch font = Cell(r, c).get("font");
    font.put("name", name);
    font.put("size", size);
    font.put("colorindex", colorIndex);
    return *this;
  }
  const SheetWriter& Align(std::int32_t r, std::int32_t c, std::int32_t h, std::int32_t v) const {
    Cell(r, c).put("horizontalalignment", h);
    Cell(r, c).put("verticalalignment", v);
    return *this;
  }
  const SheetWriter& Wrap(std::int32_t r, std::int32_t c) const {
    Cell(r, c).put("WrapText", true);
    return *this;
  }
  // The default line style 1 is a continuous line.
  const SheetWriter& Border(std::int32_t r, std::int32_t c, std::int32_t index,
                            std::int32_t colorIndex, std::int32_t lineStyle = 1) const {
    Dispatch border = Cell(r, c).get("borders").call("Item", index);
    border.put("LineStyle", lineStyle);
    border.put("colorindex", colorIndex);
    return *this;
  }
  // Draws all four edges of one cell.
  const SheetWriter& Box(std::int32_t r, std::int32_t c, std::int32_t colorIndex) const {
    for (std::int32_t index : {xl::kEdgeTop, xl::kEdgeLeft, xl::kEdgeBottom, xl::kEdgeRight})
      Border(r, c, index, colorIndex);
    return *this;
  }
  // The outline of the merged area r1:r2 × c1:c2, drawn on its perimeter cells.
  const SheetWriter& Outline(std::int32_t r1, std::int32_t c1, std::int32_t r2, std::int32_t c2,
                             std::int32_t colorIndex) const {
    // Top and bottom go on every column of the area, left and right on every row. Corner cells
    // therefore get two edges each.
    for (std::int32_t c = c1; c <= c2; ++c) {
      Border(r1, c, xl::kEdgeTop, colorIndex);
      Border(r2, c, xl::kEdgeBottom, colorIndex);
    }
    for (std::int32_t r = r1; r <= r2; ++r) {
      Border(r, c1, xl::kEdgeLeft, colorIndex);
      Border(r, c2, xl::kEdgeRight, colorIndex);
    }
    return *this;
  }
  const SheetWriter& Merge(const std::string& address) const {
    sheet_.get("range", address).put("mergecells", true);
    return *this;
  }
  const SheetWriter& RowHeight(std::int32_t r, double points) const {
    sheet_.get("rows", r).put("rowheight", points);
    return *this;
  }
  const SheetWriter& ColumnWidth(std::int32_t c, double characters) const {
    sheet_.get("Columns", c).put("ColumnWidth", characters);
    return *this;
  }

 private:
  Dispatch sheet_;
};

// The two export settings that the suite is parameterised over.
struct Settings {
  bool colorByLayer = false;
  bool fontByLayer = false;
};

// The source sheet as the loaded sheet must show it.
SheetPicture Expected(SheetPicture picture, const Settings& settings,
                      const std::string& defaultFont) {
  // With colour by layer every colour is expected back as index 1. Otherwise a palette index goes
  // to ACI and back, so it returns as the palette index of its shared colour group.
  auto colour = [&](std::int32_t index) {
    return settings.colorByLayer ? 1 : color::ExcelColorForAci(color::AciForExcelColor(index));
  };
  // Only set edges carry a colour. Unset edges keep 0 on both sides of the comparison.
  auto edge = [&](testing::EdgePicture& e) {
    if (e.set) e.color = colour(e.color);
  };
  for (testing::CellPicture& cell : picture.cells) {
    edge(cell.top);
    edge(cell.left);
    edge(cell.diagonalDown);
    edge(cell.diagonalUp);
    if (cell.fontName.empty()) continue;  // no text
    if (settings.fontByLayer) cell.fontName = defaultFont;
    // For example, 11.5 becomes 12 and 10.5 becomes 10.
    cell.fontSize = std::nearbyint(cell.fontSize);  // whole points, half to even
    cell.fontColor = colour(cell.fontColor);
    // The attachment point carries the alignments; general goes left or right by
    // the displayed text, and whatever has no attachment point comes back at the
    // bottom left.
    std::int32_t h = cell.horizontal;
    // Text that host::IsFloatText accepts with '.' as the decimal separator is expected on the
    // right. Any other text is expected on the left.
    if (h == xl::kHAlignGeneral)
      h = host::IsFloatText(cell.text, '.') ? xl::kHAlignRight : xl::kHAlignLeft;
    // Only the nine pairs of left, centre or right with top, centre or bottom map to an attachment
    // point. For example, C3 (justify, top) is expected back as left and bottom.
    const bool hasPoint =
        (h == xl::kHAlignLeft || h == xl::kHAlignCenter || h == xl::kHAlignRight) &&
        (cell.vertical == xl::kVAlignTop || cell.vertical == xl::kVAlignCenter ||
         cell.vertical == xl::kVAlignBottom);
    cell.horizontal = hasPoint ? h : xl::kHAlignLeft;
    cell.vertical = hasPoint ? cell.vertical : xl::kVAlignBottom;
  }
  return picture;
}

class RoundTripTest : public ::testing::TestWithParam<Settings> {
 protected:
  RoundTripTest() {
    // The registry member is declared first, so it is already installed when these settings are
    // written. The export reads them from it.
    host::WriteExportSettings({GetParam().colorByLayer, 2.5, GetParam().fontByLayer});
  }

  Dispatch SourceSheet() const { return Dispatch(ObjectPtr(source)).get("activesheet"); }
  Dispatch TargetSheet() const { return Dispatch(ObjectPtr(target)).get("activesheet"); }

  // Exports the source sheet, loads the table back into the target, and compares
  // the two sheets over the source's grid (rows and columns from 1 to the end of
  // its used range).
  void RoundTrip() {
    // The last row is the first used row plus the count, minus 1. For a used range C5:D6 that is 5
    // + 2 - 1 = 6, so the grid still starts at row 1, column 1.
    Dispatch used = SourceSheet().get("usedrange");
    const std::int32_t rows =
        used.get("row").toInt32() + used.get("rows").get("count").toInt32() - 1;
    const std::int32_t columns =
        used.get("column").toInt32() + used.get("Columns").get("count").toInt32() - 1;
    const SheetPicture source = testing::Capture(SourceSheet(), rows, columns);
    // Read from the target before loading. This is the font expected in every text cell when fonts
    // go by layer.
    const std::string defaultFont =
        TargetSheet().get("cells").call("item", 1, 1).get("font").get("name").toString();

    exporting::ExportSheetToDrawing(this->source, 0, 0, 0);
    Dispatch modelSpace = Dispatch(ObjectPtr(acad)).get("activedocument").get("modelspace");
    // Takes the last entity in model space as the table reference that the export just added.
    Dispatch reference = modelSpace.call("item", modelSpace.get("count").toInt32() - 1);
    FillSheet(target, static_cast<std::uint32_t>(reference.get("ObjectID").toInt32()));
    // The streamed message is evaluated only when the assertion fails, so [0] is read only when an
    // error box exists.
    ASSERT_TRUE(ui->EntriesStartingWith("ErrorBox").empty())
        << ui->EntriesStartingWith("ErrorBox")[0];
    ASSERT_TRUE(target->visible());

    // Both pictures are kept in members, so a test can edit the target and compare it against
    // expected again.
    loaded = testing::Capture(TargetSheet(), rows, columns);
    expected = Expected(source, GetParam(), defaultFont);
    std::vector<std::string> differences = Differences(expected, loaded);
    for (const std::string& d : differences) ADD_FAILURE() << d;
  }

  // Members are built in declaration order. The registry and UI scopes exist before any
  // application is made and outlive them all.
  platform::ScopedRegistry registry{std::make_shared<platform::MemoryRegistry>()};
  std::shared_ptr<platform::RecordingUi> ui = std::make_shared<platform::RecordingUi>();
  platform::ScopedUi uiScope{ui};
  std::shared_ptr<drawing::Application> acad = drawing::MakeApplication();
  // Registers the drawing application under this name as a running object, so the export and load
  // can find it.
  automation::Registration running = automation::RegisterActiveObject("AutoCAD.Application", acad);
  std::shared_ptr<spreadsheet::Application> source =
      std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook());
  std::shared_ptr<spreadsheet::Application> target =
      std::make_shared<spreadsheet::Application>(spreadsheet::NewWorkbook());
  // Built after source, which is declared above it, because SourceSheet reads source.
  SheetWriter write{SourceSheet()};
  SheetPicture expected, loaded;
};

TEST_P(RoundTripTest, FormattedSheet) {
  write.RowHeight(1, 20).RowHeight(2, 15).RowHeight(3, 30).RowHeight(5, 18).RowHeight(6, 25);
  write.ColumnWidth(1, 12).ColumnWidth(3, 20).ColumnWidth(4, 10).ColumnWidth(5, 15);

  write.Text(1, 1, "Name")
      .Font(1, 1, "Arial", 10, 3)
      .Align(1, 1, xl::kHAlignCenter, xl::kVAlignCenter)
      .Box(1, 1, 3);
  // General alignment with "12.5" is expected back on the right, and 11.5 points as 12.
  write.Text(1, 2, "12.5")
      .Font(1, 2, "Times New Roman", 11.5, 1)
      .Align(1, 2, xl::kHAlignGeneral, xl::kVAlignTop);
  write.Border(1, 2, xl::kEdgeBottom, 5);
  write.Text(1, 3, "Total\nSum")
      .Font(1, 3, "Arial", 14, 5)
      .Align(1, 3, xl::kHAlignLeft, xl::kVAlignTop)
      .Wrap(1, 3);
  write.Border(1, 3, xl::kEdgeRight, 10)
      .Border(1, 4, xl::kEdgeLeft, 12);  // the left cell's edge wins
  write.Text(1, 4, "x")
      .Font(1, 4, "Courier New", 8, 53)
      .Align(1, 4, xl::kHAlignRight, xl::kVAlignBottom);
  // Under half-to-even, 10.5 points is expected back as 10.
  write.Text(1, 5, "10.5pt").Font(1, 5, "Arial", 10.5, 10);

  write.Text(2, 1, "Merged")
      .Font(2, 1, "Verdana", 16, 46)
      .Align(2, 1, xl::kHAlignCenter, xl::kVAlignCenter);
  write.Merge("A2:B3").Outline(2, 1, 3, 2, 46).Border(2, 1, xl::kDiagonalDown, 10);
  write.Text(2, 3, "  spaced  ").Font(2, 3, "Arial", 20, 2);
  // Capture records only whether a line is set and its colour, so the dash style is not compared.
  write.Border(2, 4, xl::kEdgeTop, xl::kColorIndexAutomatic, xl::kDash);
  write.Text(3, 3, "justified").Align(3, 3, xl::kHAlignJustify, xl::kVAlignTop);
  // General alignment with "-325" is decided by IsFloatText, like "12.5" above.
  write.Text(3, 4, "-325").Align(3, 4, xl::kHAlignGeneral, xl::kVAlignCenter);
  write.Border(3, 5, xl::kEdgeRight, 3);

  write.Text(4, 1, "a").Box(4, 1, 1).Border(4, 2, xl::kEdgeLeft, 3);  // A4's right edge wins
  write.Text(4, 5, "top right")
      .Font(4, 5, "Arial", 9, 55)
      .Align(4, 5, xl::kHAlignRight, xl::kVAlignTop);
  write.Text(5, 2, "7").Align(5, 2, xl::kHAlignGeneral, xl::kVAlignCenter);

  write.Text(5, 4, "diag").Align(5, 4, xl::kHAlignRight, xl::kVAlignBottom);
  write.Merge("D5:E6").Outline(5, 4, 6, 5, 3).Border(5, 4, xl::kDiagonalUp, 3);
  write.Text(6, 1, "last")
      .Align(6, 1, xl::kHAlignCenter, xl::kVAlignBottom)
      .Border(6, 1, xl::kEdgeBottom, 3);

  RoundTrip();
}

// The used range starts at C5, but the picture still covers rows and columns from 1. The empty
// cells there must stay empty after loading.
TEST_P(RoundTripTest, UsedRangeStartingAtC5) {
  write.RowHeight(5, 22).RowHeight(6, 16).ColumnWidth(3, 14).ColumnWidth(4, 9);
  write.Text(5, 3, "left").Font(5, 3, "Arial", 12, 3).Box(5, 3, 3);
  write.Text(5, 4, "12").Border(5, 4, xl::kDiagonalDown, 5);
  write.Text(6, 3, "wide")
      .Align(6, 3, xl::kHAlignCenter, xl::kVAlignCenter)
      .Font(6, 3, "Arial", 11.5, 12);
  write.Merge("C6:D6").Outline(6, 3, 6, 4, 46).Border(6, 3, xl::kDiagonalUp, 46);
  RoundTrip();
}

// The comparison itself: one border lost or one font size off by one in the
// loaded sheet shows up as a difference in exactly that cell.
TEST_P(RoundTripTest, ComparisonCatchesASingleLostBorderOrSizeOffByOne) {
  write.Text(1, 1, "a").Font(1, 1, "Arial", 11.5, 1).Box(1, 1, 3);
  write.Text(2, 2, "b").Box(2, 2, 3);
  RoundTrip();
  if (HasFailure()) return;

  const Dispatch border =
      TargetSheet().get("cells").call("item", 3, 2).get("borders").call("Item", xl::kEdgeTop);
  border.put("LineStyle", xl::kLineStyleNone);  // B2's bottom edge, as loaded
  std::vector<std::string> differences =
      Differences(expected, testing::Capture(TargetSheet(), 2, 2));
  ASSERT_EQ(differences.size(), 1u) << ::testing::PrintToString(differences);
  EXPECT_TRUE(differences[0].starts_with("B3:")) << differences[0];

  // Restores the line with its expected colour, so the next difference comes from the font size
  // alone.
  border.put("LineStyle", 1);
  border.put("colorindex", expected.at(3, 2).top.color);
  // Expected is 12, from 11.5 rounded, so 11 is off by one in A1.
  TargetSheet().get("cells").call("item", 1, 1).get("font").put("size", 11);
  differences = Differences(expected, testing::Capture(TargetSheet(), 2, 2));
  ASSERT_EQ(differences.size(), 1u) << ::testing::PrintToString(differences);
  EXPECT_TRUE(differences[0].starts_with("A1:")) << differences[0];
}

// Each test runs with both settings off and both on. The name generator gives names such as
// XlsColorsXlsFonts.
INSTANTIATE_TEST_SUITE_P(Settings, RoundTripTest,
                         ::testing::Values(Settings{false, false}, Settings{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.colorByLayer ? "ColorByLayer"
                                                                      : "XlsColors") +
                                  (info.param.fontByLayer ? "FontByLayer" : "XlsFonts");
                         });

}  // namespace
}  // namespace tabulo::load
