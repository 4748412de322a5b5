/*
 * Extracts plain text from SpreadsheetML string items and undoes the _xHHHH_ character escapes.
 * StringItemText joins the <t> of the item or of its runs, then decodes escapes once over the
 * joined text. ReadSharedStrings applies it to each <si> in order, so a cell's shared-string index
 * is a position in the returned vector.
 */
#include "spreadsheet/files/xlsx/shared_strings.h"

#include "base/text.h"
#include "spreadsheet/files/xml_part.h"

namespace tabulo::spreadsheet::xlsx {

namespace {

// Writes one to three UTF-8 bytes, which covers the values the four hex digits of an escape can
// carry.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

using base::ParseHex;

}  // namespace

std::string DecodeEscapes(std::string_view text) {
  // Text without "_x" is returned as it is, with no scan.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape is seven characters: '_', 'x', four hex digits, '_'. When ParseHex rejects the
    // four digits, the underscore is copied as text and scanning goes on at the next character.
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      if (const std::optional<std::uint32_t> cp = ParseHex(text.substr(i + 2, 4))) {
        AppendUtf8(out, *cp);
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string StringItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
    std::string_view name = LocalName(child.name());
    if (name == "t") {
      text += child.text().get();
    } else if (name == "r") {
      text += ChildByLocalName(child, "t").text().get();
    }
  }
  return DecodeEscapes(text);
}

std::vector<std::string> ReadSharedStrings(const pugi::xml_node& sst) {
  std::vector<std::string> strings;
  for (pugi::xml_node si = sst.first_child(); si; si = si.next_sibling())
    if (LocalName(si.name()) == "si") strings.push_back(StringItemText(si));
  return strings;
}

}  // namespace tabulo::spreadsheet::xlsx
