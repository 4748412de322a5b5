/*
 * Reads a DXF file in a single pass to build a Drawing that is only looked at, raising the same
 * DxfError ReadDxf would for the same file. ReadDxfToInspect scans the tags and feeds each one to
 * an Inspector, then calls Finish once. Until the first ENDSEC, the Inspector holds the tags so it
 * can pick the text codec from $ACADVER and $DWGCODEPAGE; it then replays them through a stage
 * machine. That machine keeps TABLES and ENTITIES records, and for BLOCKS only BLOCK and ENDBLK
 * plus each entity's byte span in a FileEntityStore, so block entities are read later from the
 * shared file. Finish throws the first failure, then checks handles, moves $HANDSEED on and pairs
 * blocks with their BLOCK_RECORD entries.
 */
#include "drawing/dxf_inspect_reader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "base/text.h"
#include "drawing/dxf_error.h"
#include "drawing/dxf_reader.h"
#include "drawing/dxf_tag_scanner.h"
#include "drawing/dxf_values.h"
#include "drawing/file_entity_store.h"
#include "drawing/text_codec.h"

// The checks below follow ReadDxf's passes, and report what ReadDxf would: a
// fault of the lines anywhere in the file first, then one of the version, then
// the first fault of the sections in file order (within a section: a missing
// ENDSEC, then a bad value, then the section's structure), then handles used
// twice in the order ReadDxf indexes records.

namespace tabulo::drawing {
namespace {

// Follower records belong to the grouped record before them; StartRecord treats them so only in
// BLOCKS and ENTITIES, and only once a grouped record has been seen.
bool IsFollowerType(std::string_view type) {
  return type == "ATTRIB" || type == "VERTEX" || type == "SEQEND";
}

// A record's handle as the drawing's index would take it, and where it was met.
struct HandleUse {
  std::uint64_t handle;
  std::uint32_t line;  // the record's line (for a follower, that of the record it belongs to)
  bool follower;
};

struct Failure {
  std::size_t line;  // 0: no line is named
  std::string reason;
};

class Inspector {
 public:
  Inspector(const std::filesystem::path& name, std::shared_ptr<Drawing> drawing)
      : name_(name), drawing_(std::move(drawing)) {}

  // Every tag of the file, in order.
  void Feed(const RawPair& pair) {
    // Updated even after a failure, so End can name the last line read when EOF is missing.
    lastLine_ = pair.line;
    // Once a failure is noted, later tags are dropped, because only the first failure is ever
    // thrown.
    if (codecChosen_) {
      if (!failure_ && !codecFailure_) Process(pair);
      return;
    }
    // Values are copied into owned strings because they are processed only after the codec is
    // chosen.
    pending_.push_back({pair.code, std::string(pair.value), pair.line, pair.offset});
    if (IsZero(pair, "ENDSEC")) ChooseCodec();
  }

  // After the last tag; throws the DxfError ReadDxf would throw, if any.
  void Finish() {
    // A file with no ENDSEC still gets its codec chosen here, from every tag held.
    if (!codecChosen_) ChooseCodec();
    // A version fault outranks all others: no held tag was processed, because ChooseCodec cleared
    // them.
    if (codecFailure_) Throw(*codecFailure_);
    if (!failure_) End();
    if (failure_) Throw(*failure_);
    // Handles and block records are looked at only once every section has passed its checks.
    CheckHandles();
    MatchBlockRecords();
  }

  // The file for the blocks' stored entities, once the code page is known.
  std::function<std::shared_ptr<DrawingFile>(TextCodec)> openFile;

 private:
  enum class Stage { Leading, Between, SectionName, InSection, Done };
  enum class Kind { Tables, Blocks, Entities, Other };
  enum class Keep { No, Record, Follower };

  struct PendingPair {
    int code;
    std::string value;
    std::uint32_t line, offset;
  };

  [[noreturn]] void Throw(const Failure& failure) const {
    if (failure.line == 0) throw DxfError(name_, failure.reason);
    throw DxfError(name_, failure.line, failure.reason);
  }

  void Fail(std::size_t line, std::string reason) {
    if (!failure_) failure_ = Failure{line, std::move(reason)};
  }

  // The version and code page from the tags before the first ENDSEC, as ReadDxf
  // takes them; then the tags held so far are processed.
  void ChooseCodec() {
    codecChosen_ = true;
    std::string version, codePage;
    // `i + 1 < size` ensures a value tag follows each (9, name). For example, (9, "$ACADVER")
    // followed by (1, "AC1015") gives version "AC1015".
    for (std::size_t i = 0; i + 1 < pending_.size(); ++i) {
      if (pending_[i].code == 0 && base::Trim(pending_[i].value) == "ENDSEC") break;
      if (pending_[i].code != 9) continue;
      std::string_view name = base::Trim(pending_[i].value);
      if (name == "$ACADVER") version = std::string(base::Trim(pending_[i + 1].value));
      if (name == "$DWGCODEPAGE") codePage = std::string(base::Trim(pending_[i + 1].value));
    }
    if (version.empty())
      codecFailure_ = Failure{0,
                              "the header has no $ACADVER: DXF R12 and older are not supported; "
                              "save the drawing as DXF R2000 or later"};
    else if (version.size() != 6 || version.compare(0, 2, "AC") != 0)
      codecFailure_ = Failure{0, "unknown drawing version " + ShownValue(version)};
    else if (version < "AC1015")
      codecFailure_ = Failure{0, "drawing version " + version +
                                     " is older than R2000 (AC1015), which is not supported; save "
                                     "the drawing as DXF R2000 or later"};
    // With a bad version, the held tags are discarded unprocessed, so no section fault can be
    // reported ahead of the version fault.
    if (codecFailure_) {
      pending_.clear();
      return;
    }
    codec_ = TextCodec::For(version, codePage);
    // The codec is fixed on the file before any BLOCK creates a FileEntityStore over it.
    file_ = openFile(*codec_);
    for (const PendingPair& held : pending_) {
      // Replay stops at the first failure, just as Feed ignores tags after one.
      if (failure_) break;
      Process(RawPair{held.code, held.value, held.line, held.offset});
    }
    pending_.clear();
    pending_.shrink_to_fit();
  }

  // The decoded value, checked as ReadDxf checks it; nothing (the section's
  // failure noted) when it is not valid.
  std::optional<std::string_view> Decode(const RawPair& pair) {
    std::string_view value = pair.value;
    // A plain decimal and a hexadecimal handle are ASCII, so valid as they stand.
    switch (KindOf(pair.code)) {
      case ValueKind::Text:
        if (IsAscii(value)) return value;
        break;
      case ValueKind::Real:
      case ValueKind::Integer:
        if (IsPlainDecimal(value)) return value;
        break;
      case ValueKind::Handle:
        if (ParseHandle(value)) return value;
        break;
    }
    if (!IsAscii(value)) {
      try {
        // The decoded text lives in decoded_, so a returned view is valid only until the next
        // Decode call; every caller copies it into a Tag or parses it straight away.
        decoded_ = codec_->Decode(value);
      } catch (const std::runtime_error& error) {
        // The value sits on the line after the group code, hence line + 1.
        ValueFailure(pair.line + 1, error.what());
        return std::nullopt;
      }
      value = decoded_;
    }
    if (auto problem = ValueProblem(pair.code, value)) {
      ValueFailure(pair.line + 1, std::move(*problem));
      return std::nullopt;
    }
    return value;
  }

  // Inside a section, a value fault is held until ENDSEC. A missing ENDSEC (NoEndSec calls Fail
  // directly) therefore outranks it. Outside a section it fails at once.
  void ValueFailure(std::size_t line, std::string reason) {
    if (stage_ == Stage::InSection) {
      if (!valueFailure_) valueFailure_ = Failure{line, std::move(reason)};
    } else {
      Fail(line, std::move(reason));
    }
  }

  void Process(const RawPair& pair) {
    switch (stage_) {
      // Before the first section, only 999 comments are allowed; they are kept in
      // drawing_->leading.
      case Stage::Leading:
        if (IsZero(pair, "SECTION")) {
          stage_ = Stage::SectionName;
          sectionLine_ = pair.line;
        } else if (IsZero(pair, "EOF")) {
          stage_ = Stage::Done;
        } else if (pair.code != 999) {
          Fail(pair.line, "SECTION expected, found group " + std::to_string(pair.code) + " " +
                              ShownValue(pair.value));
        } else if (auto value = Decode(pair)) {
          drawing_->leading.push_back(Tag{pair.code, *value});
        }
        break;
      case Stage::Between:
        if (IsZero(pair, "EOF")) {
          stage_ = Stage::Done;
        } else if (!IsZero(pair, "SECTION")) {
          Fail(pair.line, "SECTION expected, found " + ShownValue(pair.value));
        } else {
          stage_ = Stage::SectionName;
          sectionLine_ = pair.line;
        }
        break;
      // The (2, name) tag must come right after SECTION; sectionLine_ lets the message point at
      // the SECTION.
      case Stage::SectionName:
        if (pair.code != 2) {
          Fail(sectionLine_, "SECTION without its name");
          break;
        }
        StartSection(pair);
        break;
      case Stage::InSection:
        if (IsZero(pair, "ENDSEC")) {
          EndSection(pair.offset);
          stage_ = Stage::Between;
        } else if (IsZero(pair, "SECTION") || IsZero(pair, "EOF")) {
          NoEndSec();
        } else {
          SectionTag(pair);
        }
        break;
      // Tags after EOF are ignored.
      case Stage::Done:
        break;
    }
  }

  // Where the file ends, by the stage reached.
  void End() {
    switch (stage_) {
      case Stage::Leading:
      case Stage::Between:
        Fail(lastLine_, "the file ends without EOF (it may be cut short)");
        break;
      case Stage::SectionName:
        Fail(sectionLine_, "SECTION without its name");
        break;
      case Stage::InSection:
        NoEndSec();
        break;
      case Stage::Done:
        break;
    }
  }

  void NoEndSec() {
    Fail(sectionLine_,
         "section " + section_.name + " has no ENDSEC (the file is damaged or cut short)");
  }

  void StartSection(const RawPair& nameTag) {
    stage_ = Stage::InSection;
    // Resets every piece of per-section state; stale blocks, spans or records from the previous
    // section would otherwise leak into this one.
    section_ = Section{};
    section_.name = std::string(base::Trim(nameTag.value));
    kind_ = section_.name == "TABLES"     ? Kind::Tables
            : section_.name == "BLOCKS"   ? Kind::Blocks
            : section_.name == "ENTITIES" ? Kind::Entities
                                          : Kind::Other;
    inHead_ = true;
    valueFailure_.reset();
    structureFailure_.reset();
    records_.clear();
    grouped_ = 0;
    lastGroupedKept_.reset();
    openBlock_.reset();
    openStore_.reset();
    openSpan_ = false;
    sectionBlocks_.clear();
    sectionUses_.clear();
    current_.reset();
    inRecord_ = false;
    // The name tag opens the section's head, ahead of any header variables.
    if (auto value = Decode(nameTag)) section_.head.push_back(Tag{nameTag.code, *value});
  }

  void SectionTag(const RawPair& pair) {
    // After a value fault, the rest of the section is skipped, but Process still watches for its
    // ENDSEC.
    if (valueFailure_) return;  // nothing more of this section counts
    if (pair.code == 0) {
      EndRecord();
      StartRecord(pair);
      return;
    }
    auto value = Decode(pair);
    if (!value) return;
    // Tags before the first record belong to the section head, for HEADER its variables.
    if (inHead_) {
      section_.head.push_back(Tag{pair.code, *value});
      return;
    }
    // Only the first 5 or 105 tag before the first 1001 counts as the record's handle; groups
    // inside xdata are never taken for it.
    if (!inXData_) {
      if (pair.code == 1001)
        inXData_ = true;
      else if (pair.code == 5 && !handle5_)
        handle5_ = ParseHandle(*value);
      else if (pair.code == 105 && !handle105_)
        handle105_ = ParseHandle(*value);
    }
    if (keep_ != Keep::No) keptTags_->push_back({pair.code, *value});
  }

  void StartRecord(const RawPair& head) {
    inHead_ = false;
    auto value = Decode(head);
    // An undecodable type leaves inRecord_ false, so EndRecord does nothing; the section has
    // already failed.
    if (!value) return;
    const std::string type(TrimBlanks(*value));
    inRecord_ = true;
    inXData_ = false;
    handle5_.reset();
    handle105_.reset();
    recordType_ = type;
    follower_ =
        (kind_ == Kind::Blocks || kind_ == Kind::Entities) && IsFollowerType(type) && grouped_ > 0;
    // A grouped record closes the previous entity's span at its own offset, while followers do
    // not, so a block entity's span covers its followers. For example, INSERT at 100, ATTRIB at
    // 160 and LINE at 240 give the INSERT the span 100 to 240.
    if (!follower_) {
      ++grouped_;
      recordLine_ = head.line;
      CloseSpan(head.offset);
    }

    keep_ = Keep::No;
    current_.reset();
    switch (kind_) {
      case Kind::Tables:
        keep_ = Keep::Record;
        break;
      case Kind::Entities:
        keep_ = follower_ ? Keep::Follower : Keep::Record;
        break;
      // In BLOCKS, only BLOCK and ENDBLK become records; other entities stay in the file.
      // Followers are kept only when the record they follow was kept.
      case Kind::Blocks:
        if (follower_)
          keep_ = lastGroupedKept_ ? Keep::Follower : Keep::No;
        else
          keep_ = type == "BLOCK" || type == "ENDBLK" ? Keep::Record : Keep::No;
        break;
      case Kind::Other:
        break;
    }
    if (keep_ == Keep::Record) {
      current_ = std::make_shared<Record>();
      current_->line = head.line;
      keptTags_ = &current_->tags;
    } else if (keep_ == Keep::Follower) {
      // In ENTITIES every grouped record is kept, so records_.back() is the grouped record this
      // follower belongs to.
      followerOwner_ = kind_ == Kind::Entities ? records_.back() : lastGroupedKept_;
      followerTags_ = Tags();
      keptTags_ = &followerTags_;
    }
    if (keep_ != Keep::No) keptTags_->push_back({0, type});
    // Followers leave lastGroupedKept_ alone, so a run of followers all attach to the same record.
    if (!follower_) lastGroupedKept_ = keep_ == Keep::Record ? current_ : nullptr;
    if (kind_ == Kind::Blocks && !follower_) BlockStructure(head);
  }

  // ReadDxf's block pass, one grouped record at a time.
  void BlockStructure(const RawPair& head) {
    // Only the first structure fault of a section is kept, and EndSection reports it only when no
    // value fault came first.
    if (structureFailure_) return;
    auto fail = [&](std::string reason) {
      structureFailure_ = Failure{head.line, std::move(reason)};
    };
    if (recordType_ == "BLOCK") {
      if (openBlock_) return fail("BLOCK inside block " + openBlock_->name() + " (ENDBLK missing)");
      openBlock_ = std::make_shared<Block>();
      openBlock_->begin = current_;
      // Each block gets its own store, and all of them read through the one shared file.
      openStore_ = std::make_shared<FileEntityStore>(file_);
      openBlock_->stored = openStore_;
    } else if (recordType_ == "ENDBLK") {
      if (!openBlock_) return fail("ENDBLK without BLOCK");
      openBlock_->end = current_;
      sectionBlocks_.push_back(std::move(openBlock_));
      openBlock_.reset();
      openStore_.reset();
    } else {
      if (!openBlock_) return fail(recordType_ + " outside a block");
      // The span starts with end equal to begin; CloseSpan sets its end at the next grouped record
      // or at ENDSEC.
      openStore_->spans().push_back(EntitySpan{head.offset, head.offset, head.line});
      openSpan_ = true;
    }
  }

  void CloseSpan(std::uint32_t offset) {
    if (!openSpan_) return;
    if (openStore_ && !openStore_->spans().empty()) openStore_->spans().back().end = offset;
    openSpan_ = false;
  }

  void EndRecord() {
    if (!inRecord_) return;
    inRecord_ = false;
    // A DIMSTYLE entry carries its handle in group 105, and all other records carry it in group 5.
    // Followers always use 5.
    std::optional<std::uint64_t> handle = follower_                   ? handle5_
                                          : recordType_ == "DIMSTYLE" ? handle105_
                                                                      : handle5_;
    if (handle) {
      // Uses are bucketed by section kind so that CheckHandles can order them as ReadDxf indexes
      // records. ENTITIES uses wait in sectionUses_ until their section ends without a fault.
      std::vector<HandleUse>& uses = kind_ == Kind::Tables   ? tableUses_
                                     : kind_ == Kind::Blocks ? blockUses_
                                     : kind_ == Kind::Other  ? otherUses_
                                                             : sectionUses_;
      uses.push_back(HandleUse{*handle, recordLine_, follower_});
    }
    // Block records are held by their Block objects, not in records_.
    if (keep_ == Keep::Record && kind_ != Kind::Blocks) records_.push_back(std::move(current_));
    if (keep_ == Keep::Follower) followerOwner_->followers.push_back(std::move(followerTags_));
    current_.reset();
    followerOwner_.reset();
    recordType_.clear();
    keep_ = Keep::No;
  }

  void EndSection(std::uint32_t endSecOffset) {
    // After a value fault, the open record is not finished, so nothing half-read is kept.
    if (!valueFailure_) EndRecord();
    CloseSpan(endSecOffset);
    // Within a section, a value fault is reported before any fault in the section's structure.
    if (valueFailure_) return Fail(valueFailure_->line, valueFailure_->reason);
    switch (kind_) {
      case Kind::Tables:
        ReadTables();
        break;
      case Kind::Blocks:
        if (structureFailure_) return Fail(structureFailure_->line, structureFailure_->reason);
        if (openBlock_)
          return Fail(openBlock_->begin->line, "block " + openBlock_->name() + " has no ENDBLK");
        // Blocks reach the drawing only when the whole section is sound.
        for (BlockPtr& block : sectionBlocks_) drawing_->blocks.push_back(std::move(block));
        break;
      case Kind::Entities:
        drawing_->entities = std::move(records_);
        entityUses_ = std::move(sectionUses_);
        break;
      case Kind::Other:
        break;
    }
    records_.clear();
    // Each section is appended in file order.
    drawing_->sections.push_back(std::move(section_));
  }

  void ReadTables() {
    Table* open = nullptr;
    std::vector<Table> tables;
    for (RecordPtr& record : records_) {
      std::string_view type = record->type();
      if (type == "TABLE") {
        if (open)
          return Fail(record->line, "TABLE inside table " + open->name() + " (ENDTAB missing)");
        tables.push_back(Table{record, {}, nullptr});
        // tables grows only while no table is open, so `open` never points into storage a
        // push_back has moved.
        open = &tables.back();
      } else if (type == "ENDTAB") {
        if (!open) return Fail(record->line, "ENDTAB without TABLE");
        open->end = record;
        open = nullptr;
      } else {
        if (!open) return Fail(record->line, std::string(type) + " outside a table");
        open->entries.push_back(record);
      }
    }
    if (open) return Fail(open->head->line, "table " + open->name() + " has no ENDTAB");
    // The tables reach the drawing only when each one has been closed.
    for (Table& table : tables) drawing_->tables.push_back(std::move(table));
  }

  // The drawing index's checks: no handle used twice, and a handle seed that
  // can move on.
  void CheckHandles() {
    std::vector<const HandleUse*> order;
    order.reserve(otherUses_.size() + tableUses_.size() + blockUses_.size() + entityUses_.size());
    // The buckets are joined in ReadDxf's index order: other sections, then tables, blocks and
    // entities.
    for (const auto* uses : {&otherUses_, &tableUses_, &blockUses_, &entityUses_})
      for (const HandleUse& use : *uses) order.push_back(&use);
    std::uint64_t highest = 0;
    std::vector<std::uint32_t> sorted(order.size());
    for (std::uint32_t i = 0; i < sorted.size(); ++i) {
      sorted[i] = i;
      highest = std::max(highest, order[i]->handle);
    }
    // The stable sort keeps index order among equal handles, so each adjacent pair is (earlier,
    // later).
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
      return order[a]->handle < order[b]->handle;
    });
    // The first use, in index order, of a handle met before.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> twice;  // (first, second)
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      if (order[sorted[i]]->handle != order[sorted[i - 1]]->handle) continue;
      // For three or more uses of one handle, only the first two count. The reported pair is the
      // one whose second use comes first in index order. For example, handle A used at 2 and 7 and
      // handle B at 4 and 5 make B the one reported.
      if (i >= 2 && order[sorted[i - 2]]->handle == order[sorted[i]]->handle) continue;
      if (!twice || sorted[i] < twice->second) twice = {{sorted[i - 1], sorted[i]}};
    }
    if (twice) {
      const HandleUse& first = *order[twice->first];
      const HandleUse& second = *order[twice->second];
      // A follower's line is that of its grouped record, so the message says "near".
      Throw({0, "handle " + FormatHandle(second.handle) +
                    (second.follower ? " is used twice (near lines "
                                     : " is used twice (records at lines ") +
                    std::to_string(first.line) + " and " + std::to_string(second.line) +
                    "); the file is damaged"});
    }
    auto seed = drawing_->HeaderValue("$HANDSEED");
    std::uint64_t seedValue = seed ? ParseHandle(*seed).value_or(0) : 0;
    // The seed must exceed every handle in use, and when the highest handle is UINT64_MAX no seed
    // can. For example, highest 0x2A with seed 0x20 sets $HANDSEED to 2B.
    if (seedValue <= highest && highest != UINT64_MAX) {
      bool header = false;
      for (const Section& section : drawing_->sections) header = header || section.name == "HEADER";
      if (!header) Throw({0, "The drawing has no HEADER section."});
      // A seed at or below a handle in use moves past it, as the index moves it.
      drawing_->SetHeaderValue("$HANDSEED", 5, FormatHandle(highest + 1));
    }
  }

  // Block definitions meet their block records by name, as the drawing's index has them.
  void MatchBlockRecords() {
    Table* records = drawing_->FindTable("BLOCK_RECORD");
    if (!records) return;
    // Searches from tag 1 up to the start of xdata, and returns an empty string when the code is
    // absent.
    auto codeValue = [](const Tags& tags, int code) {
      std::size_t at = FindCode(tags, code, 1, XDataBegin(tags));
      return at == drawing::npos ? std::string() : std::string(tags.value(at));
    };
    for (BlockPtr& block : drawing_->blocks) {
      std::string name = codeValue(block->begin->tags, 2);
      // The loop does not break, so when names repeat the last matching entry wins. A block with
      // no match keeps a null record.
      for (RecordPtr& entry : records->entries)
        if (EqualsIgnoreCase(codeValue(entry->tags, 2), name)) block->record = entry;
    }
  }

  // A reference: the path passed in must outlive the Inspector, as ReadDxfToInspect's parameter
  // does.
  const std::filesystem::path& name_;
  std::shared_ptr<Drawing> drawing_;
  std::shared_ptr<DrawingFile> file_;
  std::optional<TextCodec> codec_;
  bool codecChosen_ = false;
  std::optional<Failure> codecFailure_, failure_;
  std::vector<PendingPair> pending_;
  std::uint32_t lastLine_ = 0;
  std::string decoded_;

  Stage stage_ = Stage::Leading;
  // Line of the open section's SECTION tag, named in messages about the section as a whole.
  std::size_t sectionLine_ = 0;
  Section section_;
  Kind kind_ = Kind::Other;
  bool inHead_ = true;
  std::optional<Failure> valueFailure_, structureFailure_;

  // The record being read.
  bool inRecord_ = false;
  std::string recordType_;
  std::uint32_t recordLine_ = 0;  // line of the last record that is no follower
  bool follower_ = false;
  bool inXData_ = false;
  std::optional<std::uint64_t> handle5_, handle105_;
  Keep keep_ = Keep::No;
  RecordPtr current_;
  Tags* keptTags_ = nullptr;
  Tags followerTags_;  // a follower's tags, given to its record when complete
  RecordPtr followerOwner_;

  // The section being read.
  std::vector<RecordPtr> records_;  // kept records of TABLES and ENTITIES
  std::size_t grouped_ = 0;         // records that are no followers so far
  RecordPtr lastGroupedKept_;       // the last of those, when it is kept
  BlockPtr openBlock_;
  std::shared_ptr<FileEntityStore> openStore_;
  bool openSpan_ = false;
  std::vector<BlockPtr> sectionBlocks_;
  std::vector<HandleUse> sectionUses_;

  std::vector<HandleUse> otherUses_, tableUses_, blockUses_, entityUses_;
};

}  // namespace

std::shared_ptr<Drawing> ReadDxfToInspect(const std::filesystem::path& file) {
  std::error_code ec;
  // Anything that is not a regular file, or that is too large, goes to ReadDxf, so the error
  // raised is ReadDxf's own.
  if (!std::filesystem::is_regular_file(file, ec)) return ReadDxf(file);
  const std::uintmax_t fileSize = std::filesystem::file_size(file, ec);
  if (!ec && fileSize > kMaxDxfFileSize) return ReadDxf(file);  // refused there, in its words
  auto source = std::make_shared<DrawingFile>(file);
  if (!source->is_open()) throw DxfError(file, "the file cannot be opened for reading");

  auto drawing = std::make_shared<Drawing>();
  TagScanner scanner(source->stream(), file);
  scanner.CheckStart();
  drawing->lineEnd = scanner.LineEnd();
  Inspector inspector(file, drawing);
  // Called once, during the Feed loop, while `source` is alive. The codec is set on the file
  // before it is shared with the block stores.
  inspector.openFile = [&](TextCodec codec) {
    source->SetCodec(codec);
    return source;
  };
  RawPair pair;
  while (scanner.Next(pair)) inspector.Feed(pair);
  inspector.Finish();
  source->Scanned();
  return drawing;
}

}  // namespace tabulo::drawing
