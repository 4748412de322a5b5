/*
 * Builds an in-memory drawing that answers automation calls by member name through static
 * MemberTables. The root from FakeDrawing::Make serves as application, document and block
 * collection at once. AddTable puts a FakeModelSpaceItem carrying TableData into the modelSpace
 * FakeCollection and registers an empty block under its name, which the test then fills. AddOther
 * adds an item with no block name. A reader walks activedocument, modelspace, count and item, then
 * getxdata on each reference and blocks.item(name) for its entities.
 */
#pragma once
// A drawing host reduced to what the load driver reads: model space with table
// references and other objects, the block collection and the blocks' entities.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/error.h"
#include "automation/object.h"
#include "contract/host_contract.h"
#include "contract/table_data.h"

namespace tabulo::testing {

// Table data as the export writes it: sizes of rows 1.., of columns 1.. in
// characters and in points, and the merged areas.
inline contract::TableData MakeTableData(std::vector<double> rowHeights,
                                         std::vector<double> columnWidths,
                                         std::vector<double> columnPoints,
                                         std::vector<std::string> mergedAreas = {}) {
  contract::TableData data{std::move(rowHeights),
                           std::move(columnWidths),
                           std::move(columnPoints),
                           std::move(mergedAreas),
                           {}};
  // Only the first column's characters and points set widthRatio. With no columns it stays 0.0;
  // whenever columnWidths has an entry, columnPoints needs one too.
  data.widthRatio = data.columnWidths.empty()
                        ? 0.0
                        : contract::WidthRatio(data.columnWidths[0], data.columnPoints[0]);
  return data;
}

// A model-space object: a table reference when it has a block name.
struct FakeModelSpaceItem : automation::Object {
  std::int32_t objectId = 0;
  std::string blockName;  // empty: not a block reference
  std::optional<contract::TableData> tableData;
  std::string application{contract::kTableDataApplication};  // what values[0] holds

  automation::Variant invoke(std::string_view member, automation::CallKind kind,
                             std::span<automation::Variant> args) override {
    using automation::Variant;
    static const auto members =
        automation::MemberTable<FakeModelSpaceItem>()
            .add("ObjectID", [](FakeModelSpaceItem& s, auto, auto) { return Variant(s.objectId); })
            .add("objectname",
                 [](FakeModelSpaceItem& s, auto, auto) {
                   // Only items with a block name report a block reference; the rest report a
                   // circle.
                   return Variant(s.blockName.empty() ? "AcDbCircle" : "AcDbBlockReference");
                 })
            .add("name", [](FakeModelSpaceItem& s, auto, auto) { return Variant(s.blockName); })
            .add("getxdata", [](FakeModelSpaceItem& s, auto, std::span<Variant> a) {
              automation::ExpectArgs("getxdata", a, 3, 3);
              // Xdata is written only when the item has table data and the requested application
              // equals kTableDataApplication. Otherwise the output arguments are left untouched
              // and the call returns Empty.
              if (s.tableData && a[0].toString() == contract::kTableDataApplication) {
                contract::TableData::XData x = s.tableData->ToXData();
                // The first value takes `application`, so a test can hand back xdata under another
                // name even though the request matched.
                x.values.items[0] = Variant(s.application);
                // Arguments 1 and 2 are by-reference outputs; deref writes the codes and values
                // into the caller's variables.
                a[1].deref() = Variant(std::move(x.codes));
                a[2].deref() = Variant(std::move(x.values));
              }
              return Variant();
            });
    return members.invoke(*this, "FakeModelSpaceItem", member, kind, args);
  }
};

// A list answering `count` and `item`(index from 0).
struct FakeCollection : automation::Object {
  std::vector<automation::ObjectPtr> items;

  automation::Variant invoke(std::string_view member, automation::CallKind kind,
                             std::span<automation::Variant> args) override {
    using automation::Variant;
    static const auto members =
        automation::MemberTable<FakeCollection>()
            .add("count", [](FakeCollection& s, auto,
                             auto) { return Variant(static_cast<std::int32_t>(s.items.size())); })
            .add("item", [](FakeCollection& s, auto, std::span<Variant> a) {
              automation::ExpectArgs("item", a, 1, 1);
              // The index is 0-based. For a two-item list, item(2) or item(-1) throws
              // automation::Error.
              std::int32_t i = a[0].toInt32();
              if (i < 0 || i >= static_cast<std::int32_t>(s.items.size()))
                throw automation::Error("The parameter is incorrect.");
              return Variant(s.items[static_cast<std::size_t>(i)]);
            });
    return members.invoke(*this, "FakeCollection", member, kind, args);
  }
};

struct FakeDrawing : automation::Object {
  std::shared_ptr<FakeCollection> modelSpace = std::make_shared<FakeCollection>();
  std::map<std::string, std::shared_ptr<FakeCollection>> blocks;

  // Adds a table reference to model space and its (empty) block.
  FakeCollection& AddTable(std::int32_t objectId, std::string blockName, contract::TableData data) {
    auto reference = std::make_shared<FakeModelSpaceItem>();
    reference->objectId = objectId;
    reference->blockName = blockName;
    reference->tableData = std::move(data);
    modelSpace->items.push_back(reference);
    // operator[] creates the entry when missing. Assigning a fresh collection means a repeated
    // block name replaces the earlier block's entities, while model space keeps both references.
    auto& block = blocks[blockName];
    block = std::make_shared<FakeCollection>();
    return *block;
  }
  // The item has no block name and no table data, so it reports AcDbCircle and getxdata leaves its
  // outputs alone.
  void AddOther(std::int32_t objectId) {
    auto item = std::make_shared<FakeModelSpaceItem>();
    item->objectId = objectId;
    modelSpace->items.push_back(item);
  }

  // Application, document and block collection in one object: activedocument
  // returns itself.
  automation::Variant invoke(std::string_view member, automation::CallKind kind,
                             std::span<automation::Variant> args) override {
    using automation::Variant;
    static const auto members =
        automation::MemberTable<FakeDrawing>()
            .add("activedocument", [](FakeDrawing& s, auto, auto) { return Variant(s.Self()); })
            .add("modelspace", [](FakeDrawing& s, auto,
                                  auto) { return Variant(automation::ObjectPtr(s.modelSpace)); })
            .add("blocks", [](FakeDrawing& s, auto, auto) { return Variant(s.Self()); })
            .add("item", [](FakeDrawing& s, auto, std::span<Variant> a) {
              automation::ExpectArgs("item", a, 1, 1);
              // Lookup is an exact std::map match. Any name not added through AddTable throws "Key
              // not found".
              auto it = s.blocks.find(a[0].toString());
              if (it == s.blocks.end()) throw automation::Error("Key not found");
              return Variant(automation::ObjectPtr(it->second));
            });
    return members.invoke(*this, "FakeDrawing", member, kind, args);
  }

  // A weak_ptr keeps the drawing from owning itself. Self() is null unless the object came from
  // Make, which sets it.
  std::weak_ptr<FakeDrawing> self;
  automation::ObjectPtr Self() { return self.lock(); }
  static std::shared_ptr<FakeDrawing> Make() {
    auto d = std::make_shared<FakeDrawing>();
    d->self = d;
    return d;
  }
};

}  // namespace tabulo::testing
