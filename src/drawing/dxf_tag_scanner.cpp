#include "drawing/dxf_tag_scanner.h"

#include <cstring>

#include "base/text.h"
#include "drawing/dxf_error.h"
#include "drawing/dxf_tag.h"
#include "drawing/dxf_values.h"

namespace tabulo::drawing {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;  // bytes read at a time

}  // namespace

std::string TagScanner::LineEnd() {
  std::size_t end = FindLineEnd(0);
  return end != npos && end != kTooLong && end > 0 && buf_[pos_ + end - 1] == '\r' ? "\r\n" : "\n";
}

void TagScanner::CheckStart() {
  HasByte(17);
  if (std::string_view(buf_).substr(0, 18) == "AutoCAD Binary DXF")
    throw DxfError(name_,
                   "this is a binary DXF file; save the drawing as ASCII DXF (R2000 or later)");
  if (!HasByte(0)) throw DxfError(name_, "the file is empty");
}

bool TagScanner::Next(RawPair& pair) {
  // Nearly every tag: both lines within what was read, past the first line.
  const char* next = buf_.data() + pos_;
  const char* end = buf_.data() + buf_.size();
  if (line_ > 1 && base_ + buf_.size() <= UINT32_MAX) {
    const char* valueBegin = next;
    if (ReadPlainGroupCode(valueBegin, end, pair.code) && valueBegin != end) {
      const auto* valueEnd = FindNewline(valueBegin, end);
      // Lines near the length limit are left to the checks below.
      if (valueEnd && static_cast<std::size_t>(valueBegin - next) <= kMaxDxfLineLength &&
          static_cast<std::size_t>(valueEnd - valueBegin) <= kMaxDxfLineLength) {
        pair.value = WithoutCr(std::string_view(valueBegin, valueEnd - valueBegin));
        pair.line = static_cast<std::uint32_t>(line_);
        pair.offset = static_cast<std::uint32_t>(base_ + pos_);
        pos_ = static_cast<std::size_t>(valueEnd + 1 - buf_.data());
        line_ += 2;
        return true;
      }
    }
  }
  if (!HasByte(0)) return false;
  // The checks in ReadDxf's order: a line too long is refused where that reader
  // refuses it, never read whole.
  const std::size_t codeEnd = FindLineEnd(0);
  if (codeEnd == kTooLong) {
    if (line_ == 1)
      throw DxfError(name_, "not a DXF drawing (it does not begin with a group code)");
    throw DxfError(name_, line_, LineTooLongReason());
  }
  const std::size_t afterCode = codeEnd == npos ? Available() : codeEnd + 1;
  const bool more = HasByte(afterCode);
  const std::size_t valueEnd = more ? FindLineEnd(afterCode) : npos;
  const std::size_t afterValue = !more                  ? afterCode
                                 : valueEnd == npos     ? Available()
                                 : valueEnd == kTooLong ? afterCode
                                                        : valueEnd + 1;
  // Views are taken once every refill is done.
  const std::string_view data(buf_.data() + pos_, Available());
  const std::string_view codeLine =
      WithoutCr(data.substr(0, codeEnd == npos ? Available() : codeEnd));
  const std::string_view codeText = TrimBlanks(codeLine);
  if (line_ == 1 && !ParseInteger(codeText))
    throw DxfError(name_, "not a DXF drawing (it does not begin with a group code)");
  if (!more) {
    if (codeText.empty() && line_ > 1) return false;  // the file's last line end
    throw DxfError(name_, line_,
                   "the file ends after group code " + ShownValue(codeText) +
                       " without its value (odd number of lines; the file may be cut short)");
  }
  int code = 0;
  if (!ParseGroupCode(codeText, code))
    throw DxfError(name_, line_, "group code expected, found " + ShownValue(codeLine));
  if (valueEnd == kTooLong) throw DxfError(name_, line_ + 1, LineTooLongReason());
  const std::uint64_t offset = base_ + pos_;
  if (offset > UINT32_MAX || line_ > UINT32_MAX - 2)
    throw DxfError(name_,
                   "the file is larger than 4 GB, which is more than a drawing this program reads");
  pair.code = code;
  pair.value =
      WithoutCr(data.substr(afterCode, (valueEnd == npos ? Available() : valueEnd) - afterCode));
  pair.line = static_cast<std::uint32_t>(line_);
  pair.offset = static_cast<std::uint32_t>(offset);
  pos_ += afterValue;
  line_ += 2;
  return true;
}

// True when the byte `at` (counted from the unread part) exists, reading more as needed.
bool TagScanner::HasByte(std::size_t at) {
  while (at >= Available() && !eof_) Refill();
  return at < Available();
}

// The '\n' ending the line that starts at `from` (counted from the unread part);
// npos when the file ends first; kTooLong, having read little more than the limit,
// when the line without its line end is longer than kMaxDxfLineLength.
std::size_t TagScanner::FindLineEnd(std::size_t from) {
  auto tooLong = [&](std::size_t end) {
    std::size_t length = end - from;
    if (length > 0 && buf_[pos_ + end - 1] == '\r') --length;
    return length > kMaxDxfLineLength;
  };
  std::size_t searched = from;
  while (true) {
    std::string_view data(buf_.data() + pos_, Available());
    std::size_t at = data.find('\n', searched);
    if (at != npos) return tooLong(at) ? kTooLong : at;
    if (eof_) return tooLong(Available()) ? kTooLong : npos;
    // Past the limit and a '\r' without the line's end: too long, whatever follows.
    if (Available() - from > kMaxDxfLineLength + 1) return kTooLong;
    searched = Available();
    Refill();
  }
}

// Drops what was read and appends the next chunk; offsets counted from pos_ stay.
void TagScanner::Refill() {
  buf_.erase(0, pos_);
  base_ += pos_;
  pos_ = 0;
  const std::size_t old = buf_.size();
  buf_.resize(old + kChunk);
  in_.read(buf_.data() + old, static_cast<std::streamsize>(kChunk));
  const auto got = static_cast<std::size_t>(in_.gcount());
  buf_.resize(old + got);
  if (in_.bad()) throw DxfError(name_, "the file cannot be read");
  if (got == 0) eof_ = true;
}

}  // namespace tabulo::drawing
