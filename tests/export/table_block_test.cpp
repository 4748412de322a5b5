// Table blocks: removal of the unused ones, the next free name, creation and the
// table reference.
#include "export/table_block.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "automation/error.h"
#include "export_fixture.h"

namespace tabulo::exporting::test {
namespace {

using Names = std::vector<std::string>;

class TableBlockTest : public ExportTest {
 protected:
  // The drawing application exists before any export, so addBlock can fill it, and
  // startDrawingHost then registers this same `acad` instead of making a new one.
  TableBlockTest() { acad = drawing::MakeApplication(); }

  // Adds an empty block at the origin, passing the name by reference. When `inserted` is set, a
  // reference to it in model space puts the block in use.
  void addBlock(const std::string& name, bool inserted) {
    Variant blockName(name);
    std::vector<Variant> args{Variant(automation::MakePoint(0, 0, 0)), Variant::RefTo(blockName)};
    document().get("blocks").invoke("add", args);
    if (inserted) InsertTableReference(document().get("modelspace"), {0, 0, 0}, name, 1.0);
  }
  // Sorted because the tests check which names exist, not their order in the collection.
  std::vector<std::string> sortedBlockNames() const {
    Names names = blockNames();
    std::sort(names.begin(), names.end());
    return names;
  }
  const Workbook book = SheetBuilder().value(1, 1, "x").build();
};

// The collection holds *Model_Space, *Paper_Space, 001 and 002 at indices 0 to 3. Walking down,
// 002 is deleted first, and then deleting 001 fails because it is referenced. The new table then
// takes the freed name 002, since 001 still exists.
TEST_F(TableBlockTest, UnusedTableBlockIsRemovedAndItsNameTakenAgain) {
  addBlock("TabuloBk001", true);
  addBlock("TabuloBk002", false);
  exportSheet(book);
  EXPECT_EQ(sortedBlockNames(),
            (Names{"*Model_Space", "*Paper_Space", "TabuloBk001", "TabuloBk002"}));
  EXPECT_EQ(lastReference().get("name").toString(), "TabuloBk002");
  EXPECT_EQ(blockEntities("TabuloBk002").size(), 1u);
  // Both were asked to go; the inserted one refused, quietly.
  auto deletes = log->callsTo("delete");
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_FALSE(deletes[0].error.has_value());
  EXPECT_TRUE(deletes[1].error.has_value());
  EXPECT_EQ(ui->EntriesStartingWith("ErrorBox"), Names{});
}

// The lowercase block fails the case-sensitive prefix test, so there is no delete. The host's
// lookup finds it under TabuloBk001, so the name chooser moves on to 002.
TEST_F(TableBlockTest, PrefixIsCaseSensitiveButTheHostsNamesAreNot) {
  addBlock("tabulobk001", false);
  exportSheet(book);
  EXPECT_FALSE(log->called("delete"));
  // The host finds tabulobk001 under TabuloBk001, so the next name is taken.
  EXPECT_EQ(sortedBlockNames(),
            (Names{"*Model_Space", "*Paper_Space", "TabuloBk002", "tabulobk001"}));
}

// With the two spaces first, the blocks sit at indices 0 to 4, and item(3) is TabuloBk002. Its
// name failure only skips that block: the walk still reaches item(0), 001 and 003 are removed, and
// the new table reuses 001.
TEST_F(TableBlockTest, BlocksAreVisitedFromTheLastIndexDownAndEachFailureStaysLocal) {
  for (const char* name : {"TabuloBk001", "TabuloBk002", "TabuloBk003"}) addBlock(name, false);
  // Index 3 is TabuloBk002: its name cannot be read, so it stays.
  log->failWhen({"name", "blocks.item(3)", std::nullopt, 0}, "Unable to read the name.");
  exportSheet(book);
  Names visited;
  for (const auto& call : log->callsTo("name"))
    if (call.path.find("blocks.item(") != std::string::npos) visited.push_back(call.path);
  EXPECT_EQ(visited,
            (Names{"acad.activedocument.blocks.item(4)", "acad.activedocument.blocks.item(3)",
                   "acad.activedocument.blocks.item(2)", "acad.activedocument.blocks.item(1)",
                   "acad.activedocument.blocks.item(0)"}));
  EXPECT_EQ(sortedBlockNames(),
            (Names{"*Model_Space", "*Paper_Space", "TabuloBk001", "TabuloBk002"}));
  EXPECT_EQ(lastReference().get("name").toString(), "TabuloBk001");
}

// The second export gets 002 because 001 is still referenced. Erasing model-space item 0 removes
// the first reference, so the third export deletes 001 and reuses its name. There is one create
// progress entry per export.
TEST_F(TableBlockTest, SecondExportKeepsTheFirstTableUntilItsReferenceIsErased) {
  exportSheet(book);
  exportSheet(book);
  EXPECT_EQ(lastReference().get("name").toString(), "TabuloBk002");
  document().get("modelspace").get("item", 0).get("Delete");
  exportSheet(book);
  EXPECT_EQ(sortedBlockNames(),
            (Names{"*Model_Space", "*Paper_Space", "TabuloBk001", "TabuloBk002"}));
  EXPECT_EQ(lastReference().get("name").toString(), "TabuloBk001");
  EXPECT_EQ(ui->EntriesStartingWith("Progress: create").size(), 3u);
}

// The block origin is always (0, 0, 0), while the point given to the export is passed by reference
// to insertblock. The last insertblock argument is rendered as 0.
TEST_F(TableBlockTest, CreationAndInsertionArguments) {
  exportSheet(book, {5, 6, 7});
  auto add = log->callsTo("add");
  ASSERT_FALSE(add.empty());
  EXPECT_EQ(add[0].target(),
            "acad.activedocument.blocks.add([lb 0: 0.0, 0.0, 0.0], &\"TabuloBk001\")");
  Dispatch definition = block("TabuloBk001");
  EXPECT_EQ(automation::ToPoint(definition.get("origin").value()), (Point3{0, 0, 0}));
  auto insert = log->callsTo("insertblock");
  ASSERT_EQ(insert.size(), 1u);
  EXPECT_EQ(insert[0].renderedArgs.front(), "&[lb 0: 5.0, 6.0, 7.0]");
  EXPECT_EQ(insert[0].renderedArgs.back(), "0");
}

// A block collection that answers item(name) for the first `taken` table block
// names, and Nothing for `nothingAt`.
class FakeBlocks : public automation::Object {
 public:
  FakeBlocks(int taken, int nothingAt) : taken_(taken), nothingAt_(nothingAt) {}
  // Checks that it gets exactly one by-reference argument. It returns Nothing for `nothingAt`,
  // throws "Key not found" above `taken`, and otherwise returns a non-null object.
  Variant invoke(std::string_view member, automation::CallKind, std::span<Variant> args) override {
    EXPECT_EQ(member, "item");
    automation::ExpectArgs("item", args, 1, 1);
    EXPECT_TRUE(args[0].isByRef());
    std::string name = args[0].toString();
    ++lookups;
    // std::stoi would throw if the text after the prefix were not digits. Every name the chooser
    // asks for here carries the prefix and a number.
    int number = std::stoi(name.substr(kTableBlockPrefix.size()));
    if (number == nothingAt_) return Variant(ObjectPtr());
    if (number > taken_) throw automation::Error("Key not found");
    return Variant(ObjectPtr(std::make_shared<FakeBlocks>(0, 0)));
  }
  int lookups = 0;

 private:
  int taken_, nothingAt_;
};

// The cases give: nothing taken yields 001, and 999 taken yields 1000. Five taken with Nothing at
// 3 yields 003, so a Nothing answer counts as a free name, just like "Key not found".
TEST(TableBlockNameTest, FirstNameTheCollectionDoesNotHave) {
  struct Case {
    int taken, nothingAt;
    std::string expected;
  } cases[] = {{0, 0, "TabuloBk001"},
               {1, 0, "TabuloBk002"},
               {999, 0, "TabuloBk1000"},
               {5, 3, "TabuloBk003"}};
  for (const Case& c : cases) {
    auto blocks = std::make_shared<FakeBlocks>(c.taken, c.nothingAt);
    EXPECT_EQ(ChooseTableBlockName(Dispatch(ObjectPtr(blocks))), c.expected);
  }
}

}  // namespace
}  // namespace tabulo::exporting::test
