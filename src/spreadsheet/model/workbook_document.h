#pragma once
// A workbook as the stand-in application holds it: the data model together with
// what the object model keeps beside it (the window name, a format index, cached
// used ranges). Automation objects share it, so a range stays valid as long as
// anyone holds it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "spreadsheet/model/workbook.h"

namespace tabulo::spreadsheet {

// Names a format change that depends on nothing but the format it is applied to
// (set property `property` to `value`), so that its result can be remembered.
// Property 0 names nothing: such changes are always worked out.
struct FormatChangeKey {
  std::uint32_t property = 0;
  std::uint64_t value = 0;
  bool named() const { return property != 0; }
};

class WorkbookDocument {
 public:
  WorkbookDocument(Workbook model, std::string name)
      : model(std::move(model)), name(std::move(name)) {}

  Workbook model;
  std::string name;  // "Book1", "Report1": as the application names the window

  // Index in model.formats of a format equal to `format`, appended when new.
  std::uint32_t internFormat(const CellFormat& format);

  // The index format `from` became under the named change `key`, if known. Only
  // valid while model.formats is changed by internFormat alone; any other change
  // to its size forgets every result.
  std::optional<std::uint32_t> changedFormat(std::uint32_t from, const FormatChangeKey& key);
  // Remembers that `from` becomes `to` under `key`; call right after internFormat.
  void rememberChange(std::uint32_t from, const FormatChangeKey& key, std::uint32_t to);

  // Marks the model as changed, so cached answers are worked out again. Every
  // change through the object model calls it; code that edits `model` directly
  // calls it too (Application::activeWorkbook does).
  void touch() { ++revision_; }

  // The used range of sheet `index`, worked out again only after a change.
  RangeRef usedRange(std::size_t index);

 private:
  struct CachedRange {
    std::uint64_t revision = ~std::uint64_t{0};
    std::size_t cells = 0, formats = 0, merged = 0;
    RangeRef range;
  };
  std::uint64_t revision_ = 0;
  std::unordered_multimap<std::size_t, std::uint32_t> formatsByHash_;
  std::size_t formatsIndexed_ = 0;
  std::vector<CachedRange> usedRanges_;

  struct ChangeKey {
    std::uint32_t from = 0, property = 0;
    std::uint64_t value = 0;
    friend bool operator==(const ChangeKey&, const ChangeKey&) = default;
  };
  struct ChangeKeyHash {
    std::size_t operator()(const ChangeKey& k) const {
      return std::hash<std::uint64_t>{}(k.value * 0x9E3779B97F4A7C15ull ^
                                        (std::uint64_t{k.from} << 32 | k.property));
    }
  };
  std::unordered_map<ChangeKey, std::uint32_t, ChangeKeyHash> changes_;
  std::size_t changesFormats_ = 0;  // model.formats.size() the remembered results hold for
};

using DocumentPtr = std::shared_ptr<WorkbookDocument>;

// One worksheet of a document, by its position in the workbook.
struct SheetRef {
  DocumentPtr document;
  std::size_t index = 0;

  Workbook& workbook() const { return document->model; }
  Worksheet& sheet() const { return document->model.sheets.at(index); }
};

}  // namespace tabulo::spreadsheet
