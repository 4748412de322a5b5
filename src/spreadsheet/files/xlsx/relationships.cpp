/*
 * Reads an Open Packaging relationships part and turns each target into an archive member name.
 * ReadRelationships derives the .rels name from the source part and keeps only the last segment of
 * each Type URI. It resolves internal targets against the source part's folder through
 * ResolveTarget. FindByType then picks an internal relationship by that short type.
 */
#include "spreadsheet/files/xlsx/relationships.h"

#include <vector>

#include "spreadsheet/files/xml_part.h"

namespace tabulo::spreadsheet::xlsx {

std::string ResolveTarget(const std::string& sourcePart, const std::string& target) {
  std::vector<std::string> segments;
  std::string path;
  // A leading '/' makes the target absolute from the package root, so the source part's folder
  // plays no part.
  if (!target.empty() && target.front() == '/') {
    path = target.substr(1);
  } else {
    const std::size_t slash = sourcePart.rfind('/');
    path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
  }
  std::size_t start = 0;
  // Using <= also visits the text after the last '/'. Empty and "." segments are dropped, and ".."
  // removes the previous segment but never goes above the root. Example: source
  // "xl/worksheets/sheet1.xml" with target "../drawings/d1.xml" gives xl, worksheets, (pop),
  // drawings, d1.xml, which yields "xl/drawings/d1.xml".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(std::move(segment));
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& s : segments) resolved += (resolved.empty() ? "" : "/") + s;
  return resolved;
}

std::map<std::string, Relationship> ReadRelationships(const ZipArchive& archive,
                                                      const std::string& sourcePart) {
  // For "xl/workbook.xml" this is "xl/_rels/workbook.xml.rels"; for the package itself ("") it is
  // "_rels/.rels".
  const std::size_t slash = sourcePart.rfind('/');
  const std::string relsPart =
      slash == std::string::npos
          ? "_rels/" + sourcePart + ".rels"
          : sourcePart.substr(0, slash + 1) + "_rels/" + sourcePart.substr(slash + 1) + ".rels";
  std::map<std::string, Relationship> relationships;
  auto document = ParseXmlPartIfPresent(archive, relsPart);
  if (!document) return relationships;
  for (pugi::xml_node node : document->document_element().children()) {
    if (LocalName(node.name()) != "Relationship") continue;
    Relationship r;
    std::string type = node.attribute("Type").value();
    // When the type has no '/', rfind gives npos and npos + 1 wraps to 0, so the whole type is
    // kept.
    r.type = type.substr(type.rfind('/') + 1);
    r.external = std::string_view(node.attribute("TargetMode").value()) == "External";
    r.target = r.external ? node.attribute("Target").value()
                          : ResolveTarget(sourcePart, node.attribute("Target").value());
    // A repeated Id replaces the earlier entry.
    relationships[node.attribute("Id").value()] = std::move(r);
  }
  return relationships;
}

const Relationship* FindByType(const std::map<std::string, Relationship>& relationships,
                               std::string_view type) {
  // The map iterates in string order of id, so "first" means for example "rId10" before "rId2";
  // external relationships are never returned.
  for (const auto& [id, r] : relationships)
    if (r.type == type && !r.external) return &r;
  return nullptr;
}

}  // namespace tabulo::spreadsheet::xlsx
