/*
 * Collects the styles of an OpenDocument spreadsheet and turns cell styles into the model's cell
 * formats. add is called once per style container and fills in font faces, number codes, default
 * cell properties, cell styles, and column and row sizes. cellFormat then flattens the default
 * style and a style's parent chain into one attribute map and reads fonts, borders, alignment,
 * fill and number format from it. Colours are matched against the palette held by reference, so
 * that array must outlive the Styles object. Names are looked up only when formats are asked for,
 * so every container should be added first.
 */
#include "spreadsheet/files/ods/styles.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "spreadsheet/files/ods/lengths.h"
#include "spreadsheet/files/ods/number_styles.h"

namespace tabulo::spreadsheet::ods {

namespace {

constexpr const char* kBorderSides[] = {"fo:border-left", "fo:border-top", "fo:border-bottom",
                                        "fo:border-right"};

std::optional<std::uint32_t> ParseHexColor(std::string_view text) {
  // Only the form #rrggbb is a colour; its six digits go to base::ParseHex.
  if (text.size() != 7 || text.front() != '#') return std::nullopt;
  return base::ParseHex(text.substr(1));
}

// Copies the attributes of the property elements of a style into `properties`;
// a shorthand border replaces the sides its parents set one by one.
void CollectProperties(const pugi::xml_node& style,
                       std::map<std::string, std::string>& properties) {
  for (pugi::xml_node element : style.children()) {
    const std::string_view name = element.name();
    if (name != "style:table-cell-properties" && name != "style:paragraph-properties" &&
        name != "style:text-properties")
      continue;
    // Sides already in the map, from the default style or an earlier property element, are erased
    // so the shorthand covers all four. Sides named in this same element are copied after the
    // erase and still win.
    if (element.attribute("fo:border"))
      for (const char* side : kBorderSides) properties.erase(side);
    for (pugi::xml_attribute a : element.attributes()) properties[a.name()] = a.value();
  }
  // The data style is an attribute of the style element itself, not of its property elements.
  if (pugi::xml_attribute data = style.attribute("style:data-style-name"))
    properties["style:data-style-name"] = data.value();
}

std::string Get(const std::map<std::string, std::string>& p, const std::string& key) {
  auto it = p.find(key);
  // A missing key reads as the empty string, so callers need no separate presence test.
  return it == p.end() ? std::string() : it->second;
}

std::string Unquoted(std::string family) {
  // 'Liberation Sans' loses its single quotes. Quotes that do not match at both ends are kept.
  if (family.size() >= 2 && (family.front() == '\'' || family.front() == '"') &&
      family.back() == family.front())
    family = family.substr(1, family.size() - 2);
  return family;
}

}  // namespace

Border ParseBorder(std::string_view text, const std::array<std::uint32_t, 56>& palette) {
  Border border;
  std::istringstream words{std::string(text)};
  std::optional<double> width;
  std::string style;
  std::optional<std::uint32_t> color;
  // Each word is tried as a length, then a #rrggbb colour, then a width keyword. Any other word is
  // taken as the style, so the last such word wins.
  for (std::string word; words >> word;) {
    if (auto length = LengthInPoints(word)) {
      width = length;
    } else if (auto rgb = ParseHexColor(word)) {
      color = rgb;
    } else if (word == "thin") {
      width = 0.75;
    } else if (word == "medium") {
      width = 1.75;
    } else if (word == "thick") {
      width = 2.5;
    } else {
      style = word;
    }
  }
  // No style, none, hidden, or a zero or negative width gives the default Border. A missing width
  // counts as 0.75 pt.
  if (style.empty() || style == "none" || style == "hidden" || (width && *width <= 0))
    return border;
  const double w = width.value_or(0.75);
  // Widths as LibreOffice draws the spreadsheet's weights: 0.05 pt hairline,
  // 0.75 pt thin, 1.75 pt medium, 2.5 pt thick.
  const std::int32_t weight = w < 0.4    ? xl::kHairline
                              : w < 1.25 ? xl::kThin
                              : w < 2.1  ? xl::kMedium
                                         : xl::kThick;
  const bool heavy = weight == xl::kMedium || weight == xl::kThick;
  // "0.74pt solid #000000" has w 0.74, below 1.25, so it gives a thin continuous line in the
  // palette entry nearest black.
  if (style == "solid") {
    border.lineStyle = xl::kContinuous;
    border.weight = weight;
  } else if (style.rfind("double", 0) == 0) {
    border.lineStyle = xl::kDouble;
    border.weight = xl::kThick;
  } else if (style == "dashed" || style == "fine-dashed" || style == "long-dash") {
    border.lineStyle = xl::kDash;
    border.weight = heavy ? xl::kMedium : xl::kThin;
  } else if (style == "dotted") {
    border.lineStyle = xl::kDot;
    border.weight = xl::kThin;
  } else if (style == "dash-dot") {
    border.lineStyle = xl::kDashDot;
    border.weight = heavy ? xl::kMedium : xl::kThin;
  } else if (style == "dash-dot-dot") {
    border.lineStyle = xl::kDashDotDot;
    border.weight = heavy ? xl::kMedium : xl::kThin;
  } else {
    // Groove, ridge, inset, outset and the like draw as continuous lines.
    border.lineStyle = xl::kContinuous;
    border.weight = weight;
  }
  border.colorIndex = color ? NearestPaletteIndex(palette, *color) : xl::kColorIndexAutomatic;
  return border;
}

void Styles::add(const pugi::xml_node& container) {
  ReadNumberStyles(container, numberCodes_);
  for (pugi::xml_node node : container.children()) {
    const std::string_view name = node.name();
    if (name == "style:font-face") {
      fontFamilies_[node.attribute("style:name").value()] =
          Unquoted(node.attribute("svg:font-family").value());
      continue;
    }
    // Only font faces, the table-cell default style, and table-cell, table-column and table-row
    // styles are read.
    const std::string_view family = node.attribute("style:family").value();
    if (name == "style:default-style" && family == "table-cell") {
      CollectProperties(node, defaultCell_);
    } else if (name == "style:style" && family == "table-cell") {
      // A cell style name met twice keeps one entry: the later parent replaces the earlier, and
      // its properties are merged over.
      Style& style = cellStyles_[node.attribute("style:name").value()];
      style.parent = node.attribute("style:parent-style-name").value();
      CollectProperties(node, style.properties);
    } else if (name == "style:style" && family == "table-column") {
      // A width or height that is not a readable length leaves no entry, so columnWidth or
      // rowHeight gives nothing for that style.
      if (auto width = LengthInPoints(
              node.child("style:table-column-properties").attribute("style:column-width").value()))
        columnWidths_[node.attribute("style:name").value()] = *width;
    } else if (name == "style:style" && family == "table-row") {
      if (auto height = LengthInPoints(
              node.child("style:table-row-properties").attribute("style:row-height").value()))
        rowHeights_[node.attribute("style:name").value()] = *height;
    }
  }
}

void Styles::resolve(const std::string& name, Properties& into, int depth) const {
  auto it = cellStyles_.find(name);
  if (it == cellStyles_.end() || depth > 32) return;  // unknown name, or a loop of parents
  // Parents are applied first so the style's own properties override theirs. An empty or unknown
  // parent name ends the chain.
  resolve(it->second.parent, into, depth + 1);
  // If a parent sets fo:border-left and the child sets fo:border, the inherited left side is
  // erased, so the child's shorthand governs all four sides.
  if (it->second.properties.count("fo:border"))
    for (const char* side : kBorderSides) into.erase(side);
  for (const auto& [key, value] : it->second.properties) into[key] = value;
}

CellFormat Styles::cellFormat(const std::string& styleName) const {
  // The default style's properties form the base. When no style named Default exists, they alone
  // apply to unstyled cells.
  Properties p = defaultCell_;
  // Cells without a style of their own show the "Default" common style.
  resolve(styleName.empty() || !cellStyles_.count(styleName) ? "Default" : styleName, p, 0);

  CellFormat f;
  std::string fontName = Get(p, "style:font-name");
  // style:font-name names a font face, whose family is used when known. fo:font-family is used
  // only when no face name is set; otherwise the face name itself is kept.
  auto face = fontFamilies_.find(fontName);
  if (face != fontFamilies_.end() && !face->second.empty())
    fontName = face->second;
  else if (fontName.empty())
    fontName = Unquoted(Get(p, "fo:font-family"));
  if (!fontName.empty()) f.font.name = fontName;
  if (auto size = LengthInPoints(Get(p, "fo:font-size"))) f.font.size = *size;
  const auto color = ParseHexColor(Get(p, "fo:color"));
  f.font.colorIndex = color && Get(p, "style:use-window-font-color") != "true"
                          ? NearestPaletteIndex(palette_, *color)
                          : xl::kColorIndexAutomatic;
  // A numeric weight of 600 or more is bold. atoi gives 0 for words such as normal.
  f.font.bold =
      Get(p, "fo:font-weight") == "bold" || std::atoi(Get(p, "fo:font-weight").c_str()) >= 600;
  f.font.italic = Get(p, "fo:font-style") == "italic" || Get(p, "fo:font-style") == "oblique";
  const std::string underline = Get(p, "style:text-underline-style");
  f.font.underline = !underline.empty() && underline != "none";
  const std::string strike = Get(p, "style:text-line-through-style");
  f.font.strikethrough = !strike.empty() && strike != "none";

  const std::string all = Get(p, "fo:border");
  const std::pair<std::int32_t, const char*> sides[] = {
      {xl::kEdgeLeft, "fo:border-left"},
      {xl::kEdgeTop, "fo:border-top"},
      {xl::kEdgeBottom, "fo:border-bottom"},
      {xl::kEdgeRight, "fo:border-right"},
  };
  for (auto [index, key] : sides) {
    // A side of its own beats the fo:border shorthand, even when that side reads as no border.
    const std::string side = p.count(key) ? Get(p, key) : all;
    f.borders[BorderSlot(index)] = ParseBorder(side, palette_);
  }
  f.borders[BorderSlot(xl::kDiagonalDown)] = ParseBorder(Get(p, "style:diagonal-tl-br"), palette_);
  f.borders[BorderSlot(xl::kDiagonalUp)] = ParseBorder(Get(p, "style:diagonal-bl-tr"), palette_);

  // When the source is value-type, fo:text-align is ignored; values other than these four keep
  // CellFormat's default.
  if (Get(p, "style:text-align-source") != "value-type") {
    const std::string align = Get(p, "fo:text-align");
    if (align == "start" || align == "left")
      f.horizontalAlignment = xl::kHAlignLeft;
    else if (align == "end" || align == "right")
      f.horizontalAlignment = xl::kHAlignRight;
    else if (align == "center")
      f.horizontalAlignment = xl::kHAlignCenter;
    else if (align == "justify")
      f.horizontalAlignment = xl::kHAlignJustify;
  }
  const std::string vertical = Get(p, "style:vertical-align");
  if (vertical == "top")
    f.verticalAlignment = xl::kVAlignTop;
  else if (vertical == "middle")
    f.verticalAlignment = xl::kVAlignCenter;
  f.wrapText = Get(p, "fo:wrap-option") == "wrap";
  // Only a #rrggbb background sets a fill; transparent or absent leaves the default.
  if (auto fill = ParseHexColor(Get(p, "fo:background-color")))
    f.fillColorIndex = NearestPaletteIndex(palette_, *fill);

  const std::string data = Get(p, "style:data-style-name");
  auto code = numberCodes_.find(data);
  if (code != numberCodes_.end()) f.numberFormat = code->second;
  return f;
}

std::optional<double> Styles::columnWidth(const std::string& styleName) const {
  auto it = columnWidths_.find(styleName);
  return it == columnWidths_.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<double> Styles::rowHeight(const std::string& styleName) const {
  auto it = rowHeights_.find(styleName);
  return it == rowHeights_.end() ? std::nullopt : std::optional<double>(it->second);
}

}  // namespace tabulo::spreadsheet::ods
