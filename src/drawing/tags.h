#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

namespace tabulo::drawing {

// One DXF group as seen in a record: its code and a view of its text, valid until
// the record's tags change.
struct TagView {
  int code = 0;
  std::string_view value;
  friend bool operator==(const TagView&, const TagView&) = default;
};

// Copies `size` bytes in whole words, the last overlapping the one before: a
// tag's text of a few bytes costs a few instructions instead of a call.
inline void CopyShortText(const char* from, std::size_t size, char* to) noexcept {
  if (size >= 8) {
    std::uint64_t word;
    for (std::size_t k = 0; k + 8 <= size; k += 8) {
      std::memcpy(&word, from + k, sizeof word);
      std::memcpy(to + k, &word, sizeof word);
    }
    std::memcpy(&word, from + size - 8, sizeof word);
    std::memcpy(to + size - 8, &word, sizeof word);
  } else if (size >= 4) {
    std::uint32_t first, last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + size - 4, sizeof last);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + size - 4, &last, sizeof last);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// Whether two short texts are equal, read in whole words like CopyShortText.
inline bool SameShortText(std::string_view a, std::string_view b) noexcept {
  const std::size_t size = a.size();
  if (size != b.size()) return false;
  if (size >= 8) {
    std::uint64_t x, y;
    for (std::size_t k = 0; k + 8 <= size; k += 8) {
      std::memcpy(&x, a.data() + k, sizeof x);
      std::memcpy(&y, b.data() + k, sizeof y);
      if (x != y) return false;
    }
    std::memcpy(&x, a.data() + size - 8, sizeof x);
    std::memcpy(&y, b.data() + size - 8, sizeof y);
    return x == y;
  }
  if (size >= 4) {
    std::uint32_t x[2], y[2];
    std::memcpy(&x[0], a.data(), 4);
    std::memcpy(&x[1], a.data() + size - 4, 4);
    std::memcpy(&y[0], b.data(), 4);
    std::memcpy(&y[1], b.data() + size - 4, 4);
    return x[0] == y[0] && x[1] == y[1];
  }
  for (std::size_t k = 0; k < size; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

// A record's tags packed into one block of memory: a small head, the group
// codes (16 bits each), where each value ends (16 bits, or 32 in a record of
// 64 KiB or more), then the values' bytes one after another. A line of a new
// table takes about a hundred bytes this way, and an untouched record of a
// drawing read from a file little more than its text; a vector of tags took
// twice that and more. Edits that fit the block are made in place; the block
// grows with a little room to spare. The commonest record types and subclass
// markers ("AcDbEntity") are kept as one byte naming them in a fixed list.
class Tags {
 public:
  Tags() noexcept = default;
  Tags(std::initializer_list<TagView> tags);
  // With room for `spareTags` more tags of `spareBytes` bytes in all.
  Tags(const TagView* tags, std::size_t count, std::size_t spareTags = 0,
       std::size_t spareBytes = 0);
  Tags(const Tags& other);
  Tags(Tags&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  Tags& operator=(const Tags& other);
  Tags& operator=(Tags&& other) noexcept;
  ~Tags() { Free(); }

  std::size_t size() const noexcept { return block_ ? Head().count : 0; }
  bool empty() const noexcept { return size() == 0; }
  // The bytes the tags' text takes in the block (a common name counts one).
  std::size_t byteSize() const noexcept { return block_ ? Head().byteSize : 0; }
  // The tags' text as the block keeps it, a common name as its one byte.
  std::string_view packedText() const noexcept {
    return block_ ? std::string_view(Bytes(), Head().byteSize) : std::string_view();
  }
  // The longest text a common name stands for.
  static constexpr std::size_t kLongestName = 23;
  int code(std::size_t i) const noexcept {
    int code = StoredCode(i);
    return code >= kNamed ? code - kNamed : code;
  }
  std::string_view value(std::size_t i) const noexcept {
    std::size_t begin = i == 0 ? 0 : End(i - 1);
    if (StoredCode(i) >= kNamed) return NamedValue(static_cast<unsigned char>(Bytes()[begin]));
    return {Bytes() + begin, End(i) - begin};
  }
  TagView operator[](std::size_t i) const noexcept { return {code(i), value(i)}; }
  TagView front() const noexcept { return (*this)[0]; }
  TagView back() const noexcept { return (*this)[size() - 1]; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TagView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TagView;
    const_iterator() = default;
    const_iterator(const Tags* tags, std::size_t i) : tags_(tags), i_(i) {}
    TagView operator*() const { return (*tags_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.i_ == b.i_;
    }

   private:
    const Tags* tags_ = nullptr;
    std::size_t i_ = 0;
  };
  const_iterator begin() const noexcept { return {this, 0}; }
  const_iterator end() const noexcept { return {this, size()}; }

  // Room for `tags` tags with `bytes` bytes of text in all (as StoredSize
  // counts them), so that adding up to that many allocates nothing.
  void reserve(std::size_t tags, std::size_t bytes);
  // The bytes a tag's text takes in the block: one for a common name.
  static std::size_t StoredSize(int code, std::string_view value) noexcept {
    return NamedIndex(code, value) >= 0 ? 1 : value.size();
  }
  void push_back(TagView tag) {
    // Straight onto the end when it fits, as a reader filling a reserved block does.
    if (block_ && Head().count < Head().tagCapacity &&
        Head().byteSize + tag.value.size() <= Head().byteCapacity && !Holds(tag.value.data())) {
      const std::size_t i = Head().count;
      std::size_t end = Head().byteSize;
      int stored = tag.code;
      if (int named = NamedIndex(tag.code, tag.value); named >= 0) {
        Bytes()[end++] = static_cast<char>(named);
        stored += kNamed;
      } else if (!tag.value.empty()) {
        std::memcpy(Bytes() + end, tag.value.data(), tag.value.size());
        end += tag.value.size();
      }
      SetCode(i, stored);
      SetEnd(i, end);
      Head().count = static_cast<std::uint32_t>(i + 1);
      Head().byteSize = static_cast<std::uint32_t>(end);
      return;
    }
    Splice(size(), 0, &tag, 1);
  }
  void insert(std::size_t at, TagView tag) { Splice(at, 0, &tag, 1); }
  void insert(std::size_t at, const TagView* tags, std::size_t count) {
    Splice(at, 0, tags, count);
  }
  // Appends other[begin, end).
  void append(const Tags& other, std::size_t begin, std::size_t end);
  void append(const Tags& other) { append(other, 0, other.size()); }
  void set(std::size_t i, std::string_view value) {
    // A text of the old one's length is written over it, as when a number
    // changes its digits; the rest goes through Splice.
    if (const int stored = StoredCode(i); stored < kNamed && !Holds(value.data())) {
      const std::size_t begin = i == 0 ? 0 : End(i - 1);
      if (End(i) - begin == value.size() && NamedIndex(stored, value) < 0) {
        CopyShortText(value.data(), value.size(), Bytes() + begin);
        return;
      }
    }
    TagView tag{code(i), value};
    Splice(i, 1, &tag, 1);
  }
  // Replaces tags [at, at + erase) with tags[0, count).
  void replace(std::size_t at, std::size_t erase, const TagView* tags, std::size_t count) {
    Splice(at, erase, tags, count);
  }
  void erase(std::size_t at, std::size_t count = 1) { Splice(at, count, nullptr, 0); }
  // Drops the tags from `at` on.
  void truncate(std::size_t at) { erase(at, size() - at); }

  // The first tag in [begin, end) with `code`, or `end`.
  std::size_t Find(int code, std::size_t begin, std::size_t end) const noexcept {
    const char* codes = block_ + kHeadSize;
    const int named = code + kNamed;
    for (std::size_t i = begin; i < end; ++i) {
      std::int16_t stored;
      std::memcpy(&stored, codes + 2 * i, sizeof stored);
      if (stored == code || stored == named) return i;
    }
    return end;
  }

  // The first tag in [begin, end) with code a, b or c, or `end`. Codes are
  // below kNamed: a stored code with that bit masked off is the tag's code.
  // Four codes are tested at a time: a 16-bit lane of x is zero exactly when
  // adding 0x7FFF leaves its top bit clear, as every lane is below 0x8000.
  std::size_t FindFirstOf(int a, int b, int c, std::size_t begin, std::size_t end) const noexcept {
    const char* codes = block_ + kHeadSize;
    constexpr std::uint64_t kLanes = 0x0001000100010001;
    const std::uint64_t named = kLanes * kNamed, low = kLanes * 0x7FFF, top = kLanes * 0x8000;
    const std::uint64_t wa = kLanes * static_cast<std::uint16_t>(a);
    const std::uint64_t wb = kLanes * static_cast<std::uint16_t>(b);
    const std::uint64_t wc = kLanes * static_cast<std::uint16_t>(c);
    std::size_t i = begin;
    for (; i + 4 <= end; i += 4) {
      std::uint64_t word;
      std::memcpy(&word, codes + 2 * i, sizeof word);
      word &= ~named;
      const std::uint64_t hits =
          ~(((word ^ wa) + low) & ((word ^ wb) + low) & ((word ^ wc) + low)) & top;
      if (hits) return i + static_cast<std::size_t>(std::countr_zero(hits)) / 16;
    }
    for (; i < end; ++i) {
      std::int16_t stored;
      std::memcpy(&stored, codes + 2 * i, sizeof stored);
      const int code = stored & ~kNamed;
      if (code == a || code == b || code == c) return i;
    }
    return end;
  }

  // Calls f(code, value) for each tag in order, faster than indexing each.
  template <class F>
  void ForEach(F&& f) const {
    const std::size_t count = size();
    if (count == 0) return;
    const char* codes = block_ + kHeadSize;
    const char* bytes = Bytes();
    const bool wide = Wide();
    const char* ends = Ends();
    std::size_t begin = 0;
    for (std::size_t i = 0; i < count; ++i) {
      std::int16_t stored;
      std::memcpy(&stored, codes + 2 * i, sizeof stored);
      std::size_t end;
      if (wide) {
        std::uint32_t value;
        std::memcpy(&value, ends + 4 * i, sizeof value);
        end = value;
      } else {
        std::uint16_t value;
        std::memcpy(&value, ends + 2 * i, sizeof value);
        end = value;
      }
      if (stored >= kNamed)
        f(stored - kNamed, NamedValue(static_cast<unsigned char>(bytes[begin])));
      else
        f(int{stored}, std::string_view(bytes + begin, end - begin));
      begin = end;
    }
  }

  // Whether tag i's value is `value`: value(i) without its out-of-line cost.
  bool ValueIs(std::size_t i, std::string_view value) const noexcept {
    const std::size_t begin = i == 0 ? 0 : End(i - 1);
    if (StoredCode(i) >= kNamed)
      return SameShortText(NamedValue(static_cast<unsigned char>(Bytes()[begin])), value);
    return SameShortText({Bytes() + begin, End(i) - begin}, value);
  }

  friend bool operator==(const Tags& a, const Tags& b) noexcept;

 private:
  struct HeadFields {
    std::uint32_t count, tagCapacity, byteSize, byteCapacity;
  };
  static constexpr std::size_t kHeadSize = sizeof(HeadFields);
  // A stored code of kNamed + code: the value is one byte, its place in the list.
  static constexpr int kNamed = 0x4000;
  static std::string_view NamedValue(unsigned char index) noexcept { return kNamedList[index]; }
  // The list, read inline: writing a record looks up a name or two in it.
  static const std::string_view* const kNamedList;
  // The value's place in the list, or -1. Inline for the quick answer most tags
  // get: only record types, subclass markers and style names are in the list.
  static int NamedIndex(int code, std::string_view value) noexcept {
    if ((code != 0 && code != 100 && code != 7) || value.size() < 3) return -1;
    return ListedIndex(value);
  }
  static int ListedIndex(std::string_view value) noexcept;
  int StoredCode(std::size_t i) const noexcept {
    std::int16_t code;
    std::memcpy(&code, block_ + kHeadSize + 2 * i, sizeof code);
    return code;
  }
  static constexpr std::size_t kNarrowLimit = 0xFFFF;  // ends fit 16 bits up to here

  HeadFields& Head() const noexcept { return *reinterpret_cast<HeadFields*>(block_); }
  bool Wide() const noexcept { return Head().byteCapacity > kNarrowLimit; }
  std::size_t EndWidth() const noexcept { return Wide() ? 4 : 2; }
  char* Ends() const noexcept { return block_ + kHeadSize + 2 * Head().tagCapacity; }
  char* Bytes() const noexcept { return Ends() + EndWidth() * Head().tagCapacity; }
  std::size_t End(std::size_t i) const noexcept {
    if (Wide()) {
      std::uint32_t end;
      std::memcpy(&end, Ends() + 4 * i, sizeof end);
      return end;
    }
    std::uint16_t end;
    std::memcpy(&end, Ends() + 2 * i, sizeof end);
    return end;
  }
  void SetEnd(std::size_t i, std::size_t end) noexcept;
  bool Holds(const char* data) const noexcept {
    return data >= block_ && data < block_ + BlockSize(Head().tagCapacity, Head().byteCapacity);
  }
  void SetCode(std::size_t i, int code) noexcept;

  static std::size_t BlockSize(std::size_t tagCapacity, std::size_t byteCapacity) {
    std::size_t endWidth = byteCapacity > kNarrowLimit ? 4 : 2;
    return kHeadSize + (2 + endWidth) * tagCapacity + byteCapacity;
  }
  // A block with room for the given counts; its count and byte size are zero.
  static char* Allocate(std::size_t tagCapacity, std::size_t byteCapacity);
  void Free() noexcept;
  // Moves the tags into a block of the given room.
  void Reallocate(std::size_t tagCapacity, std::size_t byteCapacity);

  // Replaces tags [at, at + erase) with tags[0, count). The new tags may view
  // text inside this record.
  void Splice(std::size_t at, std::size_t erase, const TagView* tags, std::size_t count);
  // Writes tags[0, count) as tags at.. of the block, their text from byte `pos`
  // on; `named` holds each one's NamedIndex. The room is there already.
  void Write(std::size_t at, std::size_t pos, const TagView* tags, const int* named,
             std::size_t count) noexcept;

  char* block_ = nullptr;
};

}  // namespace tabulo::drawing
