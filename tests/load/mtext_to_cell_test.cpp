/*
 * Tests MTextToCell, which reads an MText entity's insertion point, text, width, height, colour
 * and attachment point and writes them to the matching cell of a sheet. The fixture wraps a sheet
 * object and a FakeMText in RecordingObjects that share one CallLog, so a test sets fields on the
 * fake text, calls Run, and then checks the recorded reads or writes in order. The default
 * insertion point (120, -20) lands in row 2, column 3: 120 lies between column edges 112 and 162,
 * and y = -20 is 20 below the table's top, between row edges 15 and 35.
 */
#include "load/mtext_to_cell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/error.h"
#include "support/fake_entities.h"

namespace tabulo::load {
namespace {

using tabulo::testing::CallLog;
using tabulo::testing::FakeMText;
using tabulo::testing::RecordingObject;
using tabulo::testing::SinkObject;
using tabulo::testing::Writes;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class MTextToCellTest : public ::testing::Test {
 protected:
  MTextToCellTest() {
    // Four column edges make three columns. Row edges count downwards from the top at y = 0, which
    // is why the cases below use negative y for points inside the table.
    state.ColumnEdges = {0.0, 48.0, 112.0, 162.0};
    state.RowEdges = {0.0, 15.0, 35.0, 47.75};
    text->insertion = {120, -20};  // inside cell (2, 3)
    text->contents = "Total";
  }
  // The entity is wrapped again on every run, so a test may change fields of text between runs.
  // The log is not cleared here, so looping tests call log->clear() before each run.
  void Run() {
    auto entity = RecordingObject::Wrap(text, "mtext", log);
    MTextToCell(automation::Dispatch(automation::ObjectPtr(sheet)),
                automation::Dispatch(automation::ObjectPtr(entity)), state);
  }

  // Both wrappers share this log, so reads from the entity and writes to the sheet end up in one
  // ordered list.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<RecordingObject> sheet =
      RecordingObject::Wrap(std::make_shared<SinkObject>(), "sheet", log);
  std::shared_ptr<FakeMText> text = std::make_shared<FakeMText>();
  LoadState state;
};

// Each field leads to one write. The \f code gives the font name, \P becomes a newline, a non-zero
// width turns on wrapping, height 7.475 becomes size 12, colour 1 becomes colour index 3, and
// attachment point 6 becomes right (-4152) and centre (-4108).
TEST_F(MTextToCellTest, WritesEverythingToTheCellOfTheInsertionPoint) {
  text->contents = R"(\fArial;Total\PSum)";
  text->width = 60.5;
  text->height = 7.475;
  text->color = 1;
  text->attachmentPoint = 6;
  Run();
  EXPECT_THAT(Writes(*log), ElementsAre("sheet.cells.item(2, 3).font.name = \"Arial\"",
                                        "sheet.cells.item(2, 3) = \"Total\\nSum\"",
                                        "sheet.cells.item(2, 3).WrapText = True",
                                        "sheet.cells.item(2, 3).font.size = 12",
                                        "sheet.cells.item(2, 3).font.colorindex = 3u8",
                                        "sheet.cells(2, 3).horizontalalignment = -4152i16",
                                        "sheet.cells(2, 3).verticalalignment = -4108i16"))
      << log->dump();
}

// The insertion point is read first, because it picks the cell that every later write targets.
TEST_F(MTextToCellTest, EntityReadInOrder) {
  Run();
  std::vector<std::string> reads;
  for (const auto& call : log->calls())
    if (call.path == "mtext") reads.push_back(call.member);
  EXPECT_THAT(reads, ElementsAre("InsertionPoint", "textstring", "width", "height", "color",
                                 "AttachmentPoint"));
}

// Without a \f code no font name is written. With the fake's other defaults, no WrapText write
// appears, the size is 10 and the colour index is 1.
TEST_F(MTextToCellTest, WithoutFontCodeNoFontNameAndWidthZeroKeepsWrapping) {
  Run();
  EXPECT_THAT(Writes(*log), ElementsAre("sheet.cells.item(2, 3) = \"Total\"",
                                        "sheet.cells.item(2, 3).font.size = 10",
                                        "sheet.cells.item(2, 3).font.colorindex = 1u8",
                                        "sheet.cells(2, 3).horizontalalignment = -4131i16",
                                        "sheet.cells(2, 3).verticalalignment = -4160i16"));
}

// Points 1 to 9 run row by row: top, middle, bottom, and within each row left, centre, right.
TEST_F(MTextToCellTest, AttachmentPointsToAlignments) {
  const struct {
    std::int32_t point;
    const char *horizontal, *vertical;
  } cases[] = {
      {1, "-4131i16", "-4160i16"}, {2, "-4108i16", "-4160i16"}, {3, "-4152i16", "-4160i16"},
      {4, "-4131i16", "-4108i16"}, {5, "-4108i16", "-4108i16"}, {6, "-4152i16", "-4108i16"},
      {7, "-4131i16", "-4107i16"}, {8, "-4108i16", "-4107i16"}, {9, "-4152i16", "-4107i16"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.point);
    log->clear();
    text->attachmentPoint = c.point;
    Run();
    std::vector<std::string> writes = Writes(*log);
    // With no font code and no wrapping there are exactly five writes: text, size, colour, then
    // the two alignments, at indices 3 and 4.
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[3], std::string("sheet.cells(2, 3).horizontalalignment = ") + c.horizontal);
    EXPECT_EQ(writes[4], std::string("sheet.cells(2, 3).verticalalignment = ") + c.vertical);
  }
}

// Width 1 adds the WrapText write. Points outside 1..9 write neither alignment, so only four
// writes remain.
TEST_F(MTextToCellTest, OtherAttachmentPointsWriteNoAlignment) {
  for (std::int32_t point : {0, 10, -1}) {
    SCOPED_TRACE(point);
    log->clear();
    text->attachmentPoint = point;
    text->width = 1;
    Run();
    EXPECT_THAT(Writes(*log), ElementsAre("sheet.cells.item(2, 3) = \"Total\"",
                                          "sheet.cells.item(2, 3).WrapText = True",
                                          "sheet.cells.item(2, 3).font.size = 10",
                                          "sheet.cells.item(2, 3).font.colorindex = 1u8"));
  }
}

// A point on an edge belongs to the interval that starts there. A point outside the edges gives
// index 0. For example, -1 lies left of column edge 0, and y = -50 is past the last row edge
// 47.75.
TEST_F(MTextToCellTest, PointsOnEdgesBelongToTheCellRightAndBelow) {
  const struct {
    const char* name;
    automation::Point3 point;
    const char* cell;
  } cases[] = {
      {"bottom-left corner of A1", {0, -15}, "sheet.cells.item(2, 1)"},
      {"top-left corner of B1", {48, 0}, "sheet.cells.item(1, 2)"},
      {"left of the table", {-1, -5}, "sheet.cells.item(1, 0)"},
      {"below the table", {5, -50}, "sheet.cells.item(0, 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    log->clear();
    text->insertion = c.point;
    Run();
    EXPECT_EQ(Writes(*log).front(), std::string(c.cell) + " = \"Total\"");
  }
}

// A height that arrives as a Currency variant must give the same font size as the same value
// arriving as a double.
TEST_F(MTextToCellTest, HeightArrivingAsCurrency) {
  text->height = automation::Currency{74750};  // 7.475
  Run();
  EXPECT_THAT(Writes(*log), Contains("sheet.cells.item(2, 3).font.size = 12"));
}

// failMember makes the put of size throw. The text write made before it stays in the log, and the
// colour write after it is never attempted.
TEST_F(MTextToCellTest, AFailureKeepsTheWritesMade) {
  log->failMember("size", "Unable to set the Size property of the Font class");
  EXPECT_THROW(Run(), automation::Error);
  std::vector<std::string> writes = Writes(*log);
  EXPECT_THAT(writes, Contains("sheet.cells.item(2, 3) = \"Total\""));
  EXPECT_THAT(writes, Not(Contains("sheet.cells.item(2, 3).font.colorindex = 1u8")));
}

}  // namespace
}  // namespace tabulo::load
