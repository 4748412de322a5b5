/*
 * Keeps side tables beside a document's model: a hash index that deduplicates interned formats, a
 * memo of format changes, and a per-sheet used-range cache. The memo holds only while internFormat
 * alone grows the format list. The range cache is checked against the touch() revision and against
 * sizes, and rememberChange records the list size internFormat left.
 */
#include "spreadsheet/model/workbook_document.h"

#include <functional>

#include "spreadsheet/model/used_range.h"

namespace tabulo::spreadsheet {

std::uint32_t WorkbookDocument::internFormat(const CellFormat& format) {
  // Formats added to the model by others since the last call join the index.
  if (formatsIndexed_ > model.formats.size()) {
    // A list shorter than what was indexed means formats were removed, so the index is rebuilt
    // from entry 0.
    formatsByHash_.clear();
    formatsIndexed_ = 0;
  }
  for (; formatsIndexed_ < model.formats.size(); ++formatsIndexed_)
    formatsByHash_.emplace(HashFormat(model.formats[formatsIndexed_]),
                           static_cast<std::uint32_t>(formatsIndexed_));

  const std::size_t hash = HashFormat(format);
  auto [first, last] = formatsByHash_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second < model.formats.size() && model.formats[it->second] == format) return it->second;
  const auto index = static_cast<std::uint32_t>(model.formats.size());
  model.formats.push_back(format);
  formatsByHash_.emplace(hash, index);
  formatsIndexed_ = model.formats.size();
  return index;
}

std::optional<std::uint32_t> WorkbookDocument::changedFormat(std::uint32_t from,
                                                             const FormatChangeKey& key) {
  // A size change that rememberChange did not record drops every remembered result; the current
  // size becomes the new baseline.
  if (changesFormats_ != model.formats.size()) {
    changes_.clear();
    changesFormats_ = model.formats.size();
    return std::nullopt;
  }
  auto it = changes_.find({from, key.property, key.value});
  if (it == changes_.end()) return std::nullopt;
  return it->second;
}

void WorkbookDocument::rememberChange(std::uint32_t from, const FormatChangeKey& key,
                                      std::uint32_t to) {
  // internFormat may have appended `to`: that leaves earlier results as they were.
  changesFormats_ = model.formats.size();
  changes_.emplace(ChangeKey{from, key.property, key.value}, to);
}

RangeRef WorkbookDocument::usedRange(std::size_t index) {
  const Worksheet& sheet = model.sheets.at(index);
  // The cache only grows with the sheet list; at() above already throws for an index past the end.
  if (usedRanges_.size() < model.sheets.size()) usedRanges_.resize(model.sheets.size());
  CachedRange& cached = usedRanges_[index];
  // The sizes guard against edits made to the model without touch().
  if (cached.revision != revision_ || cached.cells != sheet.cells.size() ||
      cached.formats != model.formats.size() || cached.merged != sheet.mergedAreas.size()) {
    // A fresh entry's revision starts at the maximum, so its first call computes; an edit that
    // leaves all three counts unchanged is seen only through touch().
    cached.range = UsedRange(model, sheet);
    cached.revision = revision_;
    cached.cells = sheet.cells.size();
    cached.formats = model.formats.size();
    cached.merged = sheet.mergedAreas.size();
  }
  return cached.range;
}

}  // namespace tabulo::spreadsheet
