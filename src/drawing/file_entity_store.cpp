#include "drawing/file_entity_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "drawing/dxf_error.h"
#include "drawing/dxf_values.h"

namespace tabulo::drawing {
namespace {

constexpr std::size_t kWindow = std::size_t{1} << 18;  // bytes read at a time

}  // namespace

DrawingFile::DrawingFile(const std::filesystem::path& path)
    : path_(path), in_(path, std::ios::binary) {}

std::streamoff DrawingFile::Length() {
  in_.clear();
  in_.seekg(0, std::ios::end);
  return in_ ? static_cast<std::streamoff>(in_.tellg()) : -1;
}

void DrawingFile::Scanned() {
  length_ = Length();
}

void DrawingFile::Changed() const {
  throw DxfError(path_, "the file changed while it was read; read it again");
}

std::string_view DrawingFile::Bytes(std::uint32_t begin, std::uint32_t end) {
  if (begin < windowBegin_ || end > windowBegin_ + window_.size()) {
    if (length_ < 0 || Length() != length_) Changed();
    window_.resize(std::max<std::size_t>(end - begin, kWindow));
    in_.clear();
    in_.seekg(begin);
    in_.read(window_.data(), static_cast<std::streamsize>(window_.size()));
    window_.resize(static_cast<std::size_t>(in_.gcount()));
    windowBegin_ = begin;
    if (end > windowBegin_ + window_.size()) Changed();
  }
  return std::string_view(window_).substr(begin - windowBegin_, end - begin);
}

RecordPtr FileEntityStore::At(std::size_t index) {
  const EntitySpan& span = spans_.at(index);
  const std::string_view bytes = file_->Bytes(span.begin, span.end);
  auto record = std::make_shared<Record>();
  record->line = span.line;
  // The tags of the record and of each follower are gathered as views of the
  // file's bytes and packed at once.
  views_.clear();
  decoded_.clear();
  std::size_t first = 0;  // where the tags being gathered begin in views_
  auto pack = [&] {
    Tags tags(views_.data() + first, views_.size() - first);
    if (first == 0)
      record->tags = std::move(tags);
    else
      record->followers.push_back(std::move(tags));
    first = views_.size();
  };
  // An entity of plain ASCII, the usual case, has no value to decode: one look
  // at its bytes spares a look at each value.
  const bool ascii = IsAscii(bytes);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  auto nextLine = [&] {
    const auto* lineEnd = FindNewline(p, end);
    if (!lineEnd) lineEnd = end;
    const std::string_view line = WithoutCr(std::string_view(p, lineEnd - p));
    p = lineEnd == end ? end : lineEnd + 1;
    return line;
  };
  while (p != end) {
    int code = 0;
    if (!ReadPlainGroupCode(p, end, code) && !ParseGroupCode(TrimBlanks(nextLine()), code))
      file_->Changed();
    if (p == end) file_->Changed();
    std::string_view raw = nextLine();
    if (code == 0) {
      if (!views_.empty()) pack();
      raw = TrimBlanks(raw);
    } else if (views_.empty()) {
      file_->Changed();
    }
    if (!ascii && !IsAscii(raw)) {
      try {
        decoded_.push_back(file_->codec().Decode(raw));
      } catch (const std::runtime_error&) {
        file_->Changed();
      }
      raw = code == 0 ? TrimBlanks(decoded_.back()) : std::string_view(decoded_.back());
    }
    views_.push_back({code, raw});
  }
  if (views_.empty()) file_->Changed();
  pack();
  return record;
}

}  // namespace tabulo::drawing
