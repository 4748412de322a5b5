#include "drawing/record.h"

#include <algorithm>

namespace tabulo::drawing {

std::optional<std::uint64_t> Record::handle() const {
  int code = type() == "DIMSTYLE" ? 105 : 5;
  // The handle comes second in nearly every record: found first, then checked
  // to stand before any extended data, without scanning the whole record.
  const std::size_t size = tags.size();
  if (size < 2) return std::nullopt;
  std::size_t at = tags.Find(code, 1, size);
  if (at == size || tags.Find(1001, 1, at) != at) return std::nullopt;
  return ParseHandle(tags.value(at));
}

std::optional<std::uint64_t> Record::owner() const {
  std::size_t end = XDataBegin(tags);
  bool inGroup = false;
  for (std::size_t i = 1; i < end; ++i) {
    int code = tags.code(i);
    if (code == 102) {
      std::string_view value = tags.value(i);
      inGroup = !value.empty() && value.front() == '{';
    } else if (code == 330 && !inGroup) {
      return ParseHandle(tags.value(i));
    }
  }
  return std::nullopt;
}

std::size_t XDataBegin(const Tags& tags) {
  return tags.size() < 2 ? tags.size() : tags.Find(1001, 1, tags.size());
}

TagRange SubclassRange(const Tags& tags, std::string_view marker) {
  // From marker to marker up to the extended data, which ends the last subclass.
  const std::size_t size = tags.size();
  if (size < 2) return TagRange{1, 1};
  bool anyMarker = false;
  for (std::size_t i = 1;; ++i) {
    i = tags.FindFirstOf(100, 1001, 1001, i, size);
    if (i == size || tags.code(i) == 1001) return anyMarker ? TagRange{i, i} : TagRange{1, i};
    anyMarker = true;
    if (tags.ValueIs(i, marker))
      return TagRange{i + 1, tags.FindFirstOf(100, 101, 1001, i + 1, size)};
  }
}

std::optional<std::string_view> GetValue(const Tags& tags, TagRange range, int code) {
  std::size_t at = FindCode(tags, code, range.begin, range.end);
  if (at == npos) return std::nullopt;
  return tags.value(at);
}

void SetValue(Tags& tags, TagRange range, int code, std::string_view value,
              std::initializer_list<int> after) {
  std::size_t at = FindCode(tags, code, range.begin, range.end);
  if (at != npos) {
    tags.set(at, value);
    return;
  }
  std::size_t insertAt = range.end;
  for (std::size_t i = range.begin; i < range.end; ++i)
    if (std::find(after.begin(), after.end(), tags.code(i)) != after.end()) insertAt = i + 1;
  tags.insert(insertAt, TagView{code, value});
}

void RemoveCode(Tags& tags, TagRange range, int code) {
  std::size_t at = FindCode(tags, code, range.begin, range.end);
  if (at != npos) tags.erase(at);
}

}  // namespace tabulo::drawing
