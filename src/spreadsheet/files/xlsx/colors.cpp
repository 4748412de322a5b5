/*
 * Resolves spreadsheetml colours to palette indexes. The theme's colour scheme is read into a
 * 12-slot table over defaults, hex ARGB text is parsed with the alpha dropped, and tints are
 * applied in HSL. ColorResolver::colorIndex turns an indexed, theme or rgb attribute into a colour
 * index: untinted indexed values map straight across, and everything else goes to the nearest
 * palette entry. Missing, automatic or unreadable colours give the automatic index.
 */
#include "spreadsheet/files/xlsx/colors.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text.h"
#include "spreadsheet/files/xml_part.h"
#include "spreadsheet/model/workbook.h"

namespace tabulo::spreadsheet::xlsx {

// In theme numbering: lt1, dk1, lt2, dk2, accent1 to accent6, hlink, folHlink.
const ThemeColors kDefaultThemeColors = {
    0xFFFFFF, 0x000000, 0xEEECE1, 0x1F497D, 0x4F81BD, 0xC0504D,
    0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646, 0x0000FF, 0x800080,
};

namespace {

// BIFF colour indexes 0..7: black, white, red, green, blue, yellow, magenta, cyan.
constexpr std::array<std::uint32_t, 8> kEgaColors = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
};

}  // namespace

std::optional<std::uint32_t> ParseArgb(std::string_view text) {
  // Six or eight hex digits; the mask drops any alpha, so "FF336699" gives 0x336699.
  if (text.size() != 8 && text.size() != 6) return std::nullopt;
  const std::optional<std::uint32_t> value = base::ParseHex(text);
  if (!value) return std::nullopt;
  return *value & 0xFFFFFF;
}

ThemeColors ReadThemeColors(const pugi::xml_node& themeRoot) {
  ThemeColors colors = kDefaultThemeColors;
  pugi::xml_node scheme =
      ChildByLocalName(ChildByLocalName(themeRoot, "themeElements"), "clrScheme");
  // Scheme order in the part, and the slot each takes in the `theme` numbering.
  static constexpr std::pair<std::string_view, int> kSlots[] = {
      {"dk1", 1},     {"lt1", 0},     {"dk2", 3},     {"lt2", 2},
      {"accent1", 4}, {"accent2", 5}, {"accent3", 6}, {"accent4", 7},
      {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11},
  };
  // A scheme entry that is absent or unparsable keeps its default.
  for (auto [name, slot] : kSlots) {
    pugi::xml_node entry = ChildByLocalName(scheme, name);
    if (!entry) continue;
    // srgbClr gives its value directly; sysClr gives lastClr, the system colour's stored RGB
    // value.
    if (pugi::xml_node srgb = ChildByLocalName(entry, "srgbClr")) {
      if (auto rgb = ParseArgb(srgb.attribute("val").value())) colors[slot] = *rgb;
    } else if (pugi::xml_node sys = ChildByLocalName(entry, "sysClr")) {
      if (auto rgb = ParseArgb(sys.attribute("lastClr").value())) colors[slot] = *rgb;
    }
  }
  return colors;
}

std::uint32_t ApplyTint(std::uint32_t rgb, double tint) {
  // A zero tint returns the colour unchanged.
  if (tint == 0.0) return rgb;
  double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0,
         b = (rgb & 0xFF) / 255.0;
  const double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
  // RGB to HSL, with the hue scaled to 0..1.
  double h = 0, s = 0, l = (maxC + minC) / 2;
  const double delta = maxC - minC;
  if (delta > 0) {
    s = l < 0.5 ? delta / (maxC + minC) : delta / (2 - maxC - minC);
    if (maxC == r)
      h = (g - b) / delta + (g < b ? 6 : 0);
    else if (maxC == g)
      h = (b - r) / delta + 2;
    else
      h = (r - g) / delta + 4;
    h /= 6;
  }
  // A negative tint darkens and a positive one moves lightness toward 1. With l 0.5, tint 0.4
  // gives 0.7 and tint -0.25 gives 0.375.
  l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
  l = std::clamp(l, 0.0, 1.0);
  auto hueToRgb = [](double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  // A grey (no saturation) stays grey at the new lightness.
  if (s == 0) {
    r = g = b = l;
  } else {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    r = hueToRgb(p, q, h + 1.0 / 3);
    g = hueToRgb(p, q, h);
    b = hueToRgb(p, q, h - 1.0 / 3);
  }
  // Each channel rounds to the nearest byte.
  auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return byte(r) << 16 | byte(g) << 8 | byte(b);
}

std::int32_t ColorResolver::colorIndex(const pugi::xml_node& color) const {
  // A missing node and auto="1" both mean automatic.
  if (!color) return xl::kColorIndexAutomatic;
  if (color.attribute("auto").as_bool()) return xl::kColorIndexAutomatic;
  const double tint = color.attribute("tint").as_double(0.0);
  std::optional<std::uint32_t> rgb;
  if (pugi::xml_attribute indexed = color.attribute("indexed")) {
    const int n = indexed.as_int(-1);
    // Indexed 8..63 without tint maps straight across: indexed 10 gives index 3.
    if (n >= 8 && n <= 63 && tint == 0.0) return n - 7;
    // A tinted indexed colour takes its RGB from the palette and is tinted. Indexes 0..7 use fixed
    // colours rather than the palette.
    if (n >= 8 && n <= 63)
      rgb = palette_[static_cast<std::size_t>(n - 8)];
    else if (n >= 0 && n < 8)
      rgb = kEgaColors[static_cast<std::size_t>(n)];
    else
      return xl::kColorIndexAutomatic;
  } else if (pugi::xml_attribute theme = color.attribute("theme")) {
    const int n = theme.as_int(-1);
    // A theme number outside the table gives automatic.
    if (n < 0 || n >= static_cast<int>(theme_.size())) return xl::kColorIndexAutomatic;
    rgb = theme_[static_cast<std::size_t>(n)];
  } else if (pugi::xml_attribute argb = color.attribute("rgb")) {
    rgb = ParseArgb(argb.value());
  }
  // Reached without a value for an unparsable rgb or a node with none of the three attributes.
  if (!rgb) return xl::kColorIndexAutomatic;
  // The tinted colour maps to its nearest palette entry.
  return NearestPaletteIndex(palette_, ApplyTint(*rgb, tint));
}

}  // namespace tabulo::spreadsheet::xlsx
