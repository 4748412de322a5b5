/*
 * Tests MemberTable, the case-insensitive name lookup behind objects' invoke. Numbered builds a
 * table whose handler for the i-th name returns i, so a lookup's result shows which entry it
 * reached. Call and ErrorText run invoke on a fresh Target and return the result or the Error
 * text. The tests cover case folding, names that differ only slightly, growth to 300 entries,
 * error messages, duplicate names, copies that outlive their source, lookups through reused
 * buffers, by-reference arguments and read-only properties.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "automation/error.h"
#include "automation/object.h"

namespace tabulo::automation {
namespace {

// The object each handler receives; calls counts how many times a handler ran on it, and only the
// read-only test reads it.
struct Target {
  int calls = 0;
};

// A table whose handler i returns i, over the given names.
MemberTable<Target> Numbered(const std::vector<std::string>& names) {
  // Each lambda captures its own i by value, so for {"a", "b"} the handler for "b" returns 1 even
  // after the loop has moved on.
  MemberTable<Target> table;
  for (std::size_t i = 0; i < names.size(); ++i)
    table.add(names[i], [i](Target& self, CallKind, std::span<Variant>) {
      ++self.calls;
      return Variant(static_cast<std::int32_t>(i));
    });
  return table;
}

// Reads the member with no arguments on a fresh Target; an unknown name throws out of the test, so
// it is used only for names expected to be found.
std::int32_t Call(const MemberTable<Target>& table, std::string_view member) {
  Target target;
  return table.invoke(target, "Target", member, CallKind::Get, {}).toInt32();
}

// Folds only a to z and leaves every other byte, such as '`' or '{', as it is, so the upper-case
// forms do not depend on the process locale.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Returns the text of the Error that invoke throws, or "no error" when the call succeeds; the
// arguments are copied into a vector that invoke sees as a span.
std::string ErrorText(const MemberTable<Target>& table, std::string_view member, CallKind kind,
                      std::vector<Variant> args = {}) {
  Target target;
  try {
    table.invoke(target, "Target", member, kind, args);
  } catch (const Error& e) {
    return e.what();
  }
  return "no error";
}

// Names of every length the hash reads differently (under four bytes, four to
// seven, whole words with and without a tail), found in any case.
TEST(MemberTableTest, FindsEachNameInAnyCase) {
  // The names run from one byte to 31 bytes and mix upper, lower and mixed case.
  const std::vector<std::string> names = {"x",
                                          "Id",
                                          "row",
                                          "Item",
                                          "Count",
                                          "Borders",
                                          "LineStyle",
                                          "colorindex",
                                          "MergeCells",
                                          "WrapText",
                                          "CountLarge",
                                          "HorizontalAlignment",
                                          "VerticalAlignment",
                                          "NumberFormatLocal",
                                          "AddMTextWithAnUnusuallyLongName"};
  const MemberTable<Target> table = Numbered(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(Call(table, names[i]), static_cast<std::int32_t>(i));
    EXPECT_EQ(Call(table, LowerCase(names[i])), static_cast<std::int32_t>(i));
    EXPECT_EQ(Call(table, Upper(names[i])), static_cast<std::int32_t>(i));
    EXPECT_TRUE(table.has(Upper(names[i])));
  }
}

// Bytes that differ only in bit 5 but are not letters of different case stay
// different members; so do names sharing a prefix or their first and last bytes.
TEST(MemberTableTest, TellsApartNamesThatOnlyLookAlike) {
  // Pairs that differ only in bit 5: '@' and '`', '[' and '{', '_' and 0x7F, '0' and 0x10. The
  // 0x7F entry is split into two literals because a hex escape keeps reading hex digits and would
  // take in the 'b'.
  const std::vector<std::string> names = {"@x",
                                          "`x",
                                          "get[0]",
                                          "get{0}",
                                          "a_b",
                                          "a\x7f"
                                          "b",
                                          "abc",
                                          "acc",
                                          "Columns",
                                          "column",
                                          "ColumnWidth",
                                          "ColumnWidths",
                                          "0",
                                          "\x10"};
  const MemberTable<Target> table = Numbered(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(Call(table, names[i]), static_cast<std::int32_t>(i));
  }
  // A trailing space, a shorter prefix and the empty name are all unknown.
  EXPECT_FALSE(table.has("columnwidth "));
  EXPECT_FALSE(table.has("colum"));
  EXPECT_FALSE(table.has(""));
}

// Enough members to grow the table several times and make probes run on.
TEST(MemberTableTest, FindsEveryOneOfManyMembers) {
  std::vector<std::string> names;
  // Names run from Member0 to Member299 and are looked up in lower case, so Member300 is just past
  // the end.
  for (int i = 0; i < 300; ++i) names.push_back("Member" + std::to_string(i));
  const MemberTable<Target> table = Numbered(names);
  for (std::size_t i = 0; i < names.size(); ++i)
    ASSERT_EQ(Call(table, LowerCase(names[i])), static_cast<std::int32_t>(i)) << names[i];
  EXPECT_FALSE(table.has("member300"));
}

// The message names the member as the caller wrote it ("Valeu", "value"), and an empty table
// refuses a Put with the same text.
TEST(MemberTableTest, UnknownMemberNamesTheObjectAndTheMemberAsWritten) {
  const MemberTable<Target> table = Numbered({"Value"});
  EXPECT_EQ(ErrorText(table, "Valeu", CallKind::Get),
            "Object doesn't support this property or method: Target.Valeu");
  EXPECT_EQ(ErrorText(MemberTable<Target>(), "value", CallKind::Put),
            "Object doesn't support this property or method: Target.value");
}

TEST(MemberTableTest, ANameDeclaredTwiceKeepsItsFirstHandler) {
  // "ITEM" folds to the same name as "item", so Item still returns index 0, not 2; "_default"
  // reaches "_Default" at index 1.
  const MemberTable<Target> table = Numbered({"item", "_Default", "ITEM"});
  EXPECT_EQ(Call(table, "Item"), 0);
  EXPECT_EQ(Call(table, "_default"), 1);
}

// Tables are declared as copies of a built one; the copy must still reach the
// handlers' captured state after the original is gone.
TEST(MemberTableTest, ACopiedTableKeepsItsHandlersState) {
  // The source table lives on the heap and is destroyed before any call, so the copy can only
  // answer 4 for weight through state it holds itself.
  auto built =
      std::make_unique<MemberTable<Target>>(Numbered({"a", "b", "c", "LineStyle", "Weight"}));
  const MemberTable<Target> copy = *built;
  built.reset();
  EXPECT_EQ(Call(copy, "weight"), 4);
  EXPECT_EQ(Call(copy, "a"), 0);
}

// Lookups are remembered by where the name lies: a buffer written over with
// another name, and tables made one after another in the same place, must
// still find what their names say.
TEST(MemberTableTest, FindsNamesWrittenOverInTheSamePlace) {
  const MemberTable<Target> table = Numbered({"Item", "Value", "Count", "horizontalalignment"});
  // The buffer is zeroed once and then reused, so a short name leaves bytes of a longer earlier
  // name behind it, past the view's end.
  std::array<char, 32> buffer{};
  // Each name goes to the same address, and the view covers only that name's length.
  const auto at = [&buffer](std::string_view name) {
    std::copy(name.begin(), name.end(), buffer.begin());
    return std::string_view(buffer.data(), name.size());
  };
  const struct {
    std::string_view name;
    std::int32_t expected;  // -1: unknown
  } cases[] = {{"Item", 0},
               {"Value", 1},
               {"item", 0},
               {"Itex", -1},
               {"Count", 2},
               {"horizontalalignment", 3},
               {"HorizontalAlignment", 3},
               {"Counts", -1},
               {"Value", 1},
               {"Item", 0}};
  for (const auto& c : cases) {
    if (c.expected < 0)
      EXPECT_FALSE(table.has(at(c.name))) << c.name;
    else
      EXPECT_EQ(Call(table, at(c.name)), c.expected) << c.name;
  }

  // The same literal name is looked up in tables built one after another. Each table is freed at
  // the end of its pass, so the next may take the same memory. The expected result is the name's
  // position: 0 for {Count, Item}, 1 for {Item, Count}, and not found for {Item}.
  const std::string_view name = "Count";
  for (const auto& names :
       {std::vector<std::string>{"Count", "Item"}, std::vector<std::string>{"Item", "Count"},
        std::vector<std::string>{"Item"}}) {
    auto made = std::make_unique<MemberTable<Target>>(Numbered(names));
    const auto index = std::find(names.begin(), names.end(), name) - names.begin();
    if (index == static_cast<std::ptrdiff_t>(names.size()))
      EXPECT_FALSE(made->has(name));
    else
      EXPECT_EQ(Call(*made, name), index);
  }
}

TEST(MemberTableTest, HandlersWriteBackThroughByReferenceArguments) {
  MemberTable<Target> table;
  // The handler goes through deref so the caller's own variables change; the first value is copied
  // before it is overwritten.
  table.add("Swap", [](Target&, CallKind, std::span<Variant> args) {
    ExpectArgs("Swap", args, 2, 2);
    Variant first = args[0].deref();
    args[0].deref() = args[1].deref();
    args[1].deref() = first;
    return Variant();
  });
  Variant a(std::int32_t{1}), b("two");
  std::array<Variant, 2> args{Variant::RefTo(a), Variant::RefTo(b)};
  Target target;
  // The member is written in lower case, and a Get call may still write back through its
  // arguments.
  table.invoke(target, "Target", "swap", CallKind::Get, args);
  EXPECT_EQ(a.toString(), "two");
  EXPECT_EQ(b.toInt32(), 1);
}

TEST(MemberTableTest, ReadOnlyPropertyRefusesAPutAndArguments) {
  MemberTable<Target> table;
  // A read-only handler takes only the object; the table handles the call kind and the argument
  // checks.
  table.addReadOnly("Count", [](Target& self) {
    ++self.calls;
    return Variant(std::int32_t{7});
  });
  // Both refusals name the declared spelling Count, not "count" or "COUNT" as written.
  EXPECT_EQ(ErrorText(table, "count", CallKind::Put, {Variant(1.0)}),
            "Can't assign to read-only property: Count");
  EXPECT_EQ(ErrorText(table, "COUNT", CallKind::Get, {Variant(1.0)}),
            "Wrong number of arguments or invalid property assignment: Count");
  // This Target is fresh, so calls equal to 1 counts only the successful Get.
  Target target;
  EXPECT_EQ(table.invoke(target, "Target", "count", CallKind::Get, {}).toInt32(), 7);
  EXPECT_EQ(target.calls, 1);
}

}  // namespace
}  // namespace tabulo::automation
