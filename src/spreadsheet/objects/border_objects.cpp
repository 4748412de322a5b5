/*
 * Exposes a range's borders to the automation layer. BordersObject answers Item and _Default by
 * building a BorderObject, and both classes send every property read and write through a member
 * table built once on first use. Reads look at the stored format of the first cell a border
 * belongs to. Writes first check the value, then pass a per-border closure to ChangeBorders.
 * ChangeBorders refuses a protected sheet, marks the affected border slots in a bit mask and hands
 * ChangeFormat the closure together with a key made of the property, the slots and the value. The
 * Set* helpers are the only place where a write can add or remove a line.
 */
#include "spreadsheet/objects/border_objects.h"

#include "automation/error.h"
#include "base/object_pool.h"
#include "spreadsheet/model/palette_color.h"
#include "spreadsheet/model/sheet_cells.h"
#include "spreadsheet/objects/member_args.h"

namespace tabulo::spreadsheet {

using automation::CallKind;
using automation::Error;
using automation::MemberTable;
using automation::ObjectPtr;
using automation::Variant;
using base::MakePooled;

namespace {

// The class name used in the error texts of UnableTo and in the member table's own errors.
constexpr std::string_view kClass = "Border";

// A border counts as drawn by its line style alone; a stored colour or weight does not make it
// drawn.
bool HasLine(const Border& b) {
  return b.lineStyle != xl::kLineStyleNone;
}

// Passes the style through unchanged when it is one of the eight listed constants, none included.
// Any other value throws, because UnableTo never returns, so nothing follows the switch.
std::int32_t CheckedLineStyle(std::int32_t style) {
  switch (style) {
    case xl::kLineStyleNone:
    case xl::kContinuous:
    case xl::kDash:
    case xl::kDashDot:
    case xl::kDashDotDot:
    case xl::kDot:
    case xl::kDouble:
    case xl::kSlantDashDot:
      return style;
    default:
      UnableTo("set", "LineStyle", kClass,
               std::to_string(style) + " is not a line style (1 continuous, -4142 none, ...).");
  }
}

// Accepts only the four listed weights and throws for any other value, the same way as
// CheckedLineStyle.
std::int32_t CheckedWeight(std::int32_t weight) {
  switch (weight) {
    case xl::kHairline:
    case xl::kThin:
    case xl::kMedium:
    case xl::kThick:
      return weight;
    default:
      UnableTo("set", "Weight", kClass,
               std::to_string(weight) + " is not a border weight (1, 2, -4138 or 4).");
  }
}

// The none index passes this check on purpose, because SetColorIndex treats it as a request to
// remove the border.
std::int32_t CheckedColorIndex(std::int32_t index) {
  if (IsPaletteIndex(index) || index == xl::kColorIndexAutomatic || index == xl::kColorIndexNone)
    return index;
  UnableTo("set", "ColorIndex", kClass,
           "a colour index is 1 to 56, -4105 (automatic) or -4142 (none), not " +
               std::to_string(index) + ".");
}

// Property changes shared by Border and Borders. A colour or weight given to a
// border without a line draws it, continuous; colour index none removes it.
void SetLineStyle(Border& b, std::int32_t style) {
  // Removing the line resets the whole border, so a later read of colorindex gives none and the
  // weight goes back to Border{}'s default.
  if (style == xl::kLineStyleNone) {
    b = Border{};
    return;
  }
  // Switching between two drawn styles keeps the border's colour and weight.
  b.lineStyle = style;
}
void SetColorIndex(Border& b, std::int32_t index) {
  if (index == xl::kColorIndexNone) {
    b = Border{};
    return;
  }
  // A border with no line gets a continuous one, so that the new colour shows. A border that is
  // already drawn keeps its style.
  if (!HasLine(b)) b.lineStyle = xl::kContinuous;
  b.colorIndex = index;
}
void SetWeight(Border& b, std::int32_t weight) {
  // Weight is not checked here; both callers pass it through CheckedWeight first.
  if (!HasLine(b)) b.lineStyle = xl::kContinuous;
  b.weight = weight;
}

// The cells an edge or diagonal border of `area` belongs to.
RangeRef BorderCells(const RangeRef& a, std::int32_t index) {
  // For area B2:D4, left gives B2:B4, top gives B2:D2, bottom gives B4:D4 and right gives D2:D4.
  // The diagonals, and any other index, keep the whole area.
  switch (index) {
    case xl::kEdgeLeft:
      return {a.first, {a.last.row, a.first.column}};
    case xl::kEdgeTop:
      return {a.first, {a.first.row, a.last.column}};
    case xl::kEdgeBottom:
      return {{a.last.row, a.first.column}, a.last};
    case xl::kEdgeRight:
      return {{a.first.row, a.last.column}, a.last};
    default:
      return a;
  }
}

// `property` and `value` name the change (see FormatChangeKey): `change` sets
// that property of each border to that value and depends on nothing else.
void ChangeBorders(const SheetRef& s, const RangeRef& cells,
                   std::initializer_list<std::int32_t> indexes,
                   const std::function<void(Border&)>& change, FormatProperty property,
                   std::int32_t value) {
  // Protection is checked before any cell changes, so a refused write leaves the sheet as it was.
  RequireUnprotected(s.sheet());
  std::uint32_t slots = 0;
  // Each border index sets its slot's bit, so the four edges of Borders give four bits. Two
  // changes with the same property and value but different borders therefore get different keys.
  for (std::int32_t index : indexes) slots |= 1u << BorderSlot(index);
  ChangeFormat(
      *s.document, s.sheet(), cells,
      [&](CellFormat& f) {
        // Runs the change on each named slot of every cell's format in `cells`.
        for (std::int32_t index : indexes) change(f.borders[BorderSlot(index)]);
      },
      BorderChangeKey(property, slots, static_cast<std::uint32_t>(value)));
}

// Reads the first cell of cells(), not of the original area. For example, the right border of
// B2:D4 is read from D2.
const Border& FirstBorder(const BorderObject& self) {
  const SheetRef& s = self.sheetRef();
  return FormatAt(s.workbook(), s.sheet(), self.cells().first).borders[BorderSlot(self.index())];
}

// Built once, on the first call, by a function-local static that is initialised only once. Member
// names are stored as written ("LineStyle", "colorindex"); how names are matched is MemberTable's
// concern.
const MemberTable<BorderObject>& BorderMembers() {
  static const MemberTable<BorderObject> table = [] {
    MemberTable<BorderObject> t;
    using Args = std::span<Variant>;
    // Passes the object's single border index as a one-element list.
    auto change = [](BorderObject& self, const std::function<void(Border&)>& fn,
                     FormatProperty property, std::int32_t value) {
      ChangeBorders(self.sheetRef(), self.cells(), {self.index()}, fn, property, value);
    };
    t.add("LineStyle", [change](BorderObject& self, CallKind kind, Args args) {
      // Returns the stored style as it is, so an undrawn border reads none.
      if (kind == CallKind::Get) return Variant(FirstBorder(self).lineStyle);
      const std::int32_t style =
          CheckedLineStyle(automation::PutValue("LineStyle", args).toInt32());
      change(
          self, [style](Border& b) { SetLineStyle(b, style); }, FormatProperty::BorderLineStyle,
          style);
      return Variant();
    });
    t.add("colorindex", [change](BorderObject& self, CallKind kind, Args args) {
      if (kind == CallKind::Get) {
        const Border& b = FirstBorder(self);
        // A border without a line reads none whatever colour is stored. A drawn border whose index
        // is not a palette index reads automatic.
        if (!HasLine(b)) return Variant(xl::kColorIndexNone);
        return Variant(IsPaletteIndex(b.colorIndex) ? b.colorIndex : xl::kColorIndexAutomatic);
      }
      const std::int32_t index =
          CheckedColorIndex(automation::PutValue("ColorIndex", args).toInt32());
      change(
          self, [index](Border& b) { SetColorIndex(b, index); }, FormatProperty::BorderColorIndex,
          index);
      return Variant();
    });
    t.add("color", [change](BorderObject& self, CallKind kind, Args args) {
      const Workbook& workbook = self.sheetRef().workbook();
      if (kind == CallKind::Get)
        return Variant(static_cast<double>(PaletteColor(workbook, FirstBorder(self).colorIndex)));
      const std::int32_t index =
          ColorToPaletteIndex(workbook, automation::PutValue("Color", args).toInt32());
      change(
          self, [index](Border& b) { SetColorIndex(b, index); }, FormatProperty::BorderColorIndex,
          index);
      return Variant();
    });
    t.add("Weight", [change](BorderObject& self, CallKind kind, Args args) {
      // Returns the stored weight as it is, even for an undrawn border.
      if (kind == CallKind::Get) return Variant(FirstBorder(self).weight);
      const std::int32_t weight = CheckedWeight(automation::PutValue("Weight", args).toInt32());
      change(
          self, [weight](Border& b) { SetWeight(b, weight); }, FormatProperty::BorderWeight,
          weight);
      return Variant();
    });
    return t;
  }();
  return table;
}

const MemberTable<BordersObject>& BordersMembers() {
  static const MemberTable<BordersObject> table = [] {
    MemberTable<BordersObject> t;
    using Args = std::span<Variant>;
    // Read-only and takes exactly one argument. The BorderObject constructor rejects an index
    // outside 5..10.
    auto item = [](BordersObject& self, CallKind kind, Args args) -> Variant {
      RefusePut("Item", kind);
      automation::ExpectArgs("Item", args, 1, 1);
      return Variant(
          ObjectPtr(MakePooled<BorderObject>(self.sheetRef(), self.area(), args[0].toInt32())));
    };
    // Item and _Default share one lambda, so calling the collection with an index works the same
    // as Item.
    t.add("Item", item);
    t.add("_Default", item);
    t.add("count", [](BordersObject&, CallKind kind, Args) {
      RefusePut("Count", kind);
      // Always 6, one for each index 5..10, whatever the size of the range.
      return Variant(std::int32_t{6});
    });
    // The whole collection: reads answer for the first cell's left border.
    auto edges = [](BordersObject& self, const std::function<void(Border&)>& fn,
                    FormatProperty property, std::int32_t value) {
      // A write on the collection sets the four edge slots of every cell in the area, not just the
      // cells on its outline. Diagonals are left alone.
      ChangeBorders(self.sheetRef(), self.area(),
                    {xl::kEdgeLeft, xl::kEdgeTop, xl::kEdgeBottom, xl::kEdgeRight}, fn, property,
                    value);
    };
    // A left-border object over the area covers its first column and reads its first cell, so
    // collection reads answer for the top-left cell's left border.
    auto firstLeft = [](BordersObject& self) {
      return BorderObject(self.sheetRef(), self.area(), xl::kEdgeLeft);
    };
    t.add("LineStyle", [edges, firstLeft](BordersObject& self, CallKind kind, Args args) {
      if (kind == CallKind::Get) {
        Args none;
        // Delegating to BorderObject keeps one set of read rules; for example, an undrawn left
        // border reads colorindex none here too.
        return firstLeft(self).invoke("LineStyle", kind, none);
      }
      const std::int32_t style =
          CheckedLineStyle(automation::PutValue("LineStyle", args).toInt32());
      edges(
          self, [style](Border& b) { SetLineStyle(b, style); }, FormatProperty::BorderLineStyle,
          style);
      return Variant();
    });
    t.add("colorindex", [edges, firstLeft](BordersObject& self, CallKind kind, Args args) {
      if (kind == CallKind::Get) {
        Args none;
        return firstLeft(self).invoke("colorindex", kind, none);
      }
      const std::int32_t index =
          CheckedColorIndex(automation::PutValue("ColorIndex", args).toInt32());
      edges(
          self, [index](Border& b) { SetColorIndex(b, index); }, FormatProperty::BorderColorIndex,
          index);
      return Variant();
    });
    t.add("Weight", [edges, firstLeft](BordersObject& self, CallKind kind, Args args) {
      if (kind == CallKind::Get) {
        Args none;
        return firstLeft(self).invoke("Weight", kind, none);
      }
      const std::int32_t weight = CheckedWeight(automation::PutValue("Weight", args).toInt32());
      edges(
          self, [weight](Border& b) { SetWeight(b, weight); }, FormatProperty::BorderWeight,
          weight);
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace

// BorderCells accepts any index, falling back to the whole area, so computing cells_ before the
// range check does no harm. The check relies on kDiagonalDown and kEdgeRight bounding the indexes
// 5..10 named in the message.
BorderObject::BorderObject(SheetRef sheet, RangeRef area, std::int32_t index)
    : sheet_(std::move(sheet)), cells_(BorderCells(area, index)), index_(index) {
  if (index < xl::kDiagonalDown || index > xl::kEdgeRight)
    throw Error("Unable to get the Item property of the Borders class: border " +
                std::to_string(index) +
                " does not exist; borders are 5 and 6 (diagonals), 7 left, 8 top, 9 bottom and "
                "10 right.");
}

// Dispatches through the shared table, with "Border" as the class name in errors.
Variant BorderObject::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  return BorderMembers().invoke(*this, kClass, member, kind, args);
}

// The same dispatch for the collection, with "Borders" as the class name in errors.
Variant BordersObject::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  return BordersMembers().invoke(*this, "Borders", member, kind, args);
}

}  // namespace tabulo::spreadsheet
