#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/dxf_tag.h"

namespace tabulo::drawing {

// One DXF record: an entity, table entry or object, from its (0, TYPE) tag up to
// the next group 0. An entity's attached records (ATTRIB, VERTEX ... SEQEND)
// travel with it as followers, so counting, moving and erasing it takes them too.
// Followers are rare: a record without any keeps one pointer for them.
class Followers {
 public:
  Followers() = default;
  Followers(const Followers& other)
      : list_(other.list_ ? std::make_unique<std::vector<Tags>>(*other.list_) : nullptr) {}
  Followers(Followers&&) noexcept = default;
  Followers& operator=(const Followers& other) {
    if (this != &other) *this = Followers(other);
    return *this;
  }
  Followers& operator=(Followers&&) noexcept = default;

  void push_back(Tags tags) {
    if (!list_) list_ = std::make_unique<std::vector<Tags>>();
    list_->push_back(std::move(tags));
  }
  bool empty() const noexcept { return !list_ || list_->empty(); }
  std::size_t size() const noexcept { return list_ ? list_->size() : 0; }
  const Tags* begin() const noexcept { return list_ ? list_->data() : nullptr; }
  const Tags* end() const noexcept { return list_ ? list_->data() + list_->size() : nullptr; }
  Tags* begin() noexcept { return list_ ? list_->data() : nullptr; }
  Tags* end() noexcept { return list_ ? list_->data() + list_->size() : nullptr; }
  Tags& operator[](std::size_t i) { return (*list_)[i]; }
  const Tags& operator[](std::size_t i) const { return (*list_)[i]; }

 private:
  std::unique_ptr<std::vector<Tags>> list_;
};

struct Record {
  Tags tags;
  Followers followers;
  std::uint32_t line = 0;  // where it began in the file read; 0 for new records
  bool erased = false;

  std::string_view type() const { return tags.value(0); }
  // The record's handle (group 5, or 105 for DIMSTYLE); nullopt without one.
  std::optional<std::uint64_t> handle() const;
  // The owner handle (the first group 330 outside 102 groups); nullopt without one.
  std::optional<std::uint64_t> owner() const;
};
using RecordPtr = std::shared_ptr<Record>;

// A run of tags [begin, end) holding one subclass's data.
struct TagRange {
  std::size_t begin = 0, end = 0;
};

// Where extended data starts: the first group 1001, or tags.size().
std::size_t XDataBegin(const Tags& tags);

// The data of subclass `marker` (after its group 100 up to the next 100, 101
// embedded object or extended data). A record written without subclass markers
// (older writers) has all its data in one range, which is returned then.
TagRange SubclassRange(const Tags& tags, std::string_view marker);

// Value access inside a range. Get returns nullptr when the code is absent; Set
// replaces the first occurrence or inserts the tag after the last tag whose code
// is in `after` (at the end of the range when none is there).
std::optional<std::string_view> GetValue(const Tags& tags, TagRange range, int code);
void SetValue(Tags& tags, TagRange range, int code, std::string_view value,
              std::initializer_list<int> after = {});
void RemoveCode(Tags& tags, TagRange range, int code);

}  // namespace tabulo::drawing
