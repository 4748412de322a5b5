#include "drawing/dxf_writer.h"
#include "platform/file_replace.h"
#include "platform/native_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>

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
      : codec_(codec), lineEnd_(std::move(lineEnd)), sink_(std::move(sink)) {
    if (sink_) out_.reserve(kChunk + 4096);
  }

  void Write(int code, std::string_view value) {
    // The group code right-aligned in three columns, as printf's "%3d".
    char text[16];
    auto end = std::to_chars(text + 3, text + sizeof text, code).ptr;
    std::size_t length = static_cast<std::size_t>(end - (text + 3));
    char* begin = text + 3;
    for (; length < 3; ++length) *--begin = ' ';
    out_.append(begin, length);
    out_ += lineEnd_;
    WriteValue(value);
    out_ += lineEnd_;
    if (sink_ && out_.size() >= kChunk) Flush();
  }

  // Hands what is buffered to the sink.
  void Flush() {
    if (!sink_) return;
    sink_(out_);
    out_.clear();
  }
  void Write(const HeadTags& tags) {
    for (const Tag& tag : tags) Write(tag.code, tag.value.view());
  }
  void Write(const Tags& tags) {
    for (std::size_t i = 0; i < tags.size(); ++i) Write(tags.code(i), tags.value(i));
  }
  void Write(const Record& record) {
    Write(record.tags);
    for (const Tags& follower : record.followers) Write(follower);
  }

  std::string& text() { return out_; }

 private:
  void WriteValue(std::string_view value) {
    bool plain = true;
    for (char ch : value)
      if (static_cast<unsigned char>(ch) >= 0x80 || ch == '\n' || ch == '\r') plain = false;
    if (plain) {
      out_ += value;
      return;
    }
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
    out_ += codec_.Encode(safe);
  }

  static constexpr std::size_t kChunk = 1 << 20;

  const TextCodec& codec_;
  std::string lineEnd_;
  Sink sink_;
  std::string out_;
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
                if (!error && std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size())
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
