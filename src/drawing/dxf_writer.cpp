#include "drawing/dxf_writer.h"
#include "platform/file_replace.h"
#include "platform/native_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "drawing/dxf_error.h"
#include "drawing/text_codec.h"

namespace tabulo::drawing {
namespace {

// Writes tags as text into a buffer; with a sink, the buffer is handed to it
// whenever it grows past a chunk, so a large drawing is never held twice.
class TagWriter {
 public:
  using Sink = std::function<void(std::string_view)>;

  TagWriter(const TextCodec& codec, std::string lineEnd, Sink sink = nullptr)
      : codec_(codec),
        crlf_(lineEnd == "\r\n"),
        lf_(lineEnd == "\n"),
        lineEnd_(std::move(lineEnd)),
        sink_(std::move(sink)) {
    if (sink_) out_.resize(kChunk + 4096);
  }

  void Write(int code, std::string_view value) {
    const std::size_t lineEnd = lineEnd_.size();
    char* p = Room(kCodeWidth + 2 * lineEnd + value.size());
    p = PutLineEnd(PutCode(code, p));
    // Copied while checked: values are short, and nearly all plain ASCII.
    const std::size_t size = value.size();
    if (CopyPlain(value.data(), size, p)) {
      p = PutLineEnd(p + size);
      used_ = static_cast<std::size_t>(p - out_.data());
    } else {
      used_ = static_cast<std::size_t>(p - out_.data());
      WriteEncoded(value);
      Append(lineEnd_);
    }
    if (sink_ && used_ >= kChunk) Flush();
  }

  // Hands what is buffered to the sink.
  void Flush() {
    if (!sink_) return;
    sink_(std::string_view(out_.data(), used_));
    used_ = 0;
  }
  void Write(const HeadTags& tags) {
    for (const Tag& tag : tags) Write(tag.code, tag.value.view());
  }
  void Write(const Tags& tags) {
    if (lf_)
      WriteTags<1>(tags);
    else if (crlf_)
      WriteTags<2>(tags);
    else
      WriteTags<0>(tags);
    if (sink_ && used_ >= kChunk) Flush();
  }
  void Write(const Record& record) {
    Write(record.tags);
    for (const Tags& follower : record.followers) Write(follower);
  }

  std::string& text() {
    out_.resize(used_);
    return out_;
  }

 private:
  // Copies `size` bytes to `out` when none of them needs encoding; false, with
  // `out` partly written, when one does. Words are read and written whole, the
  // last one overlapping the one before, so that a value of a few bytes costs a
  // few instructions instead of a loop.
  static bool CopyPlain(const char* text, std::size_t size, char* out) {
    if (size >= 8) {
      std::uint64_t word;
      for (std::size_t k = 0; k + 8 <= size; k += 8) {
        std::memcpy(&word, text + k, sizeof word);
        if (NeedsCare(word)) return false;
        std::memcpy(out + k, &word, sizeof word);
      }
      std::memcpy(&word, text + size - 8, sizeof word);
      if (NeedsCare(word)) return false;
      std::memcpy(out + size - 8, &word, sizeof word);
      return true;
    }
    if (size >= 4) {
      std::uint32_t first, last;
      std::memcpy(&first, text, sizeof first);
      std::memcpy(&last, text + size - 4, sizeof last);
      if (NeedsCare(first | std::uint64_t{last} << 32)) return false;
      std::memcpy(out, &first, sizeof first);
      std::memcpy(out + size - 4, &last, sizeof last);
      return true;
    }
    if (size == 0) return true;
    const auto first = static_cast<unsigned char>(text[0]);
    const auto middle = static_cast<unsigned char>(text[size / 2]);
    const auto last = static_cast<unsigned char>(text[size - 1]);
    // A zero byte needs no care: the unused bytes of the word stay zero.
    if (NeedsCare(first | std::uint64_t{middle} << 8 | std::uint64_t{last} << 16)) return false;
    out[0] = static_cast<char>(first);
    out[size / 2] = static_cast<char>(middle);
    out[size - 1] = static_cast<char>(last);
    return true;
  }

  // Whether no byte of the text needs encoding, read a word at a time.
  static bool IsPlain(const char* text, std::size_t size) {
    if (size >= 8) {
      std::uint64_t word;
      for (std::size_t k = 0; k + 8 <= size; k += 8) {
        std::memcpy(&word, text + k, sizeof word);
        if (NeedsCare(word)) return false;
      }
      std::memcpy(&word, text + size - 8, sizeof word);
      return !NeedsCare(word);
    }
    std::uint64_t word = 0;
    if (size > 0) std::memcpy(&word, text, size);
    return !NeedsCare(word);
  }

  // Whether any byte of `word` is not plain ASCII or is LF or CR.
  static bool NeedsCare(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    return ((word & kHighs) | hasZero(word ^ (kOnes * '\n')) | hasZero(word ^ (kOnes * '\r'))) != 0;
  }

  // A record's tags with room made once for all of them; `kLineEnd` is the
  // line end's length when it is LF (1) or CR LF (2), else 0.
  template <std::size_t kLineEnd>
  void WriteTags(const Tags& tags) {
    const std::size_t room =
        tags.byteSize() + tags.size() * (kCodeWidth + 2 * lineEnd_.size() + Tags::kLongestName);
    char* p = Room(room);
    // Nearly always no byte of the record needs care: checked once for all its
    // text (a common name's byte of 10 or 13 only sends it the careful way).
    const std::string_view packed = tags.packedText();
    if (IsPlain(packed.data(), packed.size())) {
      tags.ForEach([&](int code, std::string_view value) {
        p = PutLineEnd<kLineEnd>(PutCode(code, p));
        CopyShortText(value.data(), value.size(), p);
        p = PutLineEnd<kLineEnd>(p + value.size());
      });
    } else {
      tags.ForEach([&](int code, std::string_view value) {
        p = PutLineEnd<kLineEnd>(PutCode(code, p));
        const std::size_t size = value.size();
        if (CopyPlain(value.data(), size, p)) {
          p = PutLineEnd<kLineEnd>(p + size);
          return;
        }
        used_ = static_cast<std::size_t>(p - out_.data());
        WriteEncoded(value);
        Append(lineEnd_);
        p = Room(room);
      });
    }
    used_ = static_cast<std::size_t>(p - out_.data());
  }

  template <std::size_t kLineEnd>
  char* PutLineEnd(char* p) const {
    if constexpr (kLineEnd == 1) {
      p[0] = '\n';
      return p + 1;
    } else if constexpr (kLineEnd == 2) {
      p[0] = '\r';
      p[1] = '\n';
      return p + 2;
    } else {
      return PutLineEnd(p);
    }
  }

  // The group code as text; kCodeWidth bytes are written.
  static char* PutCode(int code, char* p) {
    if (code >= 0 && code < kCodeTexts) {
      const CodeText& text = kCodeTable[static_cast<std::size_t>(code)];
      std::memcpy(p, text.data, sizeof text.data);
      return p + text.size;
    }
    return p + FormatCode(code, p);
  }

  char* PutLineEnd(char* p) const {
    if (crlf_) {
      p[0] = '\r';
      p[1] = '\n';
      return p + 2;
    }
    if (lf_) {
      p[0] = '\n';
      return p + 1;
    }
    std::memcpy(p, lineEnd_.data(), lineEnd_.size());
    return p + lineEnd_.size();
  }

  // Room for n more bytes after what is written; the caller moves used_ on.
  char* Room(std::size_t n) {
    if (used_ + n > out_.size()) out_.resize(std::max(out_.size() * 2, used_ + n + 4096));
    return out_.data() + used_;
  }
  void Append(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
  }

  // A value that is not plain ASCII, or holds a line break.
  void WriteEncoded(std::string_view value) {
    // A line break inside a value would break the file apart: caret notation.
    std::string safe;
    for (char ch : value) {
      if (ch == '\n')
        safe += "^J";
      else if (ch == '\r')
        safe += "^M";
      else
        safe += ch;
    }
    Append(codec_.Encode(safe));
  }

  static constexpr std::size_t kChunk = 1 << 20;

  // The group code right-aligned in three columns, as printf's "%3d".
  static std::size_t FormatCode(int code, char* out) {
    char text[16];
    auto end = std::to_chars(text + 3, text + sizeof text, code).ptr;
    std::size_t length = static_cast<std::size_t>(end - (text + 3));
    char* begin = text + 3;
    for (; length < 3; ++length) *--begin = ' ';
    std::memcpy(out, begin, length);
    return length;
  }
  // The codes a drawing uses, formatted when compiled.
  static constexpr int kCodeTexts = 1072;
  struct CodeText {
    char data[8];
    std::size_t size;
  };
  static constexpr std::size_t kCodeWidth = sizeof(CodeText::data);
  static constexpr std::array<CodeText, kCodeTexts> kCodeTable = [] {
    std::array<CodeText, kCodeTexts> all{};
    for (int code = 0; code < kCodeTexts; ++code) {
      CodeText& text = all[static_cast<std::size_t>(code)];
      char digits[4] = {};
      std::size_t count = 0;
      for (int rest = code; rest > 0 || count == 0; rest /= 10)
        digits[count++] = static_cast<char>('0' + rest % 10);
      std::size_t at = 0;
      for (std::size_t pad = count; pad < 3; ++pad) text.data[at++] = ' ';
      while (count > 0) text.data[at++] = digits[--count];
      text.size = at;
    }
    return all;
  }();

  const TextCodec& codec_;
  bool crlf_;  // the line end is CR LF, as nearly always
  bool lf_;    // or LF alone, as in a new drawing
  std::string lineEnd_;
  Sink sink_;
  std::string out_;  // written up to used_; the rest is room
  std::size_t used_ = 0;
};

void WriteSectionContent(TagWriter& writer, const Drawing& drawing, const Section& section) {
  writer.Write(section.head);
  if (section.name == "TABLES") {
    for (const Table& table : drawing.tables) {
      writer.Write(*table.head);
      for (const RecordPtr& entry : table.entries) writer.Write(*entry);
      if (table.end)
        writer.Write(*table.end);
      else
        writer.Write(0, "ENDTAB");
    }
  } else if (section.name == "BLOCKS") {
    for (const BlockPtr& block : drawing.blocks) {
      writer.Write(*block->begin);
      for (const RecordPtr& entity : block->entities) writer.Write(*entity);
      if (block->end)
        writer.Write(*block->end);
      else
        writer.Write(0, "ENDBLK");
    }
  } else if (section.name == "ENTITIES") {
    for (const RecordPtr& entity : drawing.entities) writer.Write(*entity);
  } else {
    for (const RecordPtr& record : section.records) writer.Write(*record);
  }
}

void WriteDrawing(const Drawing& drawing, TagWriter::Sink sink, std::string& text) {
  auto codePage = drawing.HeaderValue("$DWGCODEPAGE");
  TextCodec codec = TextCodec::For(drawing.Version(), codePage ? *codePage : "ANSI_1252");
  TagWriter writer(codec, drawing.lineEnd, std::move(sink));
  writer.Write(drawing.leading);
  for (const Section& section : drawing.sections) {
    writer.Write(0, "SECTION");
    WriteSectionContent(writer, drawing, section);
    writer.Write(0, "ENDSEC");
  }
  writer.Write(0, "EOF");
  writer.Flush();
  text = std::move(writer.text());
}

}  // namespace

std::string SerializeDxf(const Drawing& drawing) {
  std::string text;
  WriteDrawing(drawing, nullptr, text);
  return text;
}

void WriteDxf(const Drawing& drawing, const std::filesystem::path& file,
              const std::optional<platform::FileStamp>& readAs) {
  try {
    platform::ReplaceFile(
        file,
        [&](const std::filesystem::path& temporary) {
          std::FILE* out = platform::OpenFile(temporary, "wb");
          if (!out) throw platform::ReplaceError(platform::WriteFailureReason(errno));
          std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(out, std::fclose);
          // Written in chunks as it is formatted: the text of a large drawing is
          // never held whole.
          int error = 0;
          std::string rest;
          WriteDrawing(
              drawing,
              [&](std::string_view chunk) {
                if (!error && !platform::WriteToFile(out, chunk.data(), chunk.size()))
                  error = errno ? errno : EIO;
              },
              rest);
          if (!error && std::fflush(out) != 0) error = errno;
          if (std::fclose(closer.release()) != 0 && !error) error = errno;
          if (error) throw platform::ReplaceError(platform::WriteFailureReason(error));
        },
        readAs);
  } catch (const platform::ReplaceError& error) {
    throw DxfError(file, error.what());
  }
}

}  // namespace tabulo::drawing
