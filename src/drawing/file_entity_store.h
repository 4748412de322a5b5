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

// The file a drawing's stored entities are read back from. It is left open; a
// change of its size or time since the scan is refused rather than misread.
class DrawingFile {
 public:
  DrawingFile(const std::filesystem::path& path, TextCodec codec);

  const TextCodec& codec() const { return codec_; }

  // Throws the DxfError for a file that is no longer the one scanned.
  [[noreturn]] void Changed() const;

  // The file's bytes [begin, end).
  std::string_view Bytes(std::uint32_t begin, std::uint32_t end);

 private:
  std::filesystem::path path_;
  TextCodec codec_;
  std::ifstream in_;
  std::uintmax_t size_ = 0;
  std::filesystem::file_time_type time_;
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
