/*
 * Provides the Worksheet object's members through one static MemberTable. The object holds a
 * SheetRef, a document plus a sheet position, and each member resolves the sheet through it at
 * call time. Every member that yields cells (cells, rows, Columns, range, usedrange) returns
 * RangeObjects on that same SheetRef. Without a span argument, cells, rows and Columns go through
 * WholeSheet to SubRange over the whole sheet. Protection is a flag and a password hash on the
 * sheet, replaced by Protect and cleared by Unprotect.
 */
#include "spreadsheet/objects/worksheet_object.h"

#include "automation/error.h"
#include "spreadsheet/model/sheet_cells.h"
#include "spreadsheet/model/sheet_password.h"
#include "spreadsheet/objects/member_args.h"
#include "spreadsheet/objects/range_address.h"
#include "spreadsheet/objects/range_object.h"

namespace tabulo::spreadsheet {

using automation::CallKind;
using automation::Error;
using automation::MemberTable;
using automation::ObjectPtr;
using automation::Variant;

namespace {

constexpr std::string_view kClass = "Worksheet";
// The area from the first cell (row 1, column 1) to the last row and column the model allows.
constexpr RangeRef kWholeSheet{{1, 1}, {kMaxRows, kMaxColumns}};

[[noreturn]] void RangeFailed(std::string_view what) {
  throw Error("Method 'Range' of object '_Worksheet' failed: " + std::string(what));
}

// An area named by a range argument: an address text or a range object.
RangeRef AreaArg(const Variant& arg) {
  // Text must parse as an address. For a range object only its area is taken, so the result lies
  // on this worksheet. Anything else throws the Range error.
  const Variant& v = arg.deref();
  if (const auto* text = v.getIf<std::string>()) {
    if (auto area = ParseRangeAddress(*text)) return *area;
    RangeFailed("\"" + *text + "\" is not a cell reference such as B2 or $B$2:$D$3.");
  }
  if (const auto* object = v.getIf<ObjectPtr>()) {
    if (auto range = std::dynamic_pointer_cast<RangeObject>(*object)) return range->area();
  }
  RangeFailed("a range is named by an address text or a range of the same sheet.");
}

// The whole sheet walked by rows, columns or cells; forwards an index to it.
Variant WholeSheet(WorksheetObject& self, RangeSpan span, std::string_view name, CallKind kind,
                   std::span<Variant> args) {
  // On a put, the last argument is the value to write, so n counts only the index arguments.
  const std::size_t n = kind == CallKind::Put ? args.size() - 1 : args.size();
  // rows("2:3") and Columns("B:D") name several whole rows or columns.
  if (n == 1 && span != RangeSpan::Cells && kind == CallKind::Get) {
    // Only a text argument containing a colon is read as a span: rows("2:3") gives rows 2 to 3
    // walked by rows, while rows("3") or rows(3) go to SubRange as an index.
    if (const auto* text = args[0].deref().getIf<std::string>()) {
      if (text->find(':') != std::string::npos) {
        auto area = ParseRangeAddress(*text);
        if (!area) RangeFailed("\"" + *text + "\" names no rows or columns.");
        return Variant(RangeObject::Make(self.sheetRef(), *area, span));
      }
    }
  }
  // All other calls, including puts and calls with no index, are resolved by SubRange against the
  // whole sheet.
  return SubRange(self.sheetRef(), kWholeSheet, span, name, kind, args);
}

const MemberTable<WorksheetObject>& Members() {
  static const MemberTable<WorksheetObject> table = [] {
    MemberTable<WorksheetObject> t;
    using Args = std::span<Variant>;
    t.add("name", [](WorksheetObject& self, CallKind kind, Args args) {
      Worksheet& sheet = self.sheetRef().sheet();
      if (kind == CallKind::Get) return Variant(sheet.name);
      std::string name = automation::PutValue("Name", args).toString();
      // The name is checked as given, without trimming: it must be 1 to 31 bytes with none of the
      // listed characters.
      if (name.empty() || name.size() > 31 || name.find_first_of(":\\/?*[]") != std::string::npos)
        UnableTo("set", "Name", kClass,
                 "a sheet name has 1 to 31 characters and none of : \\ / ? * [ ].");
      sheet.name = std::move(name);
      return Variant();
    });
    t.add("index", [](WorksheetObject& self, CallKind kind, Args) {
      RefusePut("Index", kind);
      return Variant(static_cast<std::int32_t>(self.sheetRef().index + 1));
    });
    t.add("Unprotect", [](WorksheetObject& self, CallKind kind, Args args) {
      RefusePut("Unprotect", kind);
      Protection& protection = self.sheetRef().sheet().protection;
      // Unprotecting an unprotected sheet succeeds without reading a password.
      if (!protection.isProtected) return Variant();
      if (protection.hasPassword) {
        const std::string password = Given(args, 0) ? args[0].toString() : std::string();
        // The password must be non-empty. A stored hash of 0 accepts any non-empty password;
        // otherwise LegacyPasswordHash must match the stored hash.
        const bool right =
            !password.empty() && (protection.passwordHash == 0 ||
                                  LegacyPasswordHash(password) == protection.passwordHash);
        if (!right)
          throw Error(
              "The password you supplied is not correct. Verify that the CAPS LOCK key is off and "
              "be sure to use the correct capitalization.");
      }
      // All protection settings are reset to their defaults, and the document is marked as
      // changed.
      protection = Protection{};
      self.sheetRef().document->touch();
      return Variant();
    });
    t.add("Protect", [](WorksheetObject& self, CallKind kind, Args args) {
      RefusePut("Protect", kind);
      Protection& protection = self.sheetRef().sheet().protection;
      const std::string password = Given(args, 0) ? args[0].toString() : std::string();
      // Each call replaces any earlier protection. A missing or empty password means no password
      // and a hash of 0.
      protection.isProtected = true;
      protection.hasPassword = !password.empty();
      protection.passwordHash = password.empty() ? 0 : LegacyPasswordHash(password);
      return Variant();
    });
    t.add("ProtectContents", [](WorksheetObject& self, CallKind kind, Args) {
      RefusePut("ProtectContents", kind);
      return Variant(self.sheetRef().sheet().protection.isProtected);
    });
    t.add("usedrange", [](WorksheetObject& self, CallKind kind, Args) {
      RefusePut("UsedRange", kind);
      const SheetRef& s = self.sheetRef();
      // The document computes the used area for this sheet's position.
      return Variant(RangeObject::Make(s, s.document->usedRange(s.index)));
    });
    t.add("cells", [](WorksheetObject& self, CallKind kind, Args args) {
      return WholeSheet(self, RangeSpan::Cells, "cells", kind, args);
    });
    t.add("rows", [](WorksheetObject& self, CallKind kind, Args args) {
      return WholeSheet(self, RangeSpan::Rows, "rows", kind, args);
    });
    t.add("Columns", [](WorksheetObject& self, CallKind kind, Args args) {
      return WholeSheet(self, RangeSpan::Columns, "Columns", kind, args);
    });
    t.add("range", [](WorksheetObject& self, CallKind kind, Args args) {
      RefusePut("Range", kind);
      automation::ExpectArgs("Range", args, 1, 2);
      RangeRef area = AreaArg(args[0]);
      if (Given(args, 1)) {
        const RangeRef other = AreaArg(args[1]);
        // Two areas combine into the smallest rectangle covering both: "A1:B2" and "C3" give
        // A1:C3.
        area = RangeRef{{std::min(area.first.row, other.first.row),
                         std::min(area.first.column, other.first.column)},
                        {std::max(area.last.row, other.last.row),
                         std::max(area.last.column, other.last.column)}};
      }
      return Variant(RangeObject::Make(self.sheetRef(), area));
    });
    t.add("StandardWidth", [](WorksheetObject& self, CallKind kind, Args) {
      RefusePut("StandardWidth", kind);
      // The sheet's default column width in pixels is turned into character units using the
      // workbook's maximum digit width.
      return Variant(PixelsToColumnWidth(self.sheetRef().sheet().defaultColumnPixels,
                                         self.sheetRef().workbook().maxDigitWidth));
    });
    t.add("StandardHeight", [](WorksheetObject& self, CallKind kind, Args) {
      RefusePut("StandardHeight", kind);
      return Variant(self.sheetRef().sheet().defaultRowHeight);
    });
    t.add("Activate", [](WorksheetObject& self, CallKind, Args) {
      // Only the workbook's active index changes; ActiveSheetOf reads it back.
      self.sheetRef().workbook().activeSheet = self.sheetRef().index;
      return Variant();
    });
    return t;
  }();
  return table;
}

}  // namespace

// "Worksheet" is passed as the class name used in error messages.
Variant WorksheetObject::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  return Members().invoke(*this, kClass, member, kind, args);
}

}  // namespace tabulo::spreadsheet
