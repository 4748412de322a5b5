#include "cli/table_references.h"

#include <cmath>
#include <cstdio>

#include "automation/error.h"
#include "automation/invariant_number.h"
#include "cli/command_line.h"
#include "drawing/xdata.h"

namespace tabulo::cli {

using automation::Dispatch;
using automation::Variant;

namespace {

// The record's size by the drawing's own count of its items.
std::size_t TableDataBytes(const automation::Array& codes, const automation::Array& values) {
  drawing::Tags tags;
  for (std::size_t i = 0; i < codes.items.size() && i < values.items.size(); ++i) {
    const std::int32_t code = codes.items[i].toInt32();
    const bool text = code == 1000 || code == 1003 || code == 1004 || code == 1005;
    tags.push_back({code, text ? values.items[i].toString() : std::string()});
  }
  return drawing::XDataSize(tags, 0, tags.size());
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
  if (!std::isfinite(value)) return "null";
  return automation::FormatInvariantDouble(value, std::chars_format::general, 17);
}

}  // namespace

std::vector<TableReference> FindTableReferences(const automation::ObjectPtr& drawingApp) {
  std::vector<TableReference> tables;
  Dispatch modelSpace = Dispatch(drawingApp).get("activedocument").get("modelspace");
  const std::int32_t count = modelSpace.get("count").toInt32();
  for (std::int32_t i = 0; i < count; ++i) {
    Dispatch entity = modelSpace.call("item", i);
    if (entity.get("objectname").toString() != "AcDbBlockReference") continue;
    Variant codes, values;
    std::vector<Variant> args{Variant("Tabulo"), Variant::RefTo(codes), Variant::RefTo(values)};
    entity.invoke("getxdata", args);
    if (values.isEmpty()) continue;
    auto data = values.arrayPtr();
    if (data->items.size() < 3 || data->items[0].toString() != "Tabulo") continue;
    TableReference t;
    t.tableDataBytes = TableDataBytes(*codes.arrayPtr(), *data);
    t.id = static_cast<std::uint32_t>(entity.get("ObjectID").toInt32());
    t.handle = entity.get("Handle").toString();
    t.block = entity.get("name").toString();
    t.insertionPoint = automation::ToPoint(entity.get("insertionpoint").value());
    t.scale = entity.get("xscalefactor").toDouble();
    try {
      t.rows = data->items[1].toInt32();
      t.columns = data->items[2].toInt32();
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
  std::snprintf(line, sizeof line, "%10u  %-8s  %-14s  (%s, %s, %s)  %s  %d x %d", t.id,
                t.handle.c_str(), t.block.c_str(), ShortNumber(t.insertionPoint.x).c_str(),
                ShortNumber(t.insertionPoint.y).c_str(), ShortNumber(t.insertionPoint.z).c_str(),
                ShortNumber(t.scale).c_str(), t.rows, t.columns);
  return line;
}

}  // namespace tabulo::cli
