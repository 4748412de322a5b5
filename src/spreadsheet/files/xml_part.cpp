/*
 * Parses XML parts of a zipped workbook package into pugixml documents. ParseXmlPart and
 * ParseXmlPartIfPresent differ only in how they fetch the bytes: read throws on a missing member,
 * readIfPresent reports it as absent. Both pass the bytes to Parse, which rejects malformed XML, a
 * missing root element and nesting past kMaxXmlDepth with a FileError naming the archive and the
 * part. The local-name helpers compare names after the first colon, so any namespace prefix
 * matches.
 */
#include "spreadsheet/files/xml_part.h"

#include <cstring>
#include <string>

#include "spreadsheet/model/workbook.h"

namespace tabulo::spreadsheet {

namespace {

// Deeper than any workbook part nests (a cell's rich text is a handful of levels),
// far short of what would wear out a reader that walks the tree.
constexpr int kMaxXmlDepth = 1000;

// Whether an element of `document` lies deeper than kMaxXmlDepth levels; pugixml's
// walk is iterative, and stops at the first such element.
bool TooDeep(pugi::xml_document& document) {
  // Returning false stops the traversal. Only elements are checked, so text and other nodes never
  // stop it.
  struct DepthCheck : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node& node) override {
      return node.type() != pugi::node_element || depth() < kMaxXmlDepth;
    }
  } check;
  // traverse returns false exactly when for_each stopped it, so the negation means "too deep".
  return !document.traverse(check);
}

pugi::xml_document Parse(const ZipArchive& archive, const std::string& name,
                         const std::string& bytes) {
  pugi::xml_document document;
  // parse_ws_pcdata keeps text nodes made only of whitespace, such as a cell text of spaces, which
  // default parsing drops.
  pugi::xml_parse_result result =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata);
  if (!result)
    throw FileError("Cannot read workbook '" + archive.path().string() + "': its part \"" + name +
                    "\" is not well-formed XML (" + result.description() + " at byte " +
                    std::to_string(result.offset) + ").");
  // Callers can then rely on document_element() being a real element.
  if (!document.document_element())
    throw FileError("Cannot read workbook '" + archive.path().string() + "': its part \"" + name +
                    "\" is empty.");
  if (TooDeep(document))
    throw FileError("Cannot read workbook '" + archive.path().string() + "': its part \"" + name +
                    "\" nests elements more than " + std::to_string(kMaxXmlDepth) +
                    " levels deep, which no workbook does (the file is damaged).");
  return document;
}

}  // namespace

pugi::xml_document ParseXmlPart(const ZipArchive& archive, const std::string& name) {
  return Parse(archive, name, archive.read(name));
}

std::optional<pugi::xml_document> ParseXmlPartIfPresent(const ZipArchive& archive,
                                                        const std::string& name) {
  auto bytes = archive.readIfPresent(name);
  if (!bytes) return std::nullopt;
  return Parse(archive, name, *bytes);
}

// Splits at the first colon only, so "a:b:c" gives "b:c". The view points into the given string
// and lives only as long as that string does.
std::string_view LocalName(const char* qualifiedName) {
  const char* colon = std::strchr(qualifiedName, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

// Skips text, comments and other non-element children. The first match in document order wins.
pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && LocalName(child.name()) == name) return child;
  return {};
}

// Compares local names only, so "r:id" and "id" both match "id", and whichever comes first in
// attribute order is returned.
pugi::xml_attribute AttributeByLocalName(pugi::xml_node node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (LocalName(a.name()) == name) return a;
  return {};
}

}  // namespace tabulo::spreadsheet
