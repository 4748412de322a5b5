/*
 * Core operations on the in-memory drawing: indexing records by handle, reading and writing header
 * variables, allocating handles, and adding or removing blocks, table entries and entities. Index
 * builds the handle map after parsing and raises $HANDSEED above every handle in use. After that,
 * AllocateHandle hands out handles from seed_ upward; records with handles in [freshBase_, seed_)
 * sit in fresh_ by offset, all others in the handles_ map, and FindHandle and SetIndexed choose
 * the store by the same range test. Header positions are cached in headerPlaces_, and the
 * model-space list is cached until Index or EraseEntity clears modelSpaceValid_.
 */
#include "drawing/drawing.h"

#include <algorithm>
#include <stdexcept>

#include "automation/error.h"
#include "drawing/drawing_template.h"
#include "drawing/dxf_reader.h"

namespace tabulo::drawing {
namespace {

using automation::Error;

// Searches from index 1, past the type tag, up to where extended data begins, so a code inside the
// extended data is never taken. A missing code gives an empty string, so absent and empty values
// look the same.
std::string CodeValue(const Tags& tags, int code) {
  std::size_t at = FindCode(tags, code, 1, XDataBegin(tags));
  return at == npos ? std::string() : std::string(tags.value(at));
}

// Names the host refuses for symbol table entries.
void CheckSymbolName(std::string_view kind, std::string_view name) {
  if (name.empty()) throw Error("Invalid input: a " + std::string(kind) + " name cannot be empty.");
  // The limit counts bytes, so a multibyte character counts once per byte.
  if (name.size() > 255)
    throw Error("Invalid input: a " + std::string(kind) + " name is limited to 255 characters.");
  for (char ch : name) {
    // Both the listed punctuation and any control character below 0x20 are refused.
    if (std::string_view("<>/\\\":;?*|,=`").find(ch) != std::string_view::npos ||
        static_cast<unsigned char>(ch) < 0x20)
      throw Error("Invalid input: the " + std::string(kind) + " name \"" + std::string(name) +
                  "\" contains a character that is not allowed (< > / \\ \" : ; ? * | , = `).");
  }
}

bool IsLayoutBlockName(std::string_view name) {
  // Only the first 12 characters are compared, ignoring case, so "*Paper_Space0" also counts as a
  // layout block.
  return name.size() >= 12 && (EqualsIgnoreCase(name.substr(0, 12), "*Model_Space") ||
                               EqualsIgnoreCase(name.substr(0, 12), "*Paper_Space"));
}

}  // namespace

std::string Table::name() const {
  return CodeValue(head->tags, 2);
}

// The BLOCK record's group 2 wins; the linked block record's name is used only when that is empty.
std::string Block::name() const {
  std::string fromBlock = CodeValue(begin->tags, 2);
  if (!fromBlock.empty() || !record) return fromBlock;
  return CodeValue(record->tags, 2);
}

std::shared_ptr<Drawing> Drawing::New() {
  return ParseDxf(DrawingTemplate(), "new drawing");
}

// Rebuilds the index from scratch: fresh_ is emptied, so every handle found goes to handles_. The
// reserve counts each table and block twice more for its head and end records.
void Drawing::Index() {
  handles_.clear();
  fresh_.clear();
  std::size_t records = 0;
  for (const Section& section : sections) records += section.records.size();
  for (const Table& table : tables) records += table.entries.size() + 2;
  for (const BlockPtr& block : blocks) records += block->entities.size() + 2;
  records += entities.size();
  handles_.reserve(records);
  std::uint64_t highest = 0;
  auto add = [&](Record& record) {
    auto handle = record.handle();
    if (handle) {
      auto [it, fresh] = handles_.emplace(*handle, &record);
      // A duplicate handle means a damaged file; the message names the lines of both records.
      if (!fresh)
        throw std::runtime_error("handle " + FormatHandle(*handle) +
                                 " is used twice (records at lines " +
                                 std::to_string(it->second->line) + " and " +
                                 std::to_string(record.line) + "); the file is damaged");
      highest = std::max(highest, *handle);
    }
    // A handle in a follower's group 5, before any extended data, maps to the owning record, so
    // FindHandle on it returns the owner.
    for (const Tags& follower : record.followers) {
      std::size_t at = FindCode(follower, 5, 1, XDataBegin(follower));
      if (at == npos) continue;
      auto followerHandle = ParseHandle(follower.value(at));
      if (!followerHandle) continue;
      auto [it, fresh] = handles_.emplace(*followerHandle, &record);
      if (!fresh)
        throw std::runtime_error("handle " + FormatHandle(*followerHandle) +
                                 " is used twice (near lines " + std::to_string(it->second->line) +
                                 " and " + std::to_string(record.line) + "); the file is damaged");
      highest = std::max(highest, *followerHandle);
    }
  };
  for (Section& section : sections)
    for (RecordPtr& record : section.records) add(*record);
  for (Table& table : tables) {
    add(*table.head);
    for (RecordPtr& entry : table.entries) add(*entry);
    if (table.end) add(*table.end);
  }
  for (BlockPtr& block : blocks) {
    add(*block->begin);
    for (RecordPtr& entity : block->entities) add(*entity);
    if (block->end) add(*block->end);
  }
  for (RecordPtr& entity : entities) add(*entity);

  // Block definitions meet their block records by name.
  if (Table* records = FindTable("BLOCK_RECORD")) {
    for (BlockPtr& block : blocks) {
      std::string name = CodeValue(block->begin->tags, 2);
      for (RecordPtr& entry : records->entries)
        if (EqualsIgnoreCase(CodeValue(entry->tags, 2), name)) block->record = entry;
    }
  }

  auto seed = HeaderValue("$HANDSEED");
  std::uint64_t seedValue = seed ? ParseHandle(*seed).value_or(0) : 0;
  // Example: the highest handle is 1F and $HANDSEED is 10, so the seed becomes 20 and the header
  // is rewritten. A missing or unparsable seed counts as 0 and is raised the same way. When the
  // highest handle is the maximum, the seed is left alone and AllocateHandle refuses it later.
  if (seedValue <= highest && highest != UINT64_MAX) {
    // A seed at or below a handle in use would hand out that handle again.
    seedValue = highest + 1;
    SetHeaderValue("$HANDSEED", 5, FormatHandle(seedValue));
  }
  seed_ = seedValue;
  // Handles allocated from here on fall in [freshBase_, seed_) and are stored in fresh_.
  freshBase_ = seedValue;
  modelSpaceValid_ = false;
}

std::optional<std::string_view> Drawing::HeaderValue(std::string_view name) const {
  // Each new entity asks for a variable or two: names are compared in words.
  for (const HeaderPlace& place : headerPlaces_) {
    // Fast path: the cached place is trusted only if that section is still HEADER and the tag
    // before the value is still a code-9 tag with this name. Otherwise, or after the first entry
    // with this name, the full scan runs.
    if (!SameShortText(place.name, name)) continue;
    // Still where it was found, unless sections or variables were added since.
    if (place.section < sections.size() &&
        SameShortText(sections[place.section].name, std::string_view("HEADER"))) {
      const HeadTags& head = sections[place.section].head;
      if (place.tag < head.size() && head[place.tag - 1].code == 9 &&
          SameShortText(head[place.tag - 1].value.view(), name))
        return head[place.tag].value.view();
    }
    break;
  }
  // On a hit the value's tag index, i + 1, is cached, replacing an older entry for the name. The
  // returned view points into the section and becomes invalid when that tag list changes.
  for (std::size_t s = 0; s < sections.size(); ++s) {
    const Section& section = sections[s];
    if (section.name != "HEADER") continue;
    for (std::size_t i = 0; i + 1 < section.head.size(); ++i)
      if (section.head[i].code == 9 && section.head[i].value == name) {
        auto known = std::find_if(headerPlaces_.begin(), headerPlaces_.end(),
                                  [&](const HeaderPlace& place) { return place.name == name; });
        if (known != headerPlaces_.end())
          *known = HeaderPlace{std::string(name), s, i + 1};
        else
          headerPlaces_.push_back(HeaderPlace{std::string(name), s, i + 1});
        return section.head[i + 1].value.view();
      }
  }
  return std::nullopt;
}

// Only the first HEADER section is searched. An existing value is replaced in place and keeps its
// old code; `code` is used only when the variable is appended at the end of that section.
void Drawing::SetHeaderValue(std::string_view name, int code, std::string value) {
  for (Section& section : sections) {
    if (section.name != "HEADER") continue;
    for (std::size_t i = 0; i + 1 < section.head.size(); ++i)
      if (section.head[i].code == 9 && section.head[i].value == name) {
        section.head[i + 1].value = std::move(value);
        return;
      }
    section.head.push_back(Tag{9, std::string(name)});
    section.head.push_back(Tag{code, std::move(value)});
    return;
  }
  throw Error("The drawing has no HEADER section.");
}

std::string Drawing::Version() const {
  auto version = HeaderValue("$ACADVER");
  // AC1015 is assumed when the header has no $ACADVER.
  return version ? std::string(*version) : std::string("AC1015");
}

// Refuses a seed of 0, the maximum, or a seed a parsed record already holds. It returns the
// current seed and writes the next one into $HANDSEED: seed 2A returns 2A and leaves "2B" in the
// header.
std::uint64_t Drawing::AllocateHandle() {
  // Past the last handle the seed would wrap round to handles in use.
  if (seed_ == 0 || seed_ == UINT64_MAX || FindHandle(seed_))
    throw Error("The drawing has no free handle left for a new object.");
  std::uint64_t handle = seed_++;
  // The seed's tag is looked up once and checked on each use: an export
  // allocates a handle per entity.
  auto cached = [&]() -> TagText* {
    if (seedSection_ >= sections.size()) return nullptr;
    HeadTags& head = sections[seedSection_].head;
    if (seedTag_ == 0 || seedTag_ >= head.size() || head[seedTag_ - 1].code != 9 ||
        head[seedTag_ - 1].value != "$HANDSEED")
      return nullptr;
    return &head[seedTag_].value;
  };
  // The cached place is reused while it still points at a code-9 $HANDSEED tag; otherwise the
  // value is set and its place looked up again.
  TagText* value = cached();
  if (!value) {
    SetHeaderValue("$HANDSEED", 5, FormatHandle(seed_));
    // The rescan keeps the last match if the variable appears more than once.
    for (std::size_t s = 0; s < sections.size(); ++s)
      for (std::size_t t = 1; t < sections[s].head.size(); ++t)
        if (sections[s].head[t - 1] == Tag{9, "$HANDSEED"}) {
          seedSection_ = s;
          seedTag_ = t;
        }
  } else {
    *value = std::string_view(HandleTextOf(seed_));
  }
  return handle;
}

Record* Drawing::FindHandle(std::uint64_t handle) const {
  // Handles allocated since Index are found by offset: with freshBase_ 100 and seed_ 105, handle
  // 103 is slot 3. A slot past the end or holding null means not indexed.
  if (handle >= freshBase_ && handle < seed_) {
    std::uint64_t slot = handle - freshBase_;
    return slot < fresh_.size() ? fresh_[slot] : nullptr;
  }
  auto it = handles_.find(handle);
  return it == handles_.end() ? nullptr : it->second;
}

Table* Drawing::FindTable(std::string_view name) {
  // Case-insensitive; the first table with the name wins.
  for (Table& table : tables)
    if (EqualsIgnoreCase(table.name(), name)) return &table;
  return nullptr;
}

BlockPtr Drawing::FindBlock(std::string_view name) const {
  for (const BlockPtr& block : blocks)
    if (EqualsIgnoreCase(block->name(), name)) return block;
  return nullptr;
}

// The handle of the *Model_Space block's BLOCK_RECORD; nothing when that block is missing or has
// no linked record.
std::optional<std::uint64_t> Drawing::ModelSpaceHandle() const {
  for (const BlockPtr& block : blocks)
    if (EqualsIgnoreCase(block->name(), "*Model_Space") && block->record)
      return block->record->handle();
  return std::nullopt;
}

const std::vector<RecordPtr>& Drawing::ModelSpace() {
  if (modelSpaceValid_) return modelSpace_;
  modelSpace_.clear();
  auto model = ModelSpaceHandle();
  for (const RecordPtr& entity : entities) {
    auto owner = entity->owner();
    // By owner when both the entity's owner and the model space handle are known. Otherwise it
    // counts unless group 67 holds "1" or another non-zero integer; a missing 67 reads as empty
    // and counts.
    bool inModel = owner && model ? *owner == *model
                                  : CodeValue(entity->tags, 67) != "1" &&
                                        ParseInteger(CodeValue(entity->tags, 67)).value_or(0) == 0;
    if (inModel) modelSpace_.push_back(entity);
  }
  modelSpaceValid_ = true;
  return modelSpace_;
}

// Does nothing when the section exists. Otherwise the new section goes after the last one ranked
// lower in the standard order, and unknown names rank last: with HEADER, TABLES and OBJECTS
// present, BLOCKS goes between TABLES and OBJECTS. Its head holds only the name tag.
void Drawing::EnsureSection(std::string_view name) {
  static const std::string_view order[] = {"HEADER", "CLASSES",  "TABLES",
                                           "BLOCKS", "ENTITIES", "OBJECTS"};
  auto rank = [](std::string_view section) {
    for (std::size_t i = 0; i < std::size(order); ++i)
      if (order[i] == section) return i;
    return std::size(order);
  };
  auto at = sections.begin();
  for (auto it = sections.begin(); it != sections.end(); ++it) {
    if (it->name == name) return;
    if (rank(it->name) < rank(name)) at = it + 1;
  }
  sections.insert(at, Section{std::string(name), HeadTags{{2, std::string(name)}}, {}});
}

void Drawing::SetIndexed(std::uint64_t handle, Record* record) {
  // In the fresh range, the next slot is appended, a slot further out is padded with nulls, and
  // removing a slot past the end does nothing. Outside the range, the map is used and a null
  // record erases.
  if (handle >= freshBase_ && handle < seed_) {
    std::uint64_t slot = handle - freshBase_;
    if (slot == fresh_.size() && record) {
      // Handed out in a row: each new record goes at the end.
      fresh_.push_back(record);
      return;
    }
    if (slot >= fresh_.size()) {
      if (!record) return;
      fresh_.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    }
    fresh_[static_cast<std::size_t>(slot)] = record;
  } else if (record) {
    handles_[handle] = record;
  } else {
    handles_.erase(handle);
  }
}

void Drawing::IndexRecord(Record& record) {
  if (auto handle = record.handle()) SetIndexed(*handle, &record);
}

void Drawing::Unindex(const Record& record) {
  if (auto handle = record.handle()) SetIndexed(*handle, nullptr);
  for (const Tags& follower : record.followers) {
    std::size_t at = FindCode(follower, 5, 1, XDataBegin(follower));
    if (at != npos)
      if (auto handle = ParseHandle(follower.value(at))) SetIndexed(*handle, nullptr);
  }
}

void Drawing::AddTableEntry(std::string_view tableName, RecordPtr entry) {
  Table* table = FindTable(tableName);
  if (!table) throw Error("The drawing has no " + std::string(tableName) + " table.");
  auto tableHandle = table->head->handle();
  // The owner tag goes at index 2, after the type and handle tags, and points at the TABLE head; 0
  // is written when the head has no handle.
  entry->tags.insert(2, TagView{330, FormatHandle(tableHandle.value_or(0))});
  table->entries.push_back(entry);
  IndexRecord(*entry);
  // The TABLE's group 70 counts its entries.
  TagRange range{1, table->head->tags.size()};
  auto count = GetValue(table->head->tags, range, 70);
  auto old = count ? ParseInteger(*count).value_or(0) : 0;
  auto now = static_cast<std::int64_t>(table->entries.size());
  // The count is only raised, never lowered: 70 = 10 with 4 entries stays 10, and a missing 70 is
  // set to the entry count.
  if (!count || old < now) SetValue(table->head->tags, range, 70, std::to_string(now));
}

BlockPtr Drawing::AddBlock(std::string_view name, double x, double y, double z) {
  CheckSymbolName("block", name);
  EnsureSection("BLOCKS");
  // front() is reached only after CheckSymbolName has refused an empty name.
  if (name.front() == '*')
    throw Error("Invalid input: the block name \"" + std::string(name) +
                "\" starts with *, which the host keeps for anonymous blocks.");
  if (FindBlock(name))
    throw Error("Duplicate key: the drawing has a block named \"" + std::string(name) +
                "\" already.");

  // Three handles are allocated, for the block record, BLOCK and ENDBLK. AddTableEntry indexes the
  // record; begin and end are indexed below.
  std::string recordHandle = FormatHandle(AllocateHandle());
  auto record = std::make_shared<Record>();
  record->tags = {
      {0, "BLOCK_RECORD"},           {5, recordHandle},      {100, "AcDbSymbolTableRecord"},
      {100, "AcDbBlockTableRecord"}, {2, std::string(name)}, {340, "0"}};
  // The three extra groups are written only for versions IsUtf8Version accepts.
  if (IsUtf8Version(Version())) {
    record->tags.push_back({70, "0"});
    record->tags.push_back({280, "1"});
    record->tags.push_back({281, "0"});
  }
  AddTableEntry("BLOCK_RECORD", record);

  std::string layer = "0";
  auto block = std::make_shared<Block>();
  block->record = record;
  block->begin = std::make_shared<Record>();
  block->begin->tags = {{0, "BLOCK"},
                        {5, FormatHandle(AllocateHandle())},
                        {330, recordHandle},
                        {100, "AcDbEntity"},
                        {8, layer},
                        {100, "AcDbBlockBegin"},
                        {2, std::string(name)},
                        {70, "0"},
                        {10, FormatReal(x)},
                        {20, FormatReal(y)},
                        {30, FormatReal(z)},
                        {3, std::string(name)},
                        {1, ""}};
  block->end = std::make_shared<Record>();
  block->end->tags = {{0, "ENDBLK"},       {5, FormatHandle(AllocateHandle())},
                      {330, recordHandle}, {100, "AcDbEntity"},
                      {8, layer},          {100, "AcDbBlockEnd"}};
  IndexRecord(*block->begin);
  IndexRecord(*block->end);
  blocks.push_back(block);
  return block;
}

// Only INSERT, DIMENSION and ACAD_TABLE entities count, matched by group 2 ignoring case, in the
// top-level entities and in every block's entities.
bool Drawing::IsReferenced(const Block& block) const {
  std::string name = block.name();
  auto refers = [&](const RecordPtr& entity) {
    std::string_view type = entity->type();
    if (type != "INSERT" && type != "DIMENSION" && type != "ACAD_TABLE") return false;
    return EqualsIgnoreCase(CodeValue(entity->tags, 2), name);
  };
  for (const RecordPtr& entity : entities)
    if (refers(entity)) return true;
  for (const BlockPtr& other : blocks)
    for (const RecordPtr& entity : other->entities)
      if (refers(entity)) return true;
  return false;
}

// All refusals come before any change. The record is removed from BLOCK_RECORD, and every record
// is unindexed and marked erased; the table's group 70 is left as it is.
void Drawing::DeleteBlock(const BlockPtr& block) {
  if (block->erased) throw Error("Object was erased: the block is deleted already.");
  std::string name = block->name();
  if (IsLayoutBlockName(name))
    throw Error("The block \"" + name + "\" holds a layout's entities and cannot be deleted.");
  if (IsReferenced(*block))
    throw Error("Object is referenced: the block \"" + name +
                "\" is inserted in the drawing and cannot be deleted.");
  if (block->record) {
    if (Table* table = FindTable("BLOCK_RECORD")) {
      auto& entries = table->entries;
      entries.erase(std::remove(entries.begin(), entries.end(), block->record), entries.end());
    }
    Unindex(*block->record);
    block->record->erased = true;
  }
  for (const RecordPtr& entity : block->entities) {
    Unindex(*entity);
    entity->erased = true;
  }
  Unindex(*block->begin);
  if (block->end) Unindex(*block->end);
  block->erased = true;
  blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
}

RecordPtr Drawing::NewEntity(std::string_view type, std::string_view subclass, Block* block,
                             const TagView* data, std::size_t dataCount) {
  // The owner is the block's record handle (nothing when it has no record) or, for model space,
  // the model space record's handle; an unknown owner is written as 0.
  std::optional<std::uint64_t> owner =
      block ? (block->record ? block->record->handle() : std::nullopt) : ModelSpaceHandle();
  if (block && block->erased) throw Error("Object was erased: the block is deleted.");
  if (!block) EnsureSection("ENTITIES");
  // The layer is $CLAYER, or "0" when that is missing or empty.
  auto currentLayer = HeaderValue("$CLAYER");
  auto entity = std::make_shared<Record>();
  const std::uint64_t handleValue = AllocateHandle();
  const HandleText handle = HandleTextOf(handleValue);
  const HandleText ownerHandle = HandleTextOf(owner.value_or(0));
  // The whole record at once, in one block.
  constexpr std::size_t kCommon = 6;
  TagView common[kCommon] = {
      {0, type},
      {5, handle},
      {330, ownerHandle},
      {100, "AcDbEntity"},
      {8, currentLayer && !currentLayer->empty() ? *currentLayer : std::string_view("0")},
      {100, subclass}};
  // Up to 24 tags, the 6 common ones and 18 data tags, stay on the stack; longer records use the
  // heap.
  TagView onStack[24];
  std::vector<TagView> onHeap;
  TagView* all = onStack;
  const std::size_t count = kCommon + dataCount;
  if (count > std::size(onStack)) {
    onHeap.resize(count);
    all = onHeap.data();
  }
  std::copy(common, common + kCommon, all);
  std::copy(data, data + dataCount, all + kCommon);
  // Room for a colour (62, up to three digits), which the export sets on each
  // new entity when colours follow the workbook: no second block for it.
  entity->tags = Tags(all, count, 1, 3);
  // The new handle is the next fresh slot, so it is appended to fresh_.
  SetIndexed(handleValue, entity.get());
  if (block) {
    block->entities.push_back(entity);
  } else {
    entities.push_back(entity);
    // A valid cache is extended rather than rebuilt; the new entity's owner is the model space
    // handle.
    if (modelSpaceValid_) modelSpace_.push_back(entity);
  }
  return entity;
}

// Searches the top-level entities, then each block until found. The entity is unindexed and marked
// erased even when no list held it, and the model-space cache is rebuilt on its next use.
void Drawing::EraseEntity(const RecordPtr& entity) {
  if (entity->erased) throw Error("Object was erased.");
  auto removeFrom = [&](std::vector<RecordPtr>& list) {
    auto it = std::find(list.begin(), list.end(), entity);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  };
  bool removed = removeFrom(entities);
  for (BlockPtr& block : blocks)
    if (!removed) removed = removeFrom(block->entities);
  Unindex(*entity);
  entity->erased = true;
  modelSpaceValid_ = false;
}

// Every table named APPID is searched, names compared ignoring case.
bool Drawing::HasAppId(std::string_view name) const {
  for (const Table& table : tables) {
    if (!EqualsIgnoreCase(table.name(), "APPID")) continue;
    for (const RecordPtr& entry : table.entries)
      if (EqualsIgnoreCase(CodeValue(entry->tags, 2), name)) return true;
  }
  return false;
}

void Drawing::AddAppId(std::string_view name) {
  CheckSymbolName("registered application", name);
  // An existing name leaves the drawing unchanged; a new entry gets a fresh handle, and
  // AddTableEntry adds its owner tag and raises the table's count.
  if (HasAppId(name)) return;
  auto entry = std::make_shared<Record>();
  entry->tags = {{0, "APPID"},
                 {5, FormatHandle(AllocateHandle())},
                 {100, "AcDbSymbolTableRecord"},
                 {100, "AcDbRegAppTableRecord"},
                 {2, std::string(name)},
                 {70, "0"}};
  AddTableEntry("APPID", entry);
}

}  // namespace tabulo::drawing
