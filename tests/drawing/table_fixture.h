/*
 * A fixture for tests that add a table through the host and then check the written file. AddTable
 * probes blocks.item for the first unused "TabuloBk" name. It then adds four lines and one MText
 * per cell, inserts the block in model space, registers the table-data application, and sets the
 * table data as extended data on the reference. Along the way it builds the JSON entry that
 * describes each object it created. TablesJson joins those entries under "tables", and the three
 * Json helpers format the strings, numbers and points inside them.
 */
#pragma once
// A table added through the host's members the way the export adds one (block,
// lines, texts, reference, registered application, table data), together with
// what an independent reader must find in the written file, as JSON for
// check_table.py.
#include <cstdio>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "contract/host_contract.h"
#include "contract/table_data.h"
#include "drawing/application.h"

namespace tabulo::drawing::testing {

inline std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    auto byte = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (byte < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", byte);
      out += buffer;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

inline std::string JsonNumber(double value) {
  char buffer[32];
  // Seventeen significant digits are enough to read back the exact double, so 0.1 is written as
  // 0.10000000000000001.
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

inline std::string JsonPoint(double x, double y, double z) {
  return "[" + JsonNumber(x) + ", " + JsonNumber(y) + ", " + JsonNumber(z) + "]";
}

struct BuiltTable {
  std::string blockName;
  std::string insertHandle;
  // Filled by AddTable; blockName and insertHandle let a test find the block and the reference in
  // the written file.
  std::string json;  // one entry of check_table.py's "tables" list
};

// Adds a table of `texts` laid out in one row of 48 x 15 point cells: each cell
// gets its four edges and its text, as the export would.
inline BuiltTable AddTable(const std::shared_ptr<Application>& app,
                           const std::vector<std::string>& texts, double x = 100, double y = 200,
                           bool colorByLayer = false) {
  using automation::Dispatch;
  using automation::MakePoint;
  using automation::Variant;
  Dispatch doc = Dispatch(app).get("activedocument");
  Dispatch blocks = doc.get("blocks");
  std::string name;
  // Tries TabuloBk001, TabuloBk002 and so on; the first name whose item lookup throws
  // automation::Error is the one taken.
  for (int i = 1;; ++i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "TabuloBk%03d", i);
    try {
      blocks.call("item", buffer);
    } catch (const automation::Error&) {
      name = buffer;
      break;
    }
  }
  Variant origin(MakePoint(0, 0, 0)), nameArg(name);
  Dispatch block = blocks.call("add", origin, Variant::RefTo(nameArg));

  std::string entities;
  auto separator = [&] { return entities.empty() ? "" : ", "; };
  for (std::size_t c = 0; c < texts.size(); ++c) {
    // Cell c spans x from 48c to 48c + 48 and y from 0 down to -15, so cell 1 spans x = 48 to 96.
    double left = 48.0 * static_cast<double>(c), right = left + 48.0, top = 0, bottom = -15;
    double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Colours cycle through 1 to 7 cell by cell. By layer, the JSON records 256 and no colour is
    // set on the lines.
    int color = colorByLayer ? 256 : static_cast<int>(1 + c % 7);
    // The edges go top, right, bottom and left, each from one corner to the next clockwise, so the
    // bottom edge runs right to left.
    for (int edge = 0; edge < 4; ++edge) {
      auto* a = corners[edge];
      auto* b = corners[(edge + 1) % 4];
      Variant start(MakePoint(a[0], a[1], 0)), end(MakePoint(b[0], b[1], 0));
      Dispatch line = block.call("addline", Variant::RefTo(start), Variant::RefTo(end));
      if (!colorByLayer) {
        Variant aci(std::int32_t{color});
        line.put("color", Variant::RefTo(aci));
      }
      entities += separator() + std::string("{\"type\": \"LINE\", \"start\": ") +
                  JsonPoint(a[0], a[1], 0) + ", \"end\": " + JsonPoint(b[0], b[1], 0) +
                  ", \"color\": " + std::to_string(color) + "}";
    }
    // Width is 48 - 2.4 = 45.6, as the JSON below records.
    Variant at(MakePoint(left, bottom, 0)), width(48.0 - 0.24 * 10), content(texts[c]);
    Dispatch text =
        block.call("addmtext", Variant::RefTo(at), Variant::RefTo(width), Variant::RefTo(content));
    // The height is set while the attachment is 7 and read back, so the JSON holds the value the
    // host stored. The attachment then becomes 5 and the insertion point moves to the cell centre,
    // which is (24, -7.5) for cell 0.
    text.put("AttachmentPoint", 7);
    text.put("height", automation::Currency{65000});
    double h = text.get("height").toDouble();
    text.put("AttachmentPoint", 5);
    Variant middle(MakePoint((left + right) / 2, (top + bottom) / 2, 0));
    text.put("insertionpoint", Variant::RefTo(middle));
    entities += separator() + std::string("{\"type\": \"MTEXT\", \"text\": ") +
                JsonString(texts[c]) +
                ", \"insert\": " + JsonPoint((left + right) / 2, (top + bottom) / 2, 0) +
                ", \"height\": " + JsonNumber(h) + ", \"width\": " + JsonNumber(48.0 - 0.24 * 10) +
                ", \"attachment\": 5, \"color\": 256}";
  }

  // The same factor is used on all three axes and is written to the JSON as computed.
  double scale = 2.5 * 0.32051282051282054 / 2.5;
  Variant at(MakePoint(x, y, 0)), blockName(name), s(scale);
  Dispatch reference =
      doc.get("modelspace")
          .call("insertblock", Variant::RefTo(at), Variant::RefTo(blockName), Variant::RefTo(s),
                Variant::RefTo(s), Variant::RefTo(s), std::int32_t{0});
  // The application is registered before its extended data is set, because extended data is filed
  // under a registered application name.
  reference.get("Document")
      .get("RegisteredApplications")
      .call("Add", contract::kTableDataApplication);
  // One row height of 15, a width of 8.43 and of 48.0 for each column, one range string, and the
  // ratio of those two widths.
  contract::TableData data{{15.0},
                           std::vector<double>(texts.size(), 8.43),
                           std::vector<double>(texts.size(), 48.0),
                           {"$A$1:$B$1"},
                           contract::WidthRatio(8.43, 48.0)};
  // Codes and values are parallel arrays: entry i of each describes the same item.
  auto [codes, values] = data.ToXData();
  std::string jsonCodes, jsonValues;
  for (std::size_t i = 0; i < codes.items.size(); ++i) {
    const std::int32_t code = codes.items[i].toInt32();
    const Variant& value = values.items[i];
    if (!jsonCodes.empty()) {
      jsonCodes += ", ";
      jsonValues += ", ";
    }
    jsonCodes += std::to_string(code);
    // String values are quoted, doubles go through JsonNumber, and any other kind is written as a
    // 32-bit integer.
    jsonValues += value.kind() == automation::VarKind::String   ? JsonString(value.toString())
                  : value.kind() == automation::VarKind::Double ? JsonNumber(value.toDouble())
                                                                : std::to_string(value.toInt32());
  }
  // Both arrays are moved into Variants here and are not read again after this point.
  Variant codesArg(std::move(codes)), valuesArg(std::move(values));
  reference.call("setxdata", Variant::RefTo(codesArg), Variant::RefTo(valuesArg));
  reference.call("update");

  BuiltTable built;
  built.blockName = name;
  // The handle is read after update, from the reference as the host holds it.
  built.insertHandle = reference.get("Handle").toString();
  built.json = "{\"block\": " + JsonString(name) + ", \"base\": [0, 0, 0], \"entities\": [" +
               entities + "], \"insert\": {\"handle\": " + JsonString(built.insertHandle) +
               ", \"point\": " + JsonPoint(x, y, 0) +
               ", \"scale\": " + JsonPoint(scale, scale, scale) + ", \"xdata\": {\"codes\": [" +
               jsonCodes + "], \"values\": [" + jsonValues + "]}}}";
  return built;
}

inline std::string TablesJson(const std::vector<BuiltTable>& tables) {
  std::string json = "{\"tables\": [";
  // Entries are separated by ", ", with no comma before the first.
  for (std::size_t i = 0; i < tables.size(); ++i) json += (i ? ", " : "") + tables[i].json;
  return json + "]}";
}

}  // namespace tabulo::drawing::testing
