/*
 * Tests the packed Tags record, which is edited by index, and the subclass helpers built on it.
 * Each edit must leave every other tag unchanged, and a value read from the record must survive an
 * edit of that same record. Records past 64 KiB must read back and copy intact. SetValue must
 * replace a code inside a subclass range or place it there, and RemoveCode must take it out.
 * Contents flattens tags into owned (code, value) pairs so each result can be compared with a
 * plain vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/record.h"
#include "drawing/tags.h"

namespace tabulo::drawing {
namespace {

// What the tags hold, one (code, value) pair each, for comparing with plain vectors.
std::vector<std::pair<int, std::string>> Contents(const Tags& tags) {
  std::vector<std::pair<int, std::string>> out;
  // Each value is copied into a std::string, so the returned vector owns its text whatever later
  // edits do to the tags.
  for (TagView tag : tags) out.emplace_back(tag.code, std::string(tag.value));
  return out;
}

using Expected = std::vector<std::pair<int, std::string>>;

TEST(PackedTags, EditsKeepEveryOtherTagAsItWas) {
  Tags tags{{0, "LINE"}, {5, "1A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, "1.5"}};
  // Indexes count tags from 0, so 5 is {10, "1.5"} and 1 is {5, "1A"}.
  tags.set(5, "-12345.678");  // grows past the block's room
  tags.set(1, "");            // shrinks to nothing
  // Index 4 is the second 100 tag, so 62 goes just before it; erasing index 3 then drops {8, "0"},
  // which leaves 62 right after AcDbEntity.
  tags.insert(4, TagView{62, "7"});
  tags.erase(3);
  tags.push_back({1001, "Tabulo"});
  EXPECT_EQ(Contents(tags), (Expected{{0, "LINE"},
                                      {5, ""},
                                      {100, "AcDbEntity"},
                                      {62, "7"},
                                      {100, "AcDbLine"},
                                      {10, "-12345.678"},
                                      {1001, "Tabulo"}}));
  // Keeps the first two tags; the next line checks that operator== on the cut record agrees with a
  // record built from the same two pairs.
  tags.truncate(2);
  EXPECT_EQ(Contents(tags), (Expected{{0, "LINE"}, {5, ""}}));
  EXPECT_EQ(tags, (Tags{{0, "LINE"}, {5, ""}}));
}

TEST(PackedTags, CommonNamesReadBackAsTheyWereGiven) {
  // Stored as places in a list, but only for the codes that carry them.
  Tags tags{{0, "MTEXT"}, {100, "AcDbEntity"}, {1, "AcDbEntity"}, {7, "Standard"}, {0, "LIN"}};
  // A common name under code 1 and a short value under code 0 must read back exactly as they were
  // given.
  EXPECT_EQ(
      Contents(tags),
      (Expected{
          {0, "MTEXT"}, {100, "AcDbEntity"}, {1, "AcDbEntity"}, {7, "Standard"}, {0, "LIN"}}));
  // set takes an index, so 1 is the 100 tag and 2 is the code 1 tag; each keeps its code and takes
  // the new value.
  tags.set(1, "AcDbMText");
  tags.set(2, "x");
  EXPECT_EQ(tags[1], (TagView{100, "AcDbMText"}));
  EXPECT_EQ(tags[2], (TagView{1, "x"}));
}

TEST(PackedTags, ValuesTakenFromTheSameRecord) {
  Tags tags{{1, "first value"}, {2, "second"}};
  // Each call is given a view into the record it is changing. set(1, value(0)) gives {2, "first
  // value"}, insert then reads index 1, which now holds that same text, and append(tags) copies
  // the record onto its own end, which makes six tags.
  tags.set(1, tags.value(0));
  tags.insert(0, TagView{3, tags.value(1)});
  tags.append(tags);
  EXPECT_EQ(Contents(tags), (Expected{{3, "first value"},
                                      {1, "first value"},
                                      {2, "first value"},
                                      {3, "first value"},
                                      {1, "first value"},
                                      {2, "first value"}}));
}

TEST(PackedTags, RecordsOfMoreThan64KiB) {
  // Ends past 16 bits: the block switches to 32-bit ends as it grows.
  Tags tags{{0, "HATCH"}};
  const std::string chunk(1000, 'x');
  // There are 100 values of 1001 or 1002 bytes each, over 100,000 bytes in all, which is well past
  // what 16-bit ends can reach.
  for (int i = 0; i < 100; ++i) tags.push_back({1000, chunk + std::to_string(i)});
  ASSERT_EQ(tags.size(), 101u);
  EXPECT_EQ(tags.value(100), chunk + "99");
  // Removes 50 tags from index 1. The value pushed at i = 50 sat at index 51 and now moves to
  // index 1, which leaves 51 tags.
  tags.erase(1, 50);
  EXPECT_EQ(tags.value(1), chunk + "50");
  Tags copy = tags;
  EXPECT_EQ(copy, tags);
  // A single 70,000-byte value on the copy. Index 50 still holds the last value pushed, so growing
  // the front tag must not disturb the tags behind it.
  copy.set(0, std::string(70000, 'y'));
  EXPECT_EQ(copy.value(0).size(), 70000u);
  EXPECT_EQ(copy.value(50), chunk + "99");
}

TEST(PackedTags, SetValueFindsOrPlacesTheCode) {
  Tags tags{{0, "MTEXT"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}, {10, "1.0"}};
  TagRange entity = SubclassRange(tags, "AcDbEntity");
  // Code 62 is not yet in the AcDbEntity range, so SetValue places a new tag there, which makes
  // six tags.
  SetValue(tags, entity, 62, "3", {8});
  // Code 10 already exists in the AcDbMText range, so its value is replaced and no tag is added.
  SetValue(tags, SubclassRange(tags, "AcDbMText"), 10, "22.5");
  // Ranges are taken again after each edit, because the inserted 62 shifts every later tag.
  EXPECT_EQ(GetValue(tags, SubclassRange(tags, "AcDbEntity"), 62), "3");
  EXPECT_EQ(GetValue(tags, SubclassRange(tags, "AcDbMText"), 10), "22.5");
  RemoveCode(tags, SubclassRange(tags, "AcDbEntity"), 62);
  EXPECT_EQ(GetValue(tags, SubclassRange(tags, "AcDbEntity"), 62), std::nullopt);
  // Back to five: the 62 added earlier was removed, and the change to 10 added nothing.
  EXPECT_EQ(tags.size(), 5u);
}

}  // namespace
}  // namespace tabulo::drawing
