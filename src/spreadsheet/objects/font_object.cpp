/*
 * Gives a range's font to the automation layer. Each member reads the font of the range's first
 * cell and writes through ChangeFont. ChangeFont refuses a protected sheet, then applies a Font
 * change to the format of every cell in the area through ChangeFormat. Writes that depend only on
 * their value carry a ChangeKey built from the property and the value; the name write passes the
 * default, empty key. The member table is built once and shared, and Flag builds the three Boolean
 * members from a pointer to a Font field.
 */
#include "spreadsheet/objects/font_object.h"

#include <bit>
#include <cstdint>

#include "automation/error.h"
#include "contract/host_contract.h"
#include "spreadsheet/model/palette_color.h"
#include "spreadsheet/model/sheet_cells.h"
#include "spreadsheet/objects/member_args.h"

namespace tabulo::spreadsheet {

using automation::CallKind;
using automation::MemberTable;
using automation::Variant;

namespace {

constexpr std::string_view kClass = "Font";

// Only area().first is consulted, so a range with mixed fonts reads as its first cell.
const Font& FirstFont(const FontObject& self) {
  return FormatAt(self.sheetRef().workbook(), self.sheetRef().sheet(), self.area().first).font;
}

// `key` names the change when it depends on nothing else (see FormatChangeKey).
void ChangeFont(const FontObject& self, const std::function<void(Font&)>& change,
                FormatChangeKey key = {}) {
  // Protection is checked before any format changes.
  RequireUnprotected(self.sheetRef().sheet());
  ChangeFormat(
      *self.sheetRef().document, self.sheetRef().sheet(), self.area(),
      [&](CellFormat& f) { change(f.font); }, key);
}

// A read-write Boolean font property.
auto Flag(std::string_view name, bool Font::*field, FormatProperty property) {
  // The lambda copies name, field and property, so the table keeps working after Flag returns.
  return
      [name, field, property](FontObject& self, CallKind kind, std::span<Variant> args) -> Variant {
        // Reads the Boolean field that the member pointer selects, for example &Font::bold.
        if (kind == CallKind::Get) return Variant(FirstFont(self).*field);
        const bool on = automation::PutValue(name, args).toBool();
        ChangeFont(
            self, [&](Font& f) { f.*field = on; }, ChangeKey(property, on));
        return Variant();
      };
}

const MemberTable<FontObject>& Members() {
  static const MemberTable<FontObject> table = [] {
    MemberTable<FontObject> t;
    using Args = std::span<Variant>;
    t.add("name", [](FontObject& self, CallKind kind, Args args) {
      if (kind == CallKind::Get) return Variant(FirstFont(self).name);
      // The name write gives ChangeFont no key, unlike every other write here.
      const std::string name = automation::PutValue("Name", args).toString();
      // An empty name names no font: the font stays as it is.
      if (!name.empty()) ChangeFont(self, [&](Font& f) { f.name = name; });
      return Variant();
    });
    t.add("size", [](FontObject& self, CallKind kind, Args args) {
      if (kind == CallKind::Get) return Variant(FirstFont(self).size);
      const double size = automation::PutValue("Size", args).toDouble();
      // The negated test also rejects NaN. Sizes 1 and 409 are allowed; 0.5 and 410 throw.
      if (!(size >= 1.0 && size <= 409.0))
        UnableTo(
            "set", "Size", kClass,
            "a font size lies between 1 and 409 points, not " + Variant(size).toString() + ".");
      ChangeFont(
          self, [size](Font& f) { f.size = size; },
          ChangeKey(FormatProperty::FontSize, std::bit_cast<std::uint64_t>(size)));
      return Variant();
    });
    t.add("colorindex", [](FontObject& self, CallKind kind, Args args) {
      if (kind == CallKind::Get) {
        const std::int32_t index = FirstFont(self).colorIndex;
        // Any stored index outside the palette reads as automatic.
        return Variant(IsPaletteIndex(index) ? index : xl::kColorIndexAutomatic);
      }
      std::int32_t index = automation::PutValue("ColorIndex", args).toInt32();
      // None is accepted and stored as automatic, so writing -4142 and reading it back gives
      // -4105.
      if (index == xl::kColorIndexNone) index = xl::kColorIndexAutomatic;
      if (!IsPaletteIndex(index) && index != xl::kColorIndexAutomatic)
        UnableTo(
            "set", "ColorIndex", kClass,
            "a colour index is 1 to 56 or -4105 (automatic), not " + std::to_string(index) + ".");
      ChangeFont(
          self, [index](Font& f) { f.colorIndex = index; },
          ChangeKey(FormatProperty::FontColorIndex, static_cast<std::uint32_t>(index)));
      return Variant();
    });
    t.add("color", [](FontObject& self, CallKind kind, Args args) {
      const Workbook& workbook = self.sheetRef().workbook();
      if (kind == CallKind::Get)
        return Variant(static_cast<double>(PaletteColor(workbook, FirstFont(self).colorIndex)));
      // The palette index comes from ColorToPaletteIndex and is stored without the palette check
      // that colorindex applies.
      const std::int32_t index =
          ColorToPaletteIndex(workbook, automation::PutValue("Color", args).toInt32());
      ChangeFont(
          self, [index](Font& f) { f.colorIndex = index; },
          ChangeKey(FormatProperty::FontColorIndex, static_cast<std::uint32_t>(index)));
      return Variant();
    });
    t.add("bold", Flag("Bold", &Font::bold, FormatProperty::FontBold));
    t.add("italic", Flag("Italic", &Font::italic, FormatProperty::FontItalic));
    t.add("strikethrough",
          Flag("Strikethrough", &Font::strikethrough, FormatProperty::FontStrikethrough));
    t.add("underline", [](FontObject& self, CallKind kind, Args args) {
      // Underline is stored as a bool, so only single or none can come back.
      if (kind == CallKind::Get)
        return Variant(FirstFont(self).underline ? xl::kUnderlineStyleSingle
                                                 : xl::kUnderlineStyleNone);
      const Variant& v = automation::PutValue("Underline", args);
      const std::int32_t style =
          v.getIf<bool>() ? (*v.getIf<bool>() ? xl::kUnderlineStyleSingle : 0) : v.toInt32();
      // Both 0 and none turn underline off, and any other number turns it on. For example, 2 is
      // on, -4142 is off and 4 is on.
      const bool on = style != 0 && style != xl::kUnderlineStyleNone;
      ChangeFont(
          self, [on](Font& f) { f.underline = on; }, ChangeKey(FormatProperty::FontUnderline, on));
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace

// Dispatches through the shared table, with "Font" as the class name in errors.
Variant FontObject::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  return Members().invoke(*this, kClass, member, kind, args);
}

}  // namespace tabulo::spreadsheet
