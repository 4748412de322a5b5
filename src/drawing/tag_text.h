/*
 * Keeps one tag's text in a 12-byte array whose byte 11 is a marker: 0 to 11 is the length of text
 * held in place from byte 0, and 0xFF means the first bytes hold a pointer to a heap block made of
 * a 4-byte length followed by the text. Every reader goes through view(), which branches on that
 * marker. Copying allocates a fresh block for long text. Moving copies the twelve bytes and sets
 * the source's marker to 0, so only one destructor frees a block.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tabulo::drawing {

// The text of one DXF tag in twelve bytes: up to eleven characters (nearly every
// handle, marker and number of a drawing) are kept in place, longer texts on the
// heap behind a length prefix. A drawing holds millions of tags; a std::string
// would take 32 bytes each.
class TagText {
 public:
  // Only the marker needs a value: length 0 means no other byte is ever read.
  TagText() noexcept { bytes_[kLast] = 0; }
  TagText(std::string_view text) { Assign(text); }
  TagText(const std::string& text) { Assign(text); }
  TagText(const char* text) { Assign(text); }
  // Assign gives the copy its own heap block for a long text, so two objects never share one.
  TagText(const TagText& other) { Assign(other.view()); }
  // The source is left as an empty inline text, so its destructor skips Release and the block now
  // belongs to this object alone.
  TagText(TagText&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kLast] = 0;
  }
  TagText& operator=(const TagText& other) {
    // Built in a temporary first: if the allocation throws, this object keeps its old text; the
    // move below then releases the old block.
    if (this != &other) *this = TagText(other);
    return *this;
  }
  TagText& operator=(TagText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(bytes_, other.bytes_, sizeof bytes_);
      other.bytes_[kLast] = 0;
    }
    return *this;
  }
  TagText& operator=(std::string_view text) { return *this = TagText(text); }
  TagText& operator=(const std::string& text) { return *this = TagText(text); }
  TagText& operator=(const char* text) { return *this = TagText(text); }
  ~TagText() { Release(); }

  // An inline view points into this object and dangles once it is moved, reassigned or destroyed.
  // A heap view lasts until the block is released. For example, "AcDbEntity" (10 bytes) is inline
  // with marker 10, while "AcDbBlockReference" (18 bytes) goes to a 22-byte block.
  std::string_view view() const noexcept {
    // The marker is read unsigned, and this branch only runs when it is not 0xFF, so the length is
    // 0 to 11.
    if (!OnHeap()) return {bytes_, static_cast<unsigned char>(bytes_[kLast])};
    const char* block = Block();
    std::uint32_t length;
    std::memcpy(&length, block, sizeof length);
    return {block + sizeof length, length};
  }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(view()); }

  bool empty() const noexcept { return view().empty(); }
  std::size_t size() const noexcept { return view().size(); }
  char front() const noexcept { return view().front(); }
  std::string_view substr(std::size_t pos, std::size_t count = std::string_view::npos) const {
    return view().substr(pos, count);
  }

  friend bool operator==(const TagText& a, const TagText& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const TagText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TagText& a, const std::string& b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend bool operator==(const TagText& a, const char* b) noexcept {
    return a.view() == std::string_view(b);
  }

 private:
  static constexpr std::size_t kInline = 11;
  static constexpr std::size_t kLast = 11;
  static constexpr unsigned char kHeap = 0xFF;

  bool OnHeap() const noexcept { return static_cast<unsigned char>(bytes_[kLast]) == kHeap; }
  char* Block() const noexcept {
    char* block;
    std::memcpy(&block, bytes_, sizeof block);
    return block;
  }

  // Only constructors call this, on an object that holds no block, so it has nothing to release.
  // An 11-character text fills bytes 0 to 10 exactly and leaves marker 11.
  void Assign(std::string_view text) {
    if (text.size() <= kInline) {
      std::memcpy(bytes_, text.data(), text.size());
      bytes_[kLast] = static_cast<char>(text.size());
      return;
    }
    const auto length = static_cast<std::uint32_t>(text.size());
    // The block is 4 + length bytes. Release recomputes that size from the prefix, because
    // deallocate needs the size that was allocated.
    char* block = std::allocator<char>().allocate(sizeof length + length);
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), length);
    std::memcpy(bytes_, &block, sizeof block);
    bytes_[kLast] = static_cast<char>(kHeap);
  }

  // Resetting the marker to 0 makes a second Release, or a later view, see an empty text instead
  // of the freed block.
  void Release() noexcept {
    if (!OnHeap()) return;
    char* block = Block();
    std::uint32_t length;
    std::memcpy(&length, block, sizeof length);
    std::allocator<char>().deallocate(block, sizeof length + length);
    bytes_[kLast] = 0;
  }

  char bytes_[12];
};

}  // namespace tabulo::drawing
