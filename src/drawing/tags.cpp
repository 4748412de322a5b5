/*
 * Implements the packed tag block declared in tags.h: a compile-time hash table over the fixed
 * list of common names, allocation of blocks rounded up to heap steps, copying by raw stored
 * bytes, and Splice. Insert, replace and erase, and the slow paths of push_back and set, all go
 * through Splice. It edits in place with memmove when the block has room. Otherwise it builds a
 * larger block from the unchanged prefix, the new tags and the unchanged suffix, then moves that
 * block in. Every path keeps the head's count and byteSize in step with the codes and ends arrays.
 */
#include "drawing/tags.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tabulo::drawing {
namespace {

// Record types, subclass markers and the style name nearly every record of a
// drawing repeats. Append only: a block stores places in this list.
constexpr std::string_view kNamedValues[] = {
    "AcDbEntity",
    "AcDbLine",
    "AcDbMText",
    "AcDbBlockReference",
    "AcDbText",
    "AcDbPolyline",
    "AcDbCircle",
    "AcDbArc",
    "AcDbPoint",
    "AcDbDimension",
    "AcDbHatch",
    "AcDbVertex",
    "AcDbAttribute",
    "AcDbAttributeDefinition",
    "AcDbDictionary",
    "AcDbXrecord",
    "AcDbSymbolTableRecord",
    "AcDbBlockTableRecord",
    "AcDbBlockBegin",
    "AcDbBlockEnd",
    "AcDbLayerTableRecord",
    "AcDbRegAppTableRecord",
    "AcDbTrace",
    "AcDbSpline",
    "LINE",
    "MTEXT",
    "INSERT",
    "TEXT",
    "LWPOLYLINE",
    "CIRCLE",
    "ARC",
    "POINT",
    "DIMENSION",
    "HATCH",
    "VERTEX",
    "ATTRIB",
    "SEQEND",
    "DICTIONARY",
    "XRECORD",
    "Standard",
};

}  // namespace

// A named tag stores only its index into this array, so NamedValue turns that byte back into text.
// The shortest entry has 3 bytes and the longest 23, which match NamedIndex's size test and
// kLongestName.
const std::string_view* const Tags::kNamedList = kNamedValues;

namespace {

// The list's places by a hash of length and first and last byte, open addressed.
constexpr std::size_t kSlots = 256;
// Marks a free slot. The static_assert below keeps every list index below it, and 40 names in 256
// slots always leave a free slot, so every probe stops.
constexpr unsigned char kEmpty = 0xFF;

// Needs a non-empty value for front() and back(); NamedIndex rejects values shorter than 3 before
// any lookup. Example: "ARC" gives 3*31 + 65*7 + 67 = 615, and 615 % 256 = 103.
constexpr std::size_t SlotOf(std::string_view value) {
  return (value.size() * 31 + static_cast<unsigned char>(value.front()) * 7 +
          static_cast<unsigned char>(value.back())) %
         kSlots;
}

struct NamedSlots {
  unsigned char place[kSlots];
  // Runs at compile time with linear probing: each name takes the first free slot at or after its
  // hash, so the table is built into the program.
  constexpr NamedSlots() : place() {
    for (unsigned char& slot : place) slot = kEmpty;
    for (std::size_t k = 0; k < std::size(kNamedValues); ++k) {
      std::size_t slot = SlotOf(kNamedValues[k]);
      while (place[slot] != kEmpty) slot = (slot + 1) % kSlots;
      place[slot] = static_cast<unsigned char>(k);
    }
  }
};
constexpr NamedSlots kNamedSlots;
static_assert(std::size(kNamedValues) < kEmpty);

}  // namespace

// Probes from the value's hash slot onward. Reaching a free slot means the value was never
// inserted, since insertion would have stopped there. SameShortText compares lengths first, so
// colliding names of other sizes are rejected cheaply.
int Tags::ListedIndex(std::string_view value) noexcept {
  for (std::size_t slot = SlotOf(value);; slot = (slot + 1) % kSlots) {
    unsigned char place = kNamedSlots.place[slot];
    if (place == kEmpty) return -1;
    const std::string_view name = kNamedValues[place];
    if (SameShortText(name, value)) return place;
  }
}

Tags::Tags(std::initializer_list<TagView> tags) : Tags(tags.begin(), tags.size()) {}

// A named value counts one byte. For example, {0 "LINE"}, {5 "1A"} stores 1 + 2 = 3 bytes of text.
// Up to 32 tags keep their lookups on the stack and are written in one pass into a block of
// exactly their size plus the spare room.
Tags::Tags(const TagView* tags, std::size_t count, std::size_t spareTags, std::size_t spareBytes) {
  if (count == 0) return;
  // A new record is written straight into a block of its size; only a long one
  // (a text of many groups) goes through Splice.
  constexpr std::size_t kOnStack = 32;
  if (count > kOnStack) {
    Splice(0, 0, tags, count);
    return;
  }
  int named[kOnStack];
  std::size_t bytes = 0;
  for (std::size_t k = 0; k < count; ++k) {
    named[k] = NamedIndex(tags[k].code, tags[k].value);
    bytes += named[k] >= 0 ? 1 : tags[k].value.size();
  }
  block_ = Allocate(count + spareTags, bytes + spareBytes);
  Write(0, 0, tags, named, count);
  // Allocate left count and byteSize at zero; they are set only after Write has filled the arrays.
  Head().count = static_cast<std::uint32_t>(count);
  Head().byteSize = static_cast<std::uint32_t>(bytes);
}

// Takes the source's exact size as capacity; append then copies the stored bytes and codes without
// new name lookups. An empty source leaves block_ null.
Tags::Tags(const Tags& other) {
  if (other.empty()) return;
  block_ = Allocate(other.size(), other.Head().byteSize);
  append(other);
}

// Copying into a temporary and moving it in means a throwing allocation leaves this record
// unchanged.
Tags& Tags::operator=(const Tags& other) {
  if (this != &other) *this = Tags(other);
  return *this;
}

Tags& Tags::operator=(Tags&& other) noexcept {
  if (this != &other) {
    Free();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

// Compares decoded code and text tag by tag, so capacity and spare room play no part.
bool operator==(const Tags& a, const Tags& b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The width follows Wide(), which depends only on byteCapacity, so every end in a block has the
// same width.
void Tags::SetEnd(std::size_t i, std::size_t end) noexcept {
  if (Wide()) {
    auto value = static_cast<std::uint32_t>(end);
    std::memcpy(Ends() + 4 * i, &value, sizeof value);
  } else {
    auto value = static_cast<std::uint16_t>(end);
    std::memcpy(Ends() + 2 * i, &value, sizeof value);
  }
}

void Tags::SetCode(std::size_t i, int code) noexcept {
  auto value = static_cast<std::int16_t>(code);
  std::memcpy(block_ + kHeadSize + 2 * i, &value, sizeof value);
}

// Throws length_error past these limits. Example: 3 tags and 20 bytes make a 16 + 4*3 + 20 =
// 48-byte block; ((48 + 8 + 15) & ~15) - 8 = 56, so byteCapacity becomes 28.
char* Tags::Allocate(std::size_t tagCapacity, std::size_t byteCapacity) {
  if (tagCapacity > UINT32_MAX / 8 || byteCapacity > UINT32_MAX / 2)
    throw std::length_error("a drawing record too large to hold");
  // Heaps hand out blocks in steps of 16 bytes (less a word of their own): what
  // the step leaves over is room for edits at no cost.
  std::size_t size = BlockSize(tagCapacity, byteCapacity);
  std::size_t rounded = ((size + 8 + 15) & ~std::size_t{15}) - 8;
  // The step's leftover is added only if it keeps a narrow block at or below 0xFFFF bytes, or if
  // the block is wide already. Crossing the limit would widen every end and make the block larger
  // than the rounded size.
  if (byteCapacity + (rounded - size) <= kNarrowLimit || byteCapacity > kNarrowLimit)
    byteCapacity += rounded - size;
  char* block = std::allocator<char>().allocate(BlockSize(tagCapacity, byteCapacity));
  HeadFields head{0, static_cast<std::uint32_t>(tagCapacity), 0,
                  static_cast<std::uint32_t>(byteCapacity)};
  std::memcpy(block, &head, sizeof head);
  return block;
}

// The size comes from the capacities in the head, which Allocate recorded after rounding, so it
// matches the size allocated.
void Tags::Free() noexcept {
  if (!block_) return;
  std::allocator<char>().deallocate(block_, BlockSize(Head().tagCapacity, Head().byteCapacity));
  block_ = nullptr;
}

// Filled in a separate record, so that if allocation throws the old block stays intact.
void Tags::Reallocate(std::size_t tagCapacity, std::size_t byteCapacity) {
  Tags moved;
  moved.block_ = Allocate(tagCapacity, byteCapacity);
  moved.append(*this);
  *this = std::move(moved);
}

// Never shrinks: when growing, each capacity becomes the larger of the one asked for and the
// current one.
void Tags::reserve(std::size_t tags, std::size_t bytes) {
  if (block_ && tags <= Head().tagCapacity && bytes <= Head().byteCapacity) return;
  if (block_) {
    tags = std::max<std::size_t>(tags, Head().tagCapacity);
    bytes = std::max<std::size_t>(bytes, Head().byteCapacity);
  }
  Reallocate(tags, bytes);
}

void Tags::append(const Tags& other, std::size_t begin, std::size_t end) {
  if (begin >= end) return;
  // Appending from itself copies the source first, because reserve could free the block being
  // read.
  if (&other == this) {
    Tags copy(other);
    append(copy, begin, end);
    return;
  }
  // Copied as stored, named values included.
  const std::size_t from = begin == 0 ? 0 : other.End(begin - 1);
  const std::size_t bytes = other.End(end - 1) - from;
  const std::size_t base = block_ ? Head().byteSize : 0;
  const std::size_t at = size();
  const std::size_t count = at + end - begin;
  if (!block_ || count > Head().tagCapacity || base + bytes > Head().byteCapacity)
    reserve(count, base + bytes);
  std::memcpy(block_ + kHeadSize + 2 * at, other.block_ + kHeadSize + 2 * begin, 2 * (end - begin));
  // Ends are rebased onto this record's text. Example: source ends 3, 8, 12; appending tags 1..2
  // onto byteSize 5 gives from = 3, bytes = 9, and new ends 10 and 14.
  for (std::size_t i = begin; i < end; ++i) SetEnd(at + i - begin, base + other.End(i) - from);
  if (bytes) std::memcpy(Bytes() + base, other.Bytes() + from, bytes);
  Head().count = static_cast<std::uint32_t>(count);
  Head().byteSize = static_cast<std::uint32_t>(base + bytes);
}

// A named tag writes its list index as one byte and stores its code plus kNamed. Every other tag
// copies its text. Ends are written running from pos, in the width the block already has.
void Tags::Write(std::size_t at, std::size_t pos, const TagView* tags, const int* named,
                 std::size_t count) noexcept {
  char* codes = block_ + kHeadSize;
  char* bytes = Bytes();
  const bool wide = Wide();
  char* ends = Ends();
  for (std::size_t k = 0; k < count; ++k) {
    std::string_view value = tags[k].value;
    std::int16_t stored;
    if (named[k] >= 0) {
      bytes[pos++] = static_cast<char>(named[k]);
      stored = static_cast<std::int16_t>(kNamed + tags[k].code);
    } else {
      CopyShortText(value.data(), value.size(), bytes + pos);
      pos += value.size();
      stored = static_cast<std::int16_t>(tags[k].code);
    }
    std::memcpy(codes + 2 * (at + k), &stored, sizeof stored);
    if (wide) {
      auto end = static_cast<std::uint32_t>(pos);
      std::memcpy(ends + 4 * (at + k), &end, sizeof end);
    } else {
      auto end = static_cast<std::uint16_t>(pos);
      std::memcpy(ends + 2 * (at + k), &end, sizeof end);
    }
  }
}

// Checks against the whole block, not just the text. The copies made below lie outside the block,
// so the recursive call passes this check and carries on.
void Tags::Splice(std::size_t at, std::size_t erase, const TagView* tags, std::size_t count) {
  if (block_ && count) {
    // Text viewed inside this block would move under the copy: take it out first.
    const char* first = block_;
    const char* last = block_ + BlockSize(Head().tagCapacity, Head().byteCapacity);
    for (std::size_t k = 0; k < count; ++k) {
      const char* data = tags[k].value.data();
      if (data >= first && data < last) {
        std::vector<std::string> texts;
        std::vector<TagView> copies;
        texts.reserve(count);
        copies.reserve(count);
        for (std::size_t j = 0; j < count; ++j) {
          texts.emplace_back(tags[j].value);
          copies.push_back({tags[j].code, texts.back()});
        }
        Splice(at, erase, copies.data(), count);
        return;
      }
    }
  }
  // Each new tag's place in the list of names (-1: none), looked up once.
  constexpr std::size_t kOnStack = 32;
  int namedOnStack[kOnStack];
  std::vector<int> namedOnHeap;
  int* named = namedOnStack;
  if (count > kOnStack) {
    namedOnHeap.resize(count);
    named = namedOnHeap.data();
  }
  std::size_t added = 0;
  for (std::size_t k = 0; k < count; ++k) {
    named[k] = NamedIndex(tags[k].code, tags[k].value);
    added += named[k] >= 0 ? 1 : tags[k].value.size();
  }
  const std::size_t oldCount = size();
  const std::size_t oldBytes = block_ ? Head().byteSize : 0;
  // Byte range of the erased tags. Example: ends 4, 9, 15, 20 with at = 1 and erase = 2 give bytes
  // [4, 15).
  const std::size_t removedBegin = at == 0 ? 0 : End(at - 1);
  const std::size_t removedEnd = erase == 0 ? removedBegin : End(at + erase - 1);
  const std::size_t newCount = oldCount - erase + count;
  const std::size_t newBytes = oldBytes - (removedEnd - removedBegin) + added;

  // A new block of exactly the needed size. The in-place path below then moves nothing, since
  // oldCount and oldBytes are 0.
  if (!block_) {
    block_ = Allocate(newCount, newBytes);
  } else if (newCount > Head().tagCapacity || newBytes > Head().byteCapacity) {
    // A new block with some room, so that a run of edits or additions does not
    // copy the record each time.
    Tags grown;
    // Adds a sixteenth more, plus one tag and 8 bytes. The recursive Splice fits grown's room;
    // tags viewing this block stay valid because this block lives until the move.
    grown.block_ = Allocate(newCount + newCount / 16 + 1, newBytes + newBytes / 16 + 8);
    grown.append(*this, 0, at);
    grown.Splice(at, 0, tags, count);
    grown.append(*this, at + erase, oldCount);
    *this = std::move(grown);
    return;
  }

  char* bytes = Bytes();
  // Moves the tail text to just after the gap that the new text will fill. Then the codes and ends
  // move the same way.
  std::memmove(bytes + removedBegin + added, bytes + removedEnd, oldBytes - removedEnd);
  char* codes = block_ + kHeadSize;
  std::memmove(codes + 2 * (at + count), codes + 2 * (at + erase), 2 * (oldCount - at - erase));
  const std::ptrdiff_t delta =
      static_cast<std::ptrdiff_t>(added) - static_cast<std::ptrdiff_t>(removedEnd - removedBegin);
  auto shifted = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(End(i)) + delta);
  };
  // Ends shift right when tags are added, so they are copied from the last one back; when tags are
  // removed, from the first one forward. Each End(i) is read before its slot is overwritten. Equal
  // counts only need adjusting when the text length changed.
  if (count > erase) {
    for (std::size_t i = oldCount; i-- > at + erase;) SetEnd(i - erase + count, shifted(i));
  } else if (count < erase) {
    for (std::size_t i = at + erase; i < oldCount; ++i) SetEnd(i - erase + count, shifted(i));
  } else if (delta != 0) {
    for (std::size_t i = at + erase; i < oldCount; ++i) SetEnd(i, shifted(i));
  }
  // Fills the gap left at removedBegin; the room was made above.
  Write(at, removedBegin, tags, named, count);
  Head().count = static_cast<std::uint32_t>(newCount);
  Head().byteSize = static_cast<std::uint32_t>(newBytes);
}

}  // namespace tabulo::drawing
