/*
 * Opens the zip package and checks any mimetype entry. It then parses content.xml, takes the 1904
 * date mode from the null date, and loads styles from styles.xml and then from content.xml. Every
 * table is read through one shared TableContext, with the workbook-wide cell count checked after
 * each table. Finally the table named as active in settings.xml becomes the active sheet.
 */
#include "spreadsheet/files/ods_reader.h"

#include <string_view>

#include "spreadsheet/files/ods/styles.h"
#include "spreadsheet/files/ods/table.h"
#include "spreadsheet/files/xml_part.h"
#include "spreadsheet/files/zip_archive.h"
#include "spreadsheet/model/format_interner.h"

namespace tabulo::spreadsheet {

namespace {

// The name of the table shown when the document was saved (settings.xml), or "".
std::string ActiveTableName(const ZipArchive& archive) {
  // A package without settings.xml gives "", and so does one without an ActiveTable item.
  auto settings = ParseXmlPartIfPresent(archive, "settings.xml");
  if (!settings) return "";
  pugi::xpath_node item = settings->select_node("//config:config-item[@config:name='ActiveTable']");
  return item ? item.node().text().get() : "";
}

}  // namespace

Workbook ReadOds(const std::filesystem::path& file) {
  ZipArchive archive(file);
  const std::string where = "workbook '" + file.string() + "'";
  if (auto mimetype = archive.readIfPresent("mimetype")) {
    // A missing mimetype is accepted. A present one must begin with the spreadsheet type, so
    // longer types with that prefix also pass.
    if (mimetype->rfind("application/vnd.oasis.opendocument.spreadsheet", 0) != 0)
      throw FileError("Cannot read " + where + ": it is an OpenDocument file of type \"" +
                      *mimetype + "\", not a spreadsheet.");
  }
  pugi::xml_document content = ParseXmlPart(archive, "content.xml");
  pugi::xml_node spreadsheet =
      content.document_element().child("office:body").child("office:spreadsheet");
  if (!spreadsheet) throw FileError("Cannot read " + where + ": its content holds no spreadsheet.");

  Workbook workbook;
  const std::string_view nullDate = spreadsheet.child("table:calculation-settings")
                                        .child("table:null-date")
                                        .attribute("table:date-value")
                                        .value();
  // Only a null date starting with 1904-01-01 sets date1904; a missing or different null date
  // leaves the 1900 base.
  workbook.date1904 = nullDate.rfind("1904-01-01", 0) == 0;

  ods::Styles styles(workbook.palette);
  auto stylesPart = ParseXmlPartIfPresent(archive, "styles.xml");
  // Styles are added in a fixed order: styles.xml's font faces, common styles and automatic
  // styles, then content.xml's font faces and automatic styles.
  if (stylesPart) {
    const pugi::xml_node root = stylesPart->document_element();
    styles.add(root.child("office:font-face-decls"));
    styles.add(root.child("office:styles"));
    styles.add(root.child("office:automatic-styles"));
  }
  const pugi::xml_node root = content.document_element();
  styles.add(root.child("office:font-face-decls"));
  styles.add(root.child("office:automatic-styles"));

  // Format index 0 is the format of the empty style name, set before the interner is built from
  // the workbook.
  workbook.formats = {styles.cellFormat("")};
  FormatInterner interner(workbook);
  // One context serves every table, so a style name is turned into a format only once per
  // workbook.
  ods::TableContext context{styles, interner, workbook.date1904, where, {}};
  for (pugi::xml_node table : spreadsheet.children("table:table")) {
    ods::ReadTable(table, context, workbook.sheets.emplace_back());
    // ReadTable limits cells per table; this check limits the running total across all sheets read
    // so far.
    if (auto refusal = TooManyCells(CellCount(workbook)))
      throw FileError("Cannot read " + context.where + ": " + *refusal + ".");
  }
  if (workbook.sheets.empty())
    throw FileError("Cannot read " + where + ": the spreadsheet has no sheets.");

  const std::string active = ActiveTableName(archive);
  // With duplicate names the last match wins. With no match, activeSheet keeps its default.
  for (std::size_t i = 0; i < workbook.sheets.size(); ++i)
    if (workbook.sheets[i].name == active) workbook.activeSheet = i;
  return workbook;
}

}  // namespace tabulo::spreadsheet
