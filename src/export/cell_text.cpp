/*
 * Puts one cell's shown text into the table block as an MText. The rectangle comes from the
 * caller's position and the merge area's size. Wrapping, font size and alignment come from the
 * merge area's first cell, while the text, font name and colour come from the cell itself. The
 * object is created at the rectangle's bottom-left, sized and coloured, then moved by AnchorText.
 */
#include "export/cell_text.h"

#include <array>
#include <exception>
#include <vector>

#include "color/color_mapping.h"
#include "export/fixed_point.h"
#include "export/text_anchor.h"
#include "platform/ui.h"

namespace tabulo::exporting {

using automation::Dispatch;
using automation::Variant;

// Blank means every byte is 32 or below, so empty text and runs of spaces or control characters
// count as blank; bytes of 128 and up count as text.
bool IsBlankText(std::string_view text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) > 32) return false;
  return true;
}

// Newlines become \P after the font prefix is added: a, newline, b with font Arial gives
// \fArial;a\Pb.
std::string ContentString(std::string_view shownText, std::optional<std::string_view> fontName) {
  std::string built;
  if (fontName) {
    built = "\\f";
    built += *fontName;
    built += ';';
  }
  built += shownText;
  std::string contents;
  contents.reserve(built.size());
  for (char ch : built) {
    if (ch == '\n')
      contents += "\\P";
    else
      contents += ch;
  }
  return contents;
}

namespace {

// The colour index of the cell's font; a read that fails counts as index 1.
std::int32_t FontColorIndex(const Dispatch& cell) {
  try {
    return cell.get("Font").get("colorindex").toInt32();
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

void AddCellText(const Dispatch& sheet, const Dispatch& tableBlock, std::int32_t r, std::int32_t c,
                 double cellLeft, double rowTop, const Dispatch& mergeArea, bool colorByLayer,
                 bool fontByLayer) {
  Dispatch cell = sheet.get("cells").call("item", r, c);
  if (IsBlankText(cell.get("text").toString())) return;

  TextRect rect;
  rect.left = cellLeft;
  rect.top = rowTop;
  rect.right = rect.left + mergeArea.get("Width").toDouble();
  rect.bottom = rect.top - mergeArea.get("height").toDouble();

  Dispatch formatCell = mergeArea.get("cells").call("item", 1, 1);
  // Width stays 0 unless the format cell wraps; then it is the merge area's width less an inset
  // proportional to the font size.
  Variant width(0.0);
  if (formatCell.get("WrapText").toBool()) {
    Currency inset =
        FixedMul(Fixed(kWrapPaddingPerPoint), formatCell.get("font").get("size").toDouble());
    width = ToDouble(FixedSub(mergeArea.get("width").toDouble(), inset));
  }

  std::string shownText = cell.get("text").toString();
  std::optional<std::string> fontName;
  if (!fontByLayer) fontName = cell.get("font").get("name").toString();
  Variant contents(ContentString(shownText, fontName));

  Variant insertion(automation::MakePoint(rect.left, rect.bottom));
  std::array<Variant, 3> args{Variant::RefTo(insertion), Variant::RefTo(width),
                              Variant::RefTo(contents)};
  Dispatch text = tableBlock.invoke("addmtext", args);
  // The height is set here and read back below, so the margins scale with the value the object
  // actually holds.
  text.put("AttachmentPoint", kDefaultAttachmentPoint);
  text.put("height",
           FixedMul(Fixed(kHeightPerPoint), formatCell.get("font").get("size").toDouble()));

  if (!colorByLayer) {
    Variant aci(color::AciForExcelColor(FontColorIndex(cell)));
    text.put("color", Variant::RefTo(aci));
  }

  std::int32_t horizontal = formatCell.get("horizontalalignment").toInt32();
  std::int32_t vertical = formatCell.get("verticalalignment").toInt32();
  HorizontalClass horizontalClass =
      ClassifyHorizontal(horizontal, shownText, platform::CurrentUi().DecimalSeparator());
  double height = text.get("height").toDouble();
  Currency mx = FixedMul(Fixed(kHorizontalMargin), height);
  Currency my = FixedMul(Fixed(kVerticalMargin), height);
  TextAnchor anchor = AnchorText(vertical, horizontalClass, rect, mx, my);
  // When AnchorText gives no attachment point, the default set earlier stays.
  if (anchor.attachmentPoint) text.put("AttachmentPoint", *anchor.attachmentPoint);
  Variant point(automation::MakePoint(anchor.insertion.x, anchor.insertion.y, anchor.insertion.z));
  text.put("insertionpoint", Variant::RefTo(point));
}

}  // namespace tabulo::exporting
