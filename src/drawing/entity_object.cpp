#include "drawing/entity_object.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "base/object_pool.h"
#include "drawing/text_codec.h"
#include "drawing/xdata.h"

namespace tabulo::drawing {
namespace {

using automation::CallKind;
using automation::Error;
using automation::ExpectArgs;
using automation::MemberTable;
using automation::PutValue;
using automation::Variant;

enum class EntityKind { Other, Line, MText, Insert };

EntityKind KindOf(const Record& record) {
  std::string_view type = record.type();
  if (type == "LINE") return EntityKind::Line;
  if (type == "MTEXT") return EntityKind::MText;
  if (type == "INSERT") return EntityKind::Insert;
  return EntityKind::Other;
}

const char* SubclassOf(EntityKind kind) {
  switch (kind) {
    case EntityKind::Line:
      return "AcDbLine";
    case EntityKind::MText:
      return "AcDbMText";
    case EntityKind::Insert:
      return "AcDbBlockReference";
    case EntityKind::Other:
      break;
  }
  return "";
}

constexpr std::size_t kChunk = 250;  // bytes per MTEXT text group, as the host splits them

class EntityObject : public automation::Object {
 public:
  EntityObject(std::shared_ptr<DocumentObject> document, RecordPtr record)
      : document_(std::move(document)), record_(std::move(record)), kind_(KindOf(*record_)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    if (record_->erased)
      throw Error("Object was erased: the " + std::string(record_->type()) +
                  " entity no longer exists.");
    // The name is only read for an error; lines, texts and references have a
    // fixed one, so the usual call builds no string.
    if (kind_ != EntityKind::Other)
      return Members(kind_).invoke(*this, SubclassOf(kind_), member, kind, args);
    return Members(kind_).invoke(*this, TypeName(), member, kind, args);
  }

 private:
  using Table = MemberTable<EntityObject>;

  std::string TypeName() const { return ObjectNameOf(*record_); }
  Tags& tags() { return record_->tags; }
  TagRange Data() const { return SubclassRange(record_->tags, SubclassOf(kind_)); }
  TagRange EntityData() const { return SubclassRange(record_->tags, "AcDbEntity"); }

  double Real(int code, double fallback) const { return Real(Data(), code, fallback); }
  double Real(TagRange range, int code, double fallback) const {
    auto value = GetValue(record_->tags, range, code);
    return value ? ParseReal(*value).value_or(fallback) : fallback;
  }
  void SetReal(int code, double value, std::initializer_list<int> after) {
    SetValue(tags(), Data(), code, RealTextOf(value), after);
  }
  Variant Point(int code) const {
    const TagRange range = Data();
    // The first tag of each coordinate's code, found in one pass over the subclass.
    const Tags& tags = record_->tags;
    std::size_t at[3] = {npos, npos, npos};
    int missing = 3;
    for (std::size_t i = range.begin, end = std::min(range.end, tags.size());
         i < end && missing > 0; ++i) {
      const int offset = tags.code(i) - code;
      if ((offset == 0 || offset == 10 || offset == 20) && at[offset / 10] == npos) {
        at[offset / 10] = i;
        --missing;
      }
    }
    auto real = [&](std::size_t i) {
      return i == npos ? 0.0 : ParseReal(tags.value(i)).value_or(0);
    };
    return Variant(automation::MakePoint(real(at[0]), real(at[1]), real(at[2])));
  }
  void SetPoint(int code, const Variant& value) {
    automation::Point3 p = automation::ToPoint(value);
    // The subclass is found once; a coordinate added inside it lengthens it by one.
    TagRange range = Data();
    // The usual case, a point written as three groups in a row: one edit.
    if (std::size_t at = FindCode(tags(), code, range.begin, range.end);
        at != npos && at + 2 < range.end && tags().code(at + 1) == code + 10 &&
        tags().code(at + 2) == code + 20) {
      const RealText texts[] = {RealTextOf(p.x), RealTextOf(p.y), RealTextOf(p.z)};
      const TagView point[] = {{code, texts[0]}, {code + 10, texts[1]}, {code + 20, texts[2]}};
      tags().replace(at, 3, point, 3);
      return;
    }
    auto set = [&](int c, double value, std::initializer_list<int> after) {
      std::size_t at = FindCode(tags(), c, range.begin, range.end);
      if (at != npos) {
        tags().set(at, RealTextOf(value));
      } else {
        SetValue(tags(), range, c, RealTextOf(value), after);
        ++range.end;
      }
    };
    set(code, p.x, {});
    set(code + 10, p.y, {code});
    set(code + 20, p.z, {code + 10});
  }

  // A property with get and put handlers.
  template <class Get, class Put>
  static void Property(Table& table, std::string_view name, Get get, Put put) {
    table.add(name, [get, put, name](EntityObject& self, CallKind kind, std::span<Variant> args) {
      if (kind == CallKind::Put) {
        put(self, PutValue(name, args));
        return Variant();
      }
      ExpectArgs(name, args, 0, 0);
      return get(self);
    });
  }

  static void AddCommon(Table& t) {
    t.addReadOnly("ObjectID", [](EntityObject& s) { return Variant(ObjectIdOf(*s.record_)); });
    t.addReadOnly("Handle", [](EntityObject& s) {
      return Variant(FormatHandle(s.record_->handle().value_or(0)));
    });
    t.addReadOnly("objectname", [](EntityObject& s) { return Variant(s.TypeName()); });
    t.addReadOnly("Document",
                  [](EntityObject& s) { return Variant(automation::ObjectPtr(s.document_)); });
    Property(
        t, "color",
        [](EntityObject& s) {
          auto value = GetValue(s.tags(), s.EntityData(), 62);
          return Variant(
              static_cast<std::int32_t>(value ? ParseInteger(*value).value_or(256) : 256));
        },
        [](EntityObject& s, const Variant& v) {
          std::int32_t color = v.toInt32();
          if (color < 0 || color > 256)
            throw Error(
                "Invalid input: a colour index is 0 (ByBlock), 1 to 255 or 256 (ByLayer), "
                "not " +
                std::to_string(color) + ".");
          if (color == 256)
            RemoveCode(s.tags(), s.EntityData(), 62);
          else
            SetValue(s.tags(), s.EntityData(), 62, std::to_string(color), {8, 6, 67});
        });
    Property(
        t, "Layer",
        [](EntityObject& s) {
          auto value = GetValue(s.tags(), s.EntityData(), 8);
          return Variant(value ? std::string(*value) : std::string("0"));
        },
        [](EntityObject& s, const Variant& v) {
          SetValue(s.tags(), s.EntityData(), 8, v.toString(), {67});
        });
    t.add("setxdata", [](EntityObject& s, CallKind, std::span<Variant> args) {
      ExpectArgs("setxdata", args, 2, 2);
      SetXData(s.document_->drawing(), *s.record_, args[0], args[1]);
      return Variant();
    });
    t.add("getxdata", [](EntityObject& s, CallKind, std::span<Variant> args) {
      ExpectArgs("getxdata", args, 3, 3);
      if (!args[1].isByRef() || !args[2].isByRef())
        throw Error("Type mismatch: getxdata needs its two output arguments by reference.");
      automation::Array codes, values;
      if (GetXData(*s.record_, args[0].toString(), codes, values)) {
        args[1].deref() = Variant(std::move(codes));
        args[2].deref() = Variant(std::move(values));
      } else {
        args[1].deref() = Variant();
        args[2].deref() = Variant();
      }
      return Variant();
    });
    t.add("update", [](EntityObject&, CallKind, std::span<Variant> args) {
      ExpectArgs("update", args, 0, 0);
      return Variant();
    });
    t.add("Delete", [](EntityObject& s, CallKind, std::span<Variant> args) {
      ExpectArgs("Delete", args, 0, 0);
      s.document_->drawing().EraseEntity(s.record_);
      return Variant();
    });
  }

  static void AddLine(Table& t) {
    Property(
        t, "startpoint", [](EntityObject& s) { return s.Point(10); },
        [](EntityObject& s, const Variant& v) { s.SetPoint(10, v); });
    Property(
        t, "endpoint", [](EntityObject& s) { return s.Point(11); },
        [](EntityObject& s, const Variant& v) { s.SetPoint(11, v); });
  }

  static void AddMText(Table& t) {
    Property(
        t, "insertionpoint", [](EntityObject& s) { return s.Point(10); },
        [](EntityObject& s, const Variant& v) { s.SetPoint(10, v); });
    Property(
        t, "height", [](EntityObject& s) { return Variant(s.Real(40, 2.5)); },
        [](EntityObject& s, const Variant& v) {
          double height = v.toDouble();
          if (!(height > 0) || !std::isfinite(height))
            throw Error("Invalid input: a text height must be greater than 0.");
          s.SetReal(40, height, {10, 20, 30});
        });
    Property(
        t, "width", [](EntityObject& s) { return Variant(s.Real(41, 0)); },
        [](EntityObject& s, const Variant& v) {
          double width = v.toDouble();
          if (!(width >= 0) || !std::isfinite(width))
            throw Error("Invalid input: a text width cannot be negative.");
          s.SetReal(41, width, {10, 20, 30, 40});
        });
    Property(
        t, "AttachmentPoint",
        [](EntityObject& s) { return Variant(static_cast<std::int32_t>(s.Real(71, 1))); },
        [](EntityObject& s, const Variant& v) {
          std::int32_t point = v.toInt32();
          if (point < 1 || point > 9)
            throw Error("Invalid input: an attachment point is 1 to 9, not " +
                        std::to_string(point) + ".");
          SetValue(s.tags(), s.Data(), 71, std::to_string(point), {10, 20, 30, 40, 41});
        });
    Property(
        t, "textstring", [](EntityObject& s) { return Variant(MTextContents(s.tags())); },
        [](EntityObject& s, const Variant& v) { SetMTextContents(s.tags(), v.toString()); });
  }

  static void AddInsert(Table& t) {
    Property(
        t, "name",
        [](EntityObject& s) {
          auto name = GetValue(s.tags(), s.Data(), 2);
          return Variant(name ? std::string(*name) : std::string());
        },
        [](EntityObject& s, const Variant& v) {
          std::string name = v.toString();
          BlockPtr block = s.document_->drawing().FindBlock(name);
          if (!block)
            throw Error("Key not found: the drawing has no block named \"" + name + "\".");
          SetValue(s.tags(), s.Data(), 2, block->name());
        });
    Property(
        t, "insertionpoint", [](EntityObject& s) { return s.Point(10); },
        [](EntityObject& s, const Variant& v) { s.SetPoint(10, v); });
    const std::pair<const char*, int> scales[] = {
        {"xscalefactor", 41}, {"yscalefactor", 42}, {"zscalefactor", 43}};
    for (auto [name, code] : scales) {
      int c = code;
      Property(
          t, name, [c](EntityObject& s) { return Variant(s.Real(c, 1.0)); },
          [c](EntityObject& s, const Variant& v) {
            double scale = v.toDouble();
            if (scale == 0 || !std::isfinite(scale))
              throw Error("Invalid input: a scale factor cannot be 0.");
            s.SetReal(c, scale, {10, 20, 30, 41, 42});
          });
    }
    Property(
        t, "rotation",
        [](EntityObject& s) { return Variant(s.Real(50, 0) * std::numbers::pi / 180.0); },
        [](EntityObject& s, const Variant& v) {
          s.SetReal(50, v.toDouble() * 180.0 / std::numbers::pi, {10, 20, 30, 41, 42, 43});
        });
  }

  static const Table& Members(EntityKind kind) {
    static const Table tables[4] = {
        [] {
          Table t;
          AddCommon(t);
          return t;
        }(),
        [] {
          Table t;
          AddCommon(t);
          AddLine(t);
          return t;
        }(),
        [] {
          Table t;
          AddCommon(t);
          AddMText(t);
          return t;
        }(),
        [] {
          Table t;
          AddCommon(t);
          AddInsert(t);
          return t;
        }(),
    };
    return tables[static_cast<int>(kind)];
  }

  std::shared_ptr<DocumentObject> document_;
  RecordPtr record_;
  EntityKind kind_;
};

}  // namespace

automation::ObjectPtr MakeEntityObject(std::shared_ptr<DocumentObject> document, RecordPtr record) {
  // The export drops each new line's or text's object after a few calls.
  return base::MakePooled<EntityObject>(std::move(document), std::move(record));
}

std::string ObjectNameOf(const Record& record) {
  EntityKind kind = KindOf(record);
  if (kind != EntityKind::Other) return SubclassOf(kind);
  std::string last;
  std::size_t end = XDataBegin(record.tags);
  for (std::size_t i = 1; i < end; ++i) {
    if (record.tags.code(i) == 101) break;
    if (record.tags.code(i) == 100) last = record.tags.value(i);
  }
  if (!last.empty() && last != "AcDbEntity") return last;
  std::string name = "AcDb";
  std::string_view type = record.type();
  for (std::size_t i = 0; i < type.size(); ++i)
    name += static_cast<char>(i == 0 ? type[i] : std::tolower(static_cast<unsigned char>(type[i])));
  return name;
}

std::int32_t ObjectIdOf(const Record& record) {
  auto low = static_cast<std::uint32_t>(record.handle().value_or(0));
  return static_cast<std::int32_t>(low);
}

std::string MTextContents(const Tags& tags) {
  TagRange range = SubclassRange(tags, "AcDbMText");
  std::string stored, last;
  for (std::size_t i = range.begin; i < range.end; ++i) {
    if (tags.code(i) == 3)
      stored += tags.value(i);
    else if (tags.code(i) == 1)
      last = tags.value(i);
  }
  return DecodeStoredText(stored + last);
}

std::vector<TagView> MTextGroups(std::string_view stored) {
  // Chunks end on whole characters and never between a caret and its letter.
  std::vector<TagView> chunks;
  chunks.reserve(stored.size() / kChunk + 1);
  std::size_t pos = 0;
  while (stored.size() - pos > kChunk) {
    std::size_t end = pos + kChunk;
    while (end > pos && (static_cast<unsigned char>(stored[end]) & 0xC0) == 0x80) --end;
    if (end > pos && stored[end - 1] == '^') --end;
    chunks.push_back({3, stored.substr(pos, end - pos)});
    pos = end;
  }
  chunks.push_back({1, stored.substr(pos)});
  return chunks;
}

void SetMTextContents(Tags& tags, std::string_view text) {
  const std::string stored = EncodeStoredText(text);
  const std::vector<TagView> chunks = MTextGroups(stored);

  TagRange range = SubclassRange(tags, "AcDbMText");
  std::size_t insertAt = range.end;
  for (std::size_t i = range.begin; i < range.end;) {
    if (tags.code(i) == 1 || tags.code(i) == 3) {
      insertAt = std::min(insertAt, i);
      tags.erase(i);
      --range.end;
    } else {
      ++i;
    }
  }
  if (insertAt == range.end) {
    // A new text goes after the position, height, width and alignment groups.
    insertAt = range.begin;
    for (std::size_t i = range.begin; i < range.end; ++i) {
      int code = tags.code(i);
      if (code == 10 || code == 20 || code == 30 || code == 40 || code == 41 || code == 46 ||
          code == 71 || code == 72)
        insertAt = i + 1;
    }
  }
  tags.insert(insertAt, chunks.data(), chunks.size());
}

}  // namespace tabulo::drawing
