#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

#include "drawing/dxf_values.h"

namespace tabulo::drawing {

// One tag as the file has it. The value views the reader's buffer and is valid
// until the next tag is read.
struct RawPair {
  int code = 0;
  std::string_view value;
  std::uint32_t line = 0;    // the group code's line, from 1
  std::uint32_t offset = 0;  // where the group code's line starts in the file
};

// True for a (0, TYPE) tag, blanks around the type ignored.
inline bool IsZero(const RawPair& pair, std::string_view type) {
  return pair.code == 0 && TrimBlanks(pair.value) == type;
}

// The file's lines paired into tags, read in chunks rather than held whole; it
// refuses a file where ReadDxf's pass over the lines does, in the same words.
class TagScanner {
 public:
  TagScanner(std::istream& in, const std::filesystem::path& name) : in_(in), name_(name) {}

  // Refuses a binary DXF file and an empty one.
  void CheckStart();
  // The line end of the file's first line ("\r\n" or "\n").
  std::string LineEnd();
  // The next tag; false at the end of the file.
  bool Next(RawPair& pair);

 private:
  std::size_t Available() const { return buf_.size() - pos_; }
  bool HasByte(std::size_t at);
  static constexpr std::size_t kTooLong = static_cast<std::size_t>(-2);
  std::size_t FindLineEnd(std::size_t from);
  void Refill();

  std::istream& in_;
  const std::filesystem::path& name_;
  std::string buf_;
  std::size_t pos_ = 0;     // first unread byte of buf_
  std::uint64_t base_ = 0;  // file offset of buf_[0]
  bool eof_ = false;
  std::uint64_t line_ = 1;
};

}  // namespace tabulo::drawing
