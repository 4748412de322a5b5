#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/record.h"
#include "drawing/text_codec.h"

namespace tabulo::drawing {

// A section the stand-in keeps as it came: its (2, NAME) tag and, for HEADER,
// the variables (head), then its records. TABLES, BLOCKS and ENTITIES keep their
// content in Drawing::tables, blocks and entities instead.
struct Section {
  std::string name;
  HeadTags head;
  std::vector<RecordPtr> records;
};

// A symbol table: its TABLE record, entries and ENDTAB.
struct Table {
  RecordPtr head;
  std::vector<RecordPtr> entries;
  RecordPtr end;
  std::string name() const;
};

// Entities a block leaves in its file until they are asked for, in a drawing read
// only to be looked at (ReadDxfToInspect): a record is read afresh on each request.
class EntityStore {
 public:
  virtual ~EntityStore() = default;
  virtual std::size_t Count() const = 0;
  virtual RecordPtr At(std::size_t index) = 0;
};

// A block definition: BLOCK, its entities, ENDBLK, and its BLOCK_RECORD entry
// (null only in files that lack one).
struct Block {
  RecordPtr begin;
  std::vector<RecordPtr> entities;  // empty while `stored` holds them
  RecordPtr end;
  RecordPtr record;
  bool erased = false;
  std::shared_ptr<EntityStore> stored;
  std::string name() const;
  std::size_t EntityCount() const { return stored ? stored->Count() : entities.size(); }
  RecordPtr Entity(std::size_t index) const { return stored ? stored->At(index) : entities[index]; }
};
using BlockPtr = std::shared_ptr<Block>;

// A drawing as DXF tags, with just enough structure on top for the host's
// object model: header variables, symbol tables, blocks and entities. Whatever is
// not modelled (classes, objects, other tables, unknown entities) keeps its tags
// and is written back unchanged.
class Drawing {
 public:
  HeadTags leading;                 // 999 comments before the first section
  std::string lineEnd = "\r\n";     // as the file read had them; new drawings as the host writes
  std::vector<Section> sections;    // in file order
  std::vector<Table> tables;        // content of TABLES
  std::vector<BlockPtr> blocks;     // content of BLOCKS
  std::vector<RecordPtr> entities;  // content of ENTITIES

  // A new drawing from the built-in minimal R2000 template.
  static std::shared_ptr<Drawing> New();

  // Rebuilds the handle index and the handle seed after the sections were
  // filled; throws DxfError naming the handle when two records share one.
  void Index();

  // Header variable value (the first value tag after (9, name)); nullopt if absent.
  std::optional<std::string_view> HeaderValue(std::string_view name) const;
  void SetHeaderValue(std::string_view name, int code, std::string value);
  // $ACADVER, e.g. "AC1015".
  std::string Version() const;

  // A fresh handle from $HANDSEED, which moves on.
  std::uint64_t AllocateHandle();
  Record* FindHandle(std::uint64_t handle) const;

  Table* FindTable(std::string_view name);
  // Block by name, case-insensitively; null when there is none.
  BlockPtr FindBlock(std::string_view name) const;
  // The model space block record's handle.
  std::optional<std::uint64_t> ModelSpaceHandle() const;

  // Model-space entities in file order (not their followers, not paper space).
  const std::vector<RecordPtr>& ModelSpace();

  // A new empty block definition with its block record; throws automation::Error
  // when the name is invalid or taken.
  BlockPtr AddBlock(std::string_view name, double x, double y, double z);
  // True while an entity anywhere (model space, paper space, other blocks)
  // refers to the block by name.
  bool IsReferenced(const Block& block) const;
  // Removes the block with its record and entities; throws when it is referenced
  // or is a layout block.
  void DeleteBlock(const BlockPtr& block);

  // A new entity record of `type` with subclass `subclass`, owned by `block` (or
  // model space when null): its handle, owner, layer and subclass markers are
  // set, followed by `data`, the subclass data.
  RecordPtr NewEntity(std::string_view type, std::string_view subclass, Block* block,
                      const TagView* data, std::size_t count);
  RecordPtr NewEntity(std::string_view type, std::string_view subclass, Block* block,
                      std::initializer_list<TagView> data = {}) {
    return NewEntity(type, subclass, block, data.begin(), data.size());
  }
  void EraseEntity(const RecordPtr& entity);

  // Registered application names (the APPID table), compared case-insensitively.
  bool HasAppId(std::string_view name) const;
  void AddAppId(std::string_view name);

 private:
  // Adds an empty section where the format wants it when the file had none, so
  // that what is added to it is written.
  void EnsureSection(std::string_view name);
  void Unindex(const Record& record);
  // Indexes `record` under `handle`, or drops the handle when record is null.
  void SetIndexed(std::uint64_t handle, Record* record);
  void IndexRecord(Record& record);
  void AddTableEntry(std::string_view tableName, RecordPtr entry);

  // Handles of the records read, and of records made since (handed out in a row
  // from freshBase_, so a plain vector holds them: an export makes one per line).
  std::unordered_map<std::uint64_t, Record*> handles_;
  std::vector<Record*> fresh_;
  std::uint64_t freshBase_ = 1;
  // Where header variables were found: each new entity asks for a few.
  struct HeaderPlace {
    std::string name;
    std::size_t section, tag;
  };
  mutable std::vector<HeaderPlace> headerPlaces_;
  std::uint64_t seed_ = 1;
  std::size_t seedSection_ = 0, seedTag_ = 0;  // where the $HANDSEED value was last seen
  std::vector<RecordPtr> modelSpace_;
  bool modelSpaceValid_ = false;
};

}  // namespace tabulo::drawing
