/*
 * Finds the table references in the drawing host's active document and renders them as JSON or as
 * listing lines. FindTableReferences walks model space by index and keeps block references whose
 * Tabulo extended data passes TableData::IsRecord. From each it reads id, handle, block name,
 * placement, scale and the stored counts. TablesAsJson and Describe only format the results.
 */
#include "cli/table_references.h"

#include <cmath>
#include <cstdio>

#include "automation/error.h"
#include "automation/invariant_number.h"
#include "cli/command_line.h"
#include "contract/table_data.h"
#include "drawing/xdata.h"

namespace tabulo::cli {

using automation::Dispatch;

namespace {

// The record's size by the drawing's own count of its items; 0 for items the
// drawing would not take back (a damaged record).
std::size_t TableDataBytes(const contract::TableData::XData& record) {
  try {
    // An automation::Error from XDataSize becomes 0, so one damaged record does not stop the
    // listing.
    return drawing::XDataSize(record.codes, record.values);
  } catch (const automation::Error&) {
    return 0;
  }
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);  // UTF-8 passes as it is
    }
  }
  return out + "\"";
}

std::string JsonNumber(double value) {
  // JSON has no NaN or infinity, so those are written as null.
  if (!std::isfinite(value)) return "null";
  // Seventeen significant digits are enough for a double to round-trip.
  return automation::FormatInvariantDouble(value, std::chars_format::general, 17);
}

}  // namespace

std::vector<TableReference> FindTableReferences(const automation::ObjectPtr& drawingApp) {
  std::vector<TableReference> tables;
  Dispatch modelSpace = Dispatch(drawingApp).get("activedocument").get("modelspace");
  const std::int32_t count = modelSpace.get("count").toInt32();
  for (std::int32_t i = 0; i < count; ++i) {
    Dispatch entity = modelSpace.call("item", i);
    // Entities of other kinds are skipped before any extended-data call.
    if (entity.get("objectname").toString() != "AcDbBlockReference") continue;
    const std::optional<contract::TableData::XData> stored = contract::GetTableData(entity);
    // Extended data under Tabulo that does not start like a record is skipped as well.
    if (!stored || !contract::TableData::IsRecord(stored->values)) continue;
    const automation::Array& data = stored->values;
    TableReference t;
    t.tableDataBytes = TableDataBytes(*stored);
    // ObjectID is read as a signed 32-bit value and cast, so a negative value comes out as its
    // unsigned 32-bit number.
    t.id = static_cast<std::uint32_t>(entity.get("ObjectID").toInt32());
    t.handle = entity.get("Handle").toString();
    t.block = entity.get("name").toString();
    t.insertionPoint = automation::ToPoint(entity.get("insertionpoint").value());
    t.scale = entity.get("xscalefactor").toDouble();
    try {
      // If either count fails to read, rows and columns keep their default 0, or the row count
      // read before the failure.
      t.rows = data.items[contract::TableData::kRowCountIndex].toInt32();
      t.columns = data.items[contract::TableData::kColumnCountIndex].toInt32();
    } catch (const automation::Error&) {
      // Damaged counts: still a table reference the user may want to see.
    }
    tables.push_back(std::move(t));
  }
  return tables;
}

std::string TablesAsJson(const std::vector<TableReference>& tables) {
  std::string json = "[";
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const TableReference& t = tables[i];
    // The first object follows "[\n  " and each later one ",\n  "; an empty list gives "[]\n".
    json += (i ? ",\n  " : "\n  ");
    json += "{\"id\": " + std::to_string(t.id) + ", \"handle\": " + JsonString(t.handle) +
            ", \"block\": " + JsonString(t.block) + ", \"insertion_point\": [" +
            JsonNumber(t.insertionPoint.x) + ", " + JsonNumber(t.insertionPoint.y) + ", " +
            JsonNumber(t.insertionPoint.z) + "], \"scale\": " + JsonNumber(t.scale) +
            ", \"rows\": " + std::to_string(t.rows) +
            ", \"columns\": " + std::to_string(t.columns) +
            ", \"table_data_bytes\": " + std::to_string(t.tableDataBytes) + "}";
  }
  return json + (tables.empty() ? "]\n" : "\n]\n");
}

std::string Describe(const TableReference& t) {
  char line[512];
  // Fields are set in fixed-width columns; a longer field widens its line, and the 512-byte buffer
  // cuts off anything beyond.
  std::snprintf(line, sizeof line, "%10u  %-8s  %-14s  (%s, %s, %s)  %s  %d x %d", t.id,
                t.handle.c_str(), t.block.c_str(), ShortNumber(t.insertionPoint.x).c_str(),
                ShortNumber(t.insertionPoint.y).c_str(), ShortNumber(t.insertionPoint.z).c_str(),
                ShortNumber(t.scale).c_str(), t.rows, t.columns);
  return line;
}

}  // namespace tabulo::cli
