#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/text_codec.h"

namespace tabulo::drawing {

// The drawing's file, open from the scan to the last entity read back: the scan
// reads it through stream(), the stores read their entities from it. A file
// replaced since (renamed over, as an export writes) is still the one read; one
// whose length changed in place is refused rather than misread.
class DrawingFile {
 public:
  explicit DrawingFile(const std::filesystem::path& path);

  bool is_open() const { return in_.is_open(); }
  std::istream& stream() { return in_; }
  const TextCodec& codec() const { return codec_; }
  void SetCodec(TextCodec codec) { codec_ = codec; }
  // Notes the file's length once the scan has read it all.
  void Scanned();

  // Throws the DxfError for a file that is no longer the one scanned.
  [[noreturn]] void Changed() const;

  // The file's bytes [begin, end).
  std::string_view Bytes(std::uint32_t begin, std::uint32_t end);

 private:
  // The file's length now; -1 when it cannot be told.
  std::streamoff Length();

  std::filesystem::path path_;
  TextCodec codec_ = TextCodec::Utf8();
  std::ifstream in_;
  std::streamoff length_ = -1;
  std::string window_;
  std::uint32_t windowBegin_ = 0;
};

// An entity of a block: its record and followers, bytes [begin, end) of the file.
struct EntitySpan {
  std::uint32_t begin, end, line;
};

// A block's entities as spans of the drawing's file.
class FileEntityStore : public EntityStore {
 public:
  explicit FileEntityStore(std::shared_ptr<DrawingFile> file) : file_(std::move(file)) {}

  std::vector<EntitySpan>& spans() { return spans_; }

  std::size_t Count() const override { return spans_.size(); }

  // The entity read afresh from the file: its record, with its followers.
  RecordPtr At(std::size_t index) override;

 private:
  std::shared_ptr<DrawingFile> file_;
  std::vector<EntitySpan> spans_;
  std::vector<TagView> views_;       // the entity being read, reused from one to the next
  std::deque<std::string> decoded_;  // its values that are not plain ASCII
};

}  // namespace tabulo::drawing
