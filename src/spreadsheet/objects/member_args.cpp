/*
 * Shared helpers for the range objects. UnableTo and RequireUnprotected throw automation::Error
 * with the spreadsheet's wording, ColumnArg reads a column given by number or by letters, and
 * CellValueToVariant turns a stored cell value into a Variant.
 */
#include "spreadsheet/objects/member_args.h"

#include "automation/error.h"
#include "spreadsheet/objects/range_address.h"

namespace tabulo::spreadsheet {

using automation::Error;
using automation::Variant;
using automation::VarKind;

void UnableTo(std::string_view verb, std::string_view property, std::string_view cls,
              std::string_view reason) {
  // For example, verb "set", property "Size" and class "Font" give "Unable to set the Size
  // property of the Font class: " followed by the reason.
  throw Error("Unable to " + std::string(verb) + " the " + std::string(property) +
              " property of the " + std::string(cls) + " class: " + std::string(reason));
}

void RequireUnprotected(const Worksheet& sheet) {
  if (sheet.protection.isProtected)
    throw Error(
        "The cell or chart you're trying to change is on a protected sheet. To make a change, "
        "unprotect the sheet \"" +
        sheet.name + "\". You might be requested to enter a password.");
}

std::int32_t ColumnArg(const Variant& value) {
  // Dereferences first, so an argument passed by reference is read through to its target.
  const Variant& v = value.deref();
  if (const auto* text = v.getIf<std::string>()) {
    // ColumnNumber returns 0 for text that is not a column name. "B" gives 2, while "12" falls
    // through to toInt32.
    if (std::int32_t column = ColumnNumber(*text)) return column;
  }
  return v.toInt32();
}

Variant CellValueToVariant(const CellValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return Variant(*d);
  if (const auto* s = std::get_if<std::string>(&value)) return Variant(*s);
  if (const auto* b = std::get_if<bool>(&value)) return Variant(*b);
  // An error value comes back as a String, so callers cannot tell it apart from text.
  if (const auto* e = std::get_if<ErrorValue>(&value)) return Variant(e->text);
  // Any other alternative gives an Empty Variant.
  return Variant();
}

}  // namespace tabulo::spreadsheet
