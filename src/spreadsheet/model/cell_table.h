#pragma once
// The listed cells of a worksheet, laid out for the walks the object model and the
// writers make: row by row, each row's cells side by side in column order. A cell
// is found by its row's slot and, in a row without gaps, straight by its column;
// iteration runs in row-major order. Entries read like a map's: `first` the cell's
// place, `second` the cell.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tabulo::spreadsheet {

// Error values a cell can hold (#DIV/0! ...), as their displayed text.
struct ErrorValue {
  std::string text;
  friend bool operator==(const ErrorValue&, const ErrorValue&) = default;
};

// Empty, a number (dates are serial numbers), a string, a Boolean or an error.
using CellValue = std::variant<std::monostate, double, std::string, bool, ErrorValue>;

struct Cell {
  CellValue value;
  std::uint32_t format = 0;  // index into Workbook::formats
  bool hasFormula = false;   // the value is a formula's cached result
};

struct CellRef {
  std::int32_t row = 1;
  std::int32_t column = 1;
  friend auto operator<=>(const CellRef&, const CellRef&) = default;
};

struct CellEntry {
  CellRef first;  // not to be changed through an iterator: the table keeps it in order
  Cell second;
};

class CellTable {
  using Row = std::vector<CellEntry>;  // sorted by column
  // Rows come in pages of kPageRows, made when a row of theirs gets a cell, so a
  // cell far down the sheet costs one page, not a slot for every row above it.
  static constexpr std::int32_t kPageRows = 64;
  using Page = std::vector<Row>;  // empty, or kPageRows rows

  template <bool Const>
  class Iter {
    using Table = std::conditional_t<Const, const CellTable, CellTable>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CellEntry;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const CellEntry&, CellEntry&>;
    using pointer = std::conditional_t<Const, const CellEntry*, CellEntry*>;

    Iter() = default;
    Iter(Table* table, std::size_t row, std::size_t index)
        : table_(table), row_(row), index_(index) {}
    // A mutable iterator converts to a const one.
    template <bool C = Const, class = std::enable_if_t<C>>
    Iter(const Iter<false>& other) : table_(other.table_), row_(other.row_), index_(other.index_) {}

    reference operator*() const { return table_->RowAt(row_)[index_]; }
    pointer operator->() const { return &**this; }
    Iter& operator++() {
      if (++index_ == table_->RowAt(row_).size()) {
        row_ = table_->NextListedRow(row_ + 1);
        index_ = 0;
      }
      return *this;
    }
    Iter operator++(int) {
      Iter was = *this;
      ++*this;
      return was;
    }
    friend bool operator==(const Iter& a, const Iter& b) {
      return a.row_ == b.row_ && a.index_ == b.index_;
    }

   private:
    friend class CellTable;
    friend class Iter<true>;
    Table* table_ = nullptr;
    std::size_t row_ = 0;  // row slot: the row number - 1; the slot count at the end
    std::size_t index_ = 0;
  };

 public:
  using value_type = CellEntry;
  using iterator = Iter<false>;
  using const_iterator = Iter<true>;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear();

  iterator begin() { return {this, NextListedRow(0), 0}; }
  iterator end() { return {this, RowSlots(), 0}; }
  const_iterator begin() const { return {this, NextListedRow(0), 0}; }
  const_iterator end() const { return {this, RowSlots(), 0}; }

  // The cell at `at`, or end().
  iterator find(CellRef at);
  const_iterator find(CellRef at) const;
  // The cell at `at`, or nullptr: the quickest look-up.
  const Cell* get(CellRef at) const {
    // A row before the first wraps round to a slot past every page.
    const std::size_t slot = static_cast<std::size_t>(at.row) - 1;
    const std::size_t page = slot / kPageRows;
    if (page >= pages_.size() || pages_[page].empty()) return nullptr;
    const Row& row = pages_[page][slot % kPageRows];
    if (row.empty()) return nullptr;
    const std::size_t guess =
        static_cast<std::size_t>(at.column) - static_cast<std::size_t>(row.front().first.column);
    if (guess < row.size() && row[guess].first.column == at.column) return &row[guess].second;
    return Search(row, at.column);
  }
  Cell* get(CellRef at) { return const_cast<Cell*>(std::as_const(*this).get(at)); }
  std::size_t count(CellRef at) const { return get(at) ? 1 : 0; }
  // The cell at `at`; throws std::out_of_range when it is not listed.
  Cell& at(CellRef at);
  const Cell& at(CellRef at) const;
  // The cell at `at`, listed empty first when it is not.
  Cell& operator[](CellRef at);
  // Lists `cell` at `at` unless a cell is listed there already; returns where it
  // is and whether it was added.
  std::pair<iterator, bool> emplace(CellRef at, Cell cell);
  // The first cell at or after `at` in row-major order.
  iterator lower_bound(CellRef at);
  const_iterator lower_bound(CellRef at) const;

 private:
  std::size_t RowSlots() const { return pages_.size() * kPageRows; }
  const Row& RowAt(std::size_t slot) const { return pages_[slot / kPageRows][slot % kPageRows]; }
  Row& RowAt(std::size_t slot) { return pages_[slot / kPageRows][slot % kPageRows]; }
  // The row of `row` (from 1), or nullptr when its page was never made.
  const Row* FindRow(std::int32_t row) const;
  Row& MakeRow(std::int32_t row);
  // The slot of the first row at or after `slot` with a cell; RowSlots() if none.
  std::size_t NextListedRow(std::size_t slot) const;
  // Index of the first cell of `row` at column `column` or right of it.
  static std::size_t ColumnIndex(const Row& row, std::int32_t column);
  std::pair<std::size_t, std::size_t> LowerBound(CellRef at) const;
  // The cell of `row` at `column`, found by halving; nullptr when there is none.
  static const Cell* Search(const Row& row, std::int32_t column);

  std::vector<Page> pages_;
  std::size_t size_ = 0;
};

}  // namespace tabulo::spreadsheet
