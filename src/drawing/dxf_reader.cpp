/*
 * Turns the bytes of an ASCII DXF file into a Drawing in memory. Loader first splits the buffer
 * into RawTag pairs that only point into the bytes, then reads the header for the version and code
 * page to choose a TextCodec, then walks the tags section by section, decoding each value and
 * checking it against its group code. TABLES, BLOCKS and ENTITIES are regrouped into tables,
 * blocks and entities, while other sections keep flat record lists. Every failure leaves through
 * Fail as a DxfError naming the file. ReadDxf loads a file into a string and hands it to ParseDxf.
 */
#include "drawing/dxf_reader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "base/text.h"
#include "drawing/dxf_error.h"
#include "drawing/dxf_values.h"
#include "drawing/text_codec.h"

namespace tabulo::drawing {
namespace {

// A tag as it sits in the file: code, where its value's bytes are, line of the
// code. Sixteen bytes, as a drawing has millions of them.
struct RawTag {
  // Offset and length into bytes_; being 32-bit is why SplitTags refuses files past UINT32_MAX.
  std::uint32_t offset;
  std::uint32_t length;
  std::int32_t code;
  // Number of the code line; the value sits on line + 1, which is why value errors report raw.line
  // + 1.
  std::uint32_t line;
};

class Loader {
 public:
  // Both bytes_ and name_ are held by reference, so they must outlive the Loader; ParseDxf uses it
  // only as a temporary.
  Loader(std::string_view bytes, const std::filesystem::path& name) : bytes_(bytes), name_(name) {}

  // The order matters: ChooseCodec reads the tags SplitTags makes, and ReadSections decodes values
  // with the codec ChooseCodec picks.
  std::shared_ptr<Drawing> Load() {
    // Checked on the raw first bytes before splitting, since a binary file would otherwise only
    // fail as "not a DXF drawing".
    if (bytes_.substr(0, 18) == "AutoCAD Binary DXF")
      Fail(0, "this is a binary DXF file; save the drawing as ASCII DXF (R2000 or later)");
    SplitTags();
    ChooseCodec();
    drawing_ = std::make_shared<Drawing>();
    // Taken from the first line only: for "0\r\nSECTION" firstEnd is 2 and byte 1 is '\r', giving
    // "\r\n"; no newline at all, or a newline as the first byte, gives "\n".
    std::size_t firstEnd = bytes_.find('\n');
    drawing_->lineEnd =
        firstEnd != std::string_view::npos && firstEnd > 0 && bytes_[firstEnd - 1] == '\r' ? "\r\n"
                                                                                           : "\n";
    ReadSections();
    try {
      drawing_->Index();
    } catch (const std::runtime_error& error) {
      Fail(0, error.what());
    }
    return drawing_;
  }

 private:
  [[noreturn]] void Fail(std::size_t line, const std::string& reason) const {
    if (line == 0) throw DxfError(name_, reason);
    throw DxfError(name_, line, reason);
  }

  // One pass over the lines, pairing code and value lines; no line list is kept.
  void SplitTags() {
    // Done before anything else so that every offset and length stored in a RawTag fits 32 bits.
    if (bytes_.size() > UINT32_MAX)
      Fail(0, "the file is larger than 4 GB, which is more than a drawing this program reads");
    std::size_t pos = 0;
    // Each call yields the next line without its '\n' and one trailing '\r'; a last line with no
    // newline runs to the end of the bytes.
    auto nextLine = [&]() {
      std::size_t end = bytes_.find('\n', pos);
      std::size_t next = end == std::string_view::npos ? bytes_.size() : end + 1;
      if (end == std::string_view::npos) end = bytes_.size();
      std::string_view line = bytes_.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      pos = next;
      return line;
    };
    if (bytes_.empty()) Fail(0, "the file is empty");
    // Counted first, so that the tags are allocated once and exactly.
    tags_.reserve(static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) / 2 + 1);
    std::size_t lineNumber = 1;
    while (pos < bytes_.size()) {
      std::string_view codeLine = nextLine();
      std::string_view codeText = base::Trim(codeLine);
      // A file that does not even begin with a group code is some other kind of
      // file (a workbook, a picture, text): its bytes say nothing to the user.
      if (lineNumber == 1 && (codeLine.size() > kMaxDxfLineLength || !ParseInteger(codeText)))
        Fail(0, "not a DXF drawing (it does not begin with a group code)");
      if (codeLine.size() > kMaxDxfLineLength) Fail(lineNumber, LineTooLongReason());
      // No value line follows this code line. A single blank line after the last pair (the file
      // ending "\n\n") is accepted; any other unpaired line fails.
      if (pos >= bytes_.size()) {
        if (codeText.empty() && lineNumber > 1) break;  // the file's last line end
        Fail(lineNumber, "the file ends after group code " + ShownValue(codeText) +
                             " without its value (odd number of lines; the file may be cut short)");
      }
      int code = 0;
      if (!ParseGroupCode(codeText, code))
        Fail(lineNumber, "group code expected, found " + ShownValue(codeLine));
      std::string_view value = nextLine();
      if (value.size() > kMaxDxfLineLength) Fail(lineNumber + 1, LineTooLongReason());
      // The offset is the value's position in bytes_; the stored line is the code line's number.
      tags_.push_back(RawTag{static_cast<std::uint32_t>(value.data() - bytes_.data()),
                             static_cast<std::uint32_t>(value.size()), code,
                             static_cast<std::uint32_t>(lineNumber)});
      lineNumber += 2;
    }
  }

  std::string_view ValueOf(const RawTag& raw) const {
    return bytes_.substr(raw.offset, raw.length);
  }

  // The version and code page come from the header before any value is decoded.
  void ChooseCodec() {
    std::string version, codePage;
    // The bound i + 1 keeps tags_[i + 1] valid. The scan stops at the first ENDSEC, so only the
    // first section is read; a repeated variable overwrites the earlier one.
    for (std::size_t i = 0; i + 1 < tags_.size(); ++i) {
      if (tags_[i].code == 0 && base::Trim(ValueOf(tags_[i])) == "ENDSEC") break;
      if (tags_[i].code != 9) continue;
      std::string_view name = base::Trim(ValueOf(tags_[i]));
      if (name == "$ACADVER") version = std::string(base::Trim(ValueOf(tags_[i + 1])));
      if (name == "$DWGCODEPAGE") codePage = std::string(base::Trim(ValueOf(tags_[i + 1])));
    }
    if (version.empty())
      Fail(0,
           "the header has no $ACADVER: DXF R12 and older are not supported; save the "
           "drawing as DXF R2000 or later");
    if (version.size() != 6 || version.compare(0, 2, "AC") != 0)
      Fail(0, "unknown drawing version " + ShownValue(version));
    // A plain string comparison is enough because both are six characters of the form ACdddd:
    // "AC1009" fails, "AC1018" passes.
    if (version < "AC1015")
      Fail(0, "drawing version " + version +
                  " is older than R2000 (AC1015), which is not supported; save the drawing as "
                  "DXF R2000 or later");
    codec_ = TextCodec::For(version, codePage);
  }

  // A value's text, checked against its group code: the file's own bytes when
  // they are plain ASCII (nearly always), else decoded into `scratch`.
  std::string_view DecodedValue(const RawTag& raw, std::string& scratch) const {
    std::string_view value = ValueOf(raw);
    bool ascii = true;
    for (char ch : value)
      if (static_cast<unsigned char>(ch) >= 0x80) ascii = false;
    if (!ascii) {
      try {
        scratch = codec_.Decode(value);
      } catch (const std::runtime_error& error) {
        Fail(raw.line + 1, error.what());
      }
      value = scratch;
    }
    // The check runs on the decoded text, after a decoding failure has already been reported on
    // the value's line.
    if (auto problem = ValueProblem(raw.code, value)) Fail(raw.line + 1, *problem);
    return value;
  }

  Tag Decode(const RawTag& raw) const {
    std::string scratch;
    return Tag{raw.code, DecodedValue(raw, scratch)};
  }

  // Compares the raw trimmed bytes, not decoded text; the markers it looks for are ASCII.
  bool IsZero(std::size_t i, std::string_view type) const {
    return tags_[i].code == 0 && base::Trim(ValueOf(tags_[i])) == type;
  }

  // Only 999 comment tags may precede the first SECTION; they are kept in leading. Sections then
  // follow until EOF, and any tags after EOF are ignored.
  void ReadSections() {
    std::size_t i = 0;
    while (i < tags_.size() && !IsZero(i, "SECTION") && !IsZero(i, "EOF")) {
      if (tags_[i].code != 999)
        Fail(tags_[i].line, "SECTION expected, found group " + std::to_string(tags_[i].code) + " " +
                                ShownValue(ValueOf(tags_[i])));
      drawing_->leading.push_back(Decode(tags_[i++]));
    }
    while (true) {
      if (i >= tags_.size())
        Fail(tags_.empty() ? 0 : tags_.back().line,
             "the file ends without EOF (it may be cut short)");
      if (IsZero(i, "EOF")) return;
      if (!IsZero(i, "SECTION"))
        Fail(tags_[i].line, "SECTION expected, found " + ShownValue(ValueOf(tags_[i])));
      std::size_t sectionLine = tags_[i].line;
      if (i + 1 >= tags_.size() || tags_[i + 1].code != 2)
        Fail(sectionLine, "SECTION without its name");
      std::string name(base::Trim(ValueOf(tags_[i + 1])));
      std::size_t end = i + 2;
      // The scan also stops at a SECTION or EOF met before ENDSEC, so a missing ENDSEC is reported
      // at this section's line instead of swallowing the next section.
      while (end < tags_.size() && !IsZero(end, "ENDSEC")) {
        if (IsZero(end, "SECTION") || IsZero(end, "EOF")) break;
        ++end;
      }
      if (end >= tags_.size() || !IsZero(end, "ENDSEC"))
        Fail(sectionLine, "section " + name + " has no ENDSEC (the file is damaged or cut short)");
      // begin points at the (2, name) tag, which thus becomes the first head tag of the section.
      ReadSection(name, i + 1, end);
      i = end + 1;
    }
  }

  // Tags [begin, end) of a section: (2, name), head tags, records.
  void ReadSection(const std::string& name, std::size_t begin, std::size_t end) {
    Section section;
    section.name = name;
    std::size_t i = begin;
    while (i < end && tags_[i].code != 0) section.head.push_back(Decode(tags_[i++]));
    std::vector<RecordPtr> records;
    // One record per code-0 tag in the range, so the vector is allocated once.
    records.reserve(
        static_cast<std::size_t>(std::count_if(tags_.begin() + static_cast<std::ptrdiff_t>(i),
                                               tags_.begin() + static_cast<std::ptrdiff_t>(end),
                                               [](const RawTag& tag) { return tag.code == 0; })));
    while (i < end) {
      auto record = std::make_shared<Record>();
      record->line = tags_[i].line;
      std::size_t recordEnd = i + 1;
      while (recordEnd < end && tags_[recordEnd].code != 0) ++recordEnd;
      // The record's block is sized from the file: decoding changes only the
      // rare text that is not ASCII.
      std::size_t bytes = 0;
      for (std::size_t k = i; k < recordEnd; ++k)
        bytes += Tags::StoredSize(tags_[k].code, ValueOf(tags_[k]));
      record->tags.reserve(recordEnd - i, bytes);
      std::string scratch;
      // Only the record's type value (code 0) is trimmed; other values keep their blanks.
      record->tags.push_back({tags_[i].code, base::Trim(DecodedValue(tags_[i], scratch))});
      for (++i; i < end && tags_[i].code != 0; ++i)
        record->tags.push_back({tags_[i].code, DecodedValue(tags_[i], scratch)});
      records.push_back(std::move(record));
    }
    // For these three sections the records move into the drawing and section.records stays empty,
    // but the section is still pushed so that the order of sections is kept.
    if (name == "TABLES")
      ReadTables(records);
    else if (name == "BLOCKS")
      ReadBlocks(records);
    else if (name == "ENTITIES")
      drawing_->entities = GroupFollowers(records);
    else
      section.records = std::move(records);
    drawing_->sections.push_back(std::move(section));
  }

  // ATTRIB, VERTEX and SEQEND records belong to the entity before them.
  std::vector<RecordPtr> GroupFollowers(std::vector<RecordPtr>& records) const {
    // Follower tags move into whatever record precedes them: POLYLINE, VERTEX, VERTEX, SEQEND
    // becomes one record with three followers. A follower with nothing before it stays a record of
    // its own.
    std::vector<RecordPtr> grouped;
    grouped.reserve(records.size());
    for (RecordPtr& record : records) {
      std::string_view type = record->type();
      if ((type == "ATTRIB" || type == "VERTEX" || type == "SEQEND") && !grouped.empty()) {
        grouped.back()->followers.push_back(std::move(record->tags));
        continue;
      }
      grouped.push_back(std::move(record));
    }
    return grouped;
  }

  void ReadTables(std::vector<RecordPtr>& records) {
    // open is set only right after a push, and a TABLE while one is open fails, so no push can
    // happen while open points into the tables.
    Table* open = nullptr;
    for (RecordPtr& record : records) {
      std::string_view type = record->type();
      if (type == "TABLE") {
        if (open) Fail(record->line, "TABLE inside table " + open->name() + " (ENDTAB missing)");
        drawing_->tables.push_back(Table{record, {}, nullptr});
        open = &drawing_->tables.back();
      } else if (type == "ENDTAB") {
        if (!open) Fail(record->line, "ENDTAB without TABLE");
        open->end = record;
        open = nullptr;
      } else {
        if (!open) Fail(record->line, std::string(type) + " outside a table");
        open->entries.push_back(record);
      }
    }
    if (open) Fail(open->head->line, "table " + open->name() + " has no ENDTAB");
  }

  void ReadBlocks(std::vector<RecordPtr>& records) {
    std::vector<RecordPtr> grouped = GroupFollowers(records);
    // A block joins the drawing only at its ENDBLK; until then it lives only in open.
    BlockPtr open;
    for (RecordPtr& record : grouped) {
      std::string_view type = record->type();
      if (type == "BLOCK") {
        if (open) Fail(record->line, "BLOCK inside block " + open->name() + " (ENDBLK missing)");
        open = std::make_shared<Block>();
        open->begin = record;
      } else if (type == "ENDBLK") {
        if (!open) Fail(record->line, "ENDBLK without BLOCK");
        open->end = record;
        drawing_->blocks.push_back(std::move(open));
        open = nullptr;
      } else {
        if (!open) Fail(record->line, std::string(type) + " outside a block");
        open->entities.push_back(record);
      }
    }
    if (open) Fail(open->begin->line, "block " + open->name() + " has no ENDBLK");
  }

  std::string_view bytes_;
  const std::filesystem::path& name_;
  std::vector<RawTag> tags_;
  // UTF-8 until ChooseCodec replaces it from the header.
  TextCodec codec_ = TextCodec::Utf8();
  std::shared_ptr<Drawing> drawing_;
};

}  // namespace

std::shared_ptr<Drawing> ParseDxf(std::string_view bytes, const std::filesystem::path& name) {
  return Loader(bytes, name).Load();
}

std::shared_ptr<Drawing> ReadDxf(const std::filesystem::path& file) {
  std::error_code ec;
  // Errors from the check are ignored; a path that cannot be examined is still tried by opening
  // it.
  if (std::filesystem::is_directory(file, ec))
    throw DxfError(file, "it is a folder, not a drawing");
  // Refused before it is read: the drawing is kept in memory as its tags, a few
  // times the size of the file.
  const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
  // When the size cannot be had (ec set) the limit is not applied. The message rounds down: a file
  // of 300.5 MiB reads as 300.
  if (!ec && fileSize > kMaxDxfFileSize)
    throw DxfError(file, "it is " + std::to_string(fileSize >> 20) + " MiB, more than the " +
                             std::to_string(kMaxDxfFileSize >> 20) +
                             " MiB a drawing may have to be read here");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DxfError(file, "the file cannot be opened for reading");
  // Sized once from the file's length rather than grown while reading.
  std::string bytes;
  in.seekg(0, std::ios::end);
  // A stream that cannot seek gives -1 here, which selects the reading loop below.
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size >= 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), size);
    // Cut to what was actually read, in case the file held fewer bytes than its reported length.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  } else {  // not seekable (a pipe)
    // Clears the failure left by the seeks so that reading can go on.
    in.clear();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Only bad() counts as a read failure; the eof and fail flags a short read leaves are expected.
  if (in.bad()) throw DxfError(file, "the file cannot be read");
  return ParseDxf(bytes, file);
}

}  // namespace tabulo::drawing
