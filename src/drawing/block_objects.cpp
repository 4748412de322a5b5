/*
 * Automation objects for the drawing's block table, single block definitions and model space, each
 * holding the shared DocumentObject so they all read and change its one Drawing. Each invoke
 * dispatches through a per-class static MemberTable. item takes a zero-based index checked by
 * IndexArg or, on Blocks, a name when the argument is a string. AddLine and AddMText serve both
 * blocks and model space: a null Block* sends the entity to model space, otherwise it joins that
 * block, and in both cases Drawing::NewEntity assigns handle, owner and layer. BlockObject refuses
 * every member once its block is erased.
 */
#include "drawing/block_objects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/entity_object.h"
#include "drawing/text_codec.h"

namespace tabulo::drawing {
namespace {

using automation::CallKind;
using automation::Error;
using automation::ExpectArgs;
using automation::MemberTable;
using automation::ObjectPtr;
using automation::Variant;
using automation::VarKind;

// Checks 0 <= index < count: with count 3, index 2 returns 2 and index 3 throws. With count 0
// every index fails and the message reads "outside 0..-1".
std::size_t IndexArg(const Variant& arg, std::size_t count) {
  std::int32_t index = arg.toInt32();
  if (index < 0 || static_cast<std::size_t>(index) >= count)
    throw Error("Invalid index: " + std::to_string(index) + " is outside 0.." +
                std::to_string(static_cast<long long>(count) - 1) + ".");
  return static_cast<std::size_t>(index);
}

// deref() looks through a by-reference argument, so a string passed by reference still selects
// lookup by name; every other kind is treated as an index.
bool IsNameArg(const Variant& arg) {
  return arg.deref().kind() == VarKind::String;
}

// The fallback is used both when the variable is missing and when its value is empty; a returned
// view points into the header, so copy it before the header changes.
std::string_view TextLayerStyle(const Drawing& drawing, std::string_view variable,
                                std::string_view fallback) {
  auto value = drawing.HeaderValue(variable);
  return value && !value->empty() ? *value : fallback;
}

// Entities added the same way to a block definition or to model space.
ObjectPtr AddLine(const std::shared_ptr<DocumentObject>& document, Block* block,
                  std::span<Variant> args) {
  // Exactly two points; start goes to groups 10/20/30 and end to 11/21/31.
  ExpectArgs("addline", args, 2, 2);
  automation::Point3 start = automation::ToPoint(args[0]);
  automation::Point3 end = automation::ToPoint(args[1]);
  RecordPtr line = document->drawing().NewEntity("LINE", "AcDbLine", block,
                                                 {{10, RealTextOf(start.x)},
                                                  {20, RealTextOf(start.y)},
                                                  {30, RealTextOf(start.z)},
                                                  {11, RealTextOf(end.x)},
                                                  {21, RealTextOf(end.y)},
                                                  {31, RealTextOf(end.z)}});
  return MakeEntityObject(document, line);
}

ObjectPtr AddMText(const std::shared_ptr<DocumentObject>& document, Block* block,
                   std::span<Variant> args) {
  // Three arguments: insertion point, width and text.
  ExpectArgs("addmtext", args, 3, 3);
  automation::Point3 at = automation::ToPoint(args[0]);
  double width = args[1].toDouble();
  // !(width >= 0) also rejects NaN and isfinite rejects infinity; a width of 0 is accepted.
  if (!(width >= 0) || !std::isfinite(width))
    throw Error("Invalid input: a text width cannot be negative.");
  std::string text = args[2].toString();
  Drawing& drawing = document->drawing();
  // The height stays 2.5 unless $TEXTSIZE parses to a positive number; a value of "0" or one that
  // does not parse keeps 2.5.
  double height = 2.5;
  if (auto size = drawing.HeaderValue("$TEXTSIZE"))
    if (auto value = ParseReal(*size); value && *value > 0) height = *value;
  // The style is read before the record is made: a new handle rewrites the
  // header's $HANDSEED, not $TEXTSTYLE, but the view must not outlive a change.
  const std::string style(TextLayerStyle(drawing, "$TEXTSTYLE", "Standard"));
  // The caller's text is encoded to its stored form, then split into the text groups that follow
  // the alignment codes.
  const std::string stored = EncodeStoredText(text);
  const std::vector<TagView> groups = MTextGroups(stored);
  const RealText values[] = {RealTextOf(at.x), RealTextOf(at.y), RealTextOf(at.z),
                             RealTextOf(height), RealTextOf(width)};
  // The text's data, its text groups after the alignment, then its style; on
  // the stack unless the text is long.
  const TagView head[] = {{10, values[0]}, {20, values[1]}, {30, values[2]}, {40, values[3]},
                          {41, values[4]}, {71, "1"},       {72, "1"}};
  // Seven head tags, the text groups and one style tag: one text group gives 9, which fits the 16
  // slots on the stack; more than 8 text groups move to the heap.
  const std::size_t count = std::size(head) + groups.size() + 1;
  TagView onStack[16];
  std::vector<TagView> onHeap;
  TagView* data = onStack;
  if (count > std::size(onStack)) {
    onHeap.resize(count);
    data = onHeap.data();
  }
  std::copy(std::begin(head), std::end(head), data);
  std::copy(groups.begin(), groups.end(), data + std::size(head));
  data[count - 1] = {7, style};
  // NewEntity puts the common entity tags in front of these data tags.
  RecordPtr mtext = drawing.NewEntity("MTEXT", "AcDbMText", block, data, count);
  return MakeEntityObject(document, mtext);
}

// count includes every definition, layout blocks among them. add takes the origin first and the
// name second; AddBlock checks the name and refuses duplicates.
class BlocksObject : public automation::Object {
 public:
  explicit BlocksObject(std::shared_ptr<DocumentObject> document)
      : document_(std::move(document)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    static const MemberTable<BlocksObject> members = [] {
      MemberTable<BlocksObject> t;
      t.addReadOnly("count", [](BlocksObject& s) {
        return Variant(static_cast<std::int32_t>(s.drawing().blocks.size()));
      });
      t.add("item", [](BlocksObject& s, CallKind, std::span<Variant> args) {
        ExpectArgs("item", args, 1, 1);
        BlockPtr block;
        // By name, through FindBlock's case-insensitive match; a missing name throws rather than
        // returning nothing.
        if (IsNameArg(args[0])) {
          std::string name = args[0].toString();
          block = s.drawing().FindBlock(name);
          if (!block)
            throw Error("Key not found: the drawing has no block named \"" + name + "\".");
        } else {
          // By position in the drawing's block list.
          block = s.drawing().blocks[IndexArg(args[0], s.drawing().blocks.size())];
        }
        return Variant(MakeBlockObject(s.document_, block));
      });
      t.add("add", [](BlocksObject& s, CallKind, std::span<Variant> args) {
        ExpectArgs("add", args, 2, 2);
        automation::Point3 origin = automation::ToPoint(args[0]);
        BlockPtr block = s.drawing().AddBlock(args[1].toString(), origin.x, origin.y, origin.z);
        return Variant(MakeBlockObject(s.document_, block));
      });
      return t;
    }();
    return members.invoke(*this, "Blocks", member, kind, args);
  }

 private:
  Drawing& drawing() { return document_->drawing(); }
  std::shared_ptr<DocumentObject> document_;
};

class BlockObject : public automation::Object {
 public:
  BlockObject(std::shared_ptr<DocumentObject> document, BlockPtr block)
      : document_(std::move(document)), block_(std::move(block)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    static const MemberTable<BlockObject> members = [] {
      MemberTable<BlockObject> t;
      t.addReadOnly("name", [](BlockObject& s) { return Variant(s.block_->name()); });
      // Reads 10/20/30 from the AcDbBlockBegin subclass of the BLOCK record; a missing or
      // unparsable coordinate reads as 0.
      t.addReadOnly("origin", [](BlockObject& s) {
        const Tags& tags = s.block_->begin->tags;
        TagRange range = SubclassRange(tags, "AcDbBlockBegin");
        auto coordinate = [&](int code) {
          auto value = GetValue(tags, range, code);
          return value ? ParseReal(*value).value_or(0.0) : 0.0;
        };
        return Variant(automation::MakePoint(coordinate(10), coordinate(20), coordinate(30)));
      });
      t.addReadOnly("count", [](BlockObject& s) {
        return Variant(static_cast<std::int32_t>(s.block_->EntityCount()));
      });
      t.add("item", [](BlockObject& s, CallKind, std::span<Variant> args) {
        ExpectArgs("item", args, 1, 1);
        const Block& block = *s.block_;
        // The index runs over the block's own entities, not model space.
        return Variant(
            MakeEntityObject(s.document_, block.Entity(IndexArg(args[0], block.EntityCount()))));
      });
      t.add("addline", [](BlockObject& s, CallKind, std::span<Variant> args) {
        return Variant(AddLine(s.document_, s.block_.get(), args));
      });
      t.add("addmtext", [](BlockObject& s, CallKind, std::span<Variant> args) {
        return Variant(AddMText(s.document_, s.block_.get(), args));
      });
      // DeleteBlock refuses layout blocks and blocks still inserted; after a successful delete the
      // erased flag makes every later call on this wrapper throw.
      t.add("delete", [](BlockObject& s, CallKind, std::span<Variant> args) {
        ExpectArgs("delete", args, 0, 0);
        s.document_->drawing().DeleteBlock(s.block_);
        return Variant();
      });
      return t;
    }();
    // Checked before dispatch, so even name fails on a deleted block.
    if (block_->erased)
      throw Error("Object was erased: the block \"" + block_->name() + "\" no longer exists.");
    return members.invoke(*this, "Block", member, kind, args);
  }

 private:
  std::shared_ptr<DocumentObject> document_;
  BlockPtr block_;
};

// count and item use Drawing::ModelSpace, the cached list of entities whose owner is the model
// space record.
class ModelSpaceObject : public automation::Object {
 public:
  explicit ModelSpaceObject(std::shared_ptr<DocumentObject> document)
      : document_(std::move(document)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    static const MemberTable<ModelSpaceObject> members = [] {
      MemberTable<ModelSpaceObject> t;
      t.addReadOnly("count", [](ModelSpaceObject& s) {
        return Variant(static_cast<std::int32_t>(s.drawing().ModelSpace().size()));
      });
      t.add("item", [](ModelSpaceObject& s, CallKind, std::span<Variant> args) {
        ExpectArgs("item", args, 1, 1);
        const auto& entities = s.drawing().ModelSpace();
        return Variant(MakeEntityObject(s.document_, entities[IndexArg(args[0], entities.size())]));
      });
      t.add("addline", [](ModelSpaceObject& s, CallKind, std::span<Variant> args) {
        return Variant(AddLine(s.document_, nullptr, args));
      });
      t.add("addmtext", [](ModelSpaceObject& s, CallKind, std::span<Variant> args) {
        return Variant(AddMText(s.document_, nullptr, args));
      });
      t.add("insertblock", [](ModelSpaceObject& s, CallKind, std::span<Variant> args) {
        // Six arguments: insertion point, block name, x/y/z scale factors and rotation in radians.
        ExpectArgs("insertblock", args, 6, 6);
        automation::Point3 at = automation::ToPoint(args[0]);
        std::string name = args[1].toString();
        double scale[3] = {args[2].toDouble(), args[3].toDouble(), args[4].toDouble()};
        double rotation = args[5].toDouble();
        // A zero or non-finite factor throws; negative factors pass.
        for (double factor : scale)
          if (factor == 0 || !std::isfinite(factor))
            throw Error("Invalid input: a scale factor cannot be 0.");
        // The lookup ignores case, but group 2 is written with the block's own spelling.
        BlockPtr block = s.drawing().FindBlock(name);
        if (!block) throw Error("Key not found: the drawing has no block named \"" + name + "\".");
        // Made with no data; the reference's own tags are appended after the common ones.
        RecordPtr insert = s.drawing().NewEntity("INSERT", "AcDbBlockReference", nullptr);
        const std::string blockName = block->name();
        const RealText values[] = {RealTextOf(at.x),     RealTextOf(at.y),
                                   RealTextOf(at.z),     RealTextOf(scale[0]),
                                   RealTextOf(scale[1]), RealTextOf(scale[2])};
        const TagView data[] = {{2, blockName},  {10, values[0]}, {20, values[1]}, {30, values[2]},
                                {41, values[3]}, {42, values[4]}, {43, values[5]}};
        insert->tags.insert(insert->tags.size(), data, std::size(data));
        // Group 50 is written in degrees and only when the rotation is non-zero: pi/2 becomes 90.
        if (rotation != 0)
          insert->tags.push_back({50, RealTextOf(rotation * 180.0 / std::numbers::pi)});
        return Variant(MakeEntityObject(s.document_, insert));
      });
      return t;
    }();
    return members.invoke(*this, "ModelSpace", member, kind, args);
  }

 private:
  Drawing& drawing() { return document_->drawing(); }
  std::shared_ptr<DocumentObject> document_;
};

}  // namespace

// The factories return the objects as ObjectPtr, each holding the document it was given.
ObjectPtr MakeBlocksObject(std::shared_ptr<DocumentObject> document) {
  return std::make_shared<BlocksObject>(std::move(document));
}

ObjectPtr MakeBlockObject(std::shared_ptr<DocumentObject> document, BlockPtr block) {
  return std::make_shared<BlockObject>(std::move(document), std::move(block));
}

ObjectPtr MakeModelSpaceObject(std::shared_ptr<DocumentObject> document) {
  return std::make_shared<ModelSpaceObject>(std::move(document));
}

}  // namespace tabulo::drawing
