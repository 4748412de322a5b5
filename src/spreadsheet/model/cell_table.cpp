/*
 * Stores cells sparsely by row. Row r sits at slot r-1, inside page slot / kPageRows at position
 * slot % kPageRows. A page is either empty or holds all kPageRows rows, so an unused page costs no
 * row objects. Each row is a vector of entries kept sorted by column: ColumnIndex returns the
 * first position at or after a column, and emplace inserts there. Iterators hold (table, slot,
 * index), NextListedRow skips empty pages and rows to find the next listed cell, and size_ counts
 * the entries.
 */
#include "spreadsheet/model/cell_table.h"

#include <algorithm>
#include <stdexcept>

namespace tabulo::spreadsheet {

// Frees every page and resets the count, so later look-ups find nothing.
void CellTable::clear() {
  pages_.clear();
  size_ = 0;
}

// Returns null for rows before 1, for pages past the end and for unallocated pages. A row inside
// an allocated page may still be empty.
const CellTable::Row* CellTable::FindRow(std::int32_t row) const {
  if (row < 1) return nullptr;
  const auto slot = static_cast<std::size_t>(row - 1);
  const std::size_t page = slot / kPageRows;
  if (page >= pages_.size() || pages_[page].empty()) return nullptr;
  return &pages_[page][slot % kPageRows];
}

// Rows before 1 throw instead of wrapping the slot. The first row used in a page allocates that
// whole page, so row kPageRows + 1 makes page 1 and takes its position 0.
CellTable::Row& CellTable::MakeRow(std::int32_t row) {
  if (row < 1) throw std::out_of_range("a cell's row counts from 1");
  const auto slot = static_cast<std::size_t>(row - 1);
  const std::size_t page = slot / kPageRows;
  if (page >= pages_.size()) pages_.resize(page + 1);
  if (pages_[page].empty()) pages_[page].resize(kPageRows);
  return pages_[page][slot % kPageRows];
}

// An empty page jumps straight to the first slot of the next page instead of stepping row by row.
// When no listed row is left, it returns RowSlots(), the end position.
std::size_t CellTable::NextListedRow(std::size_t slot) const {
  const std::size_t slots = RowSlots();
  while (slot < slots) {
    const Page& page = pages_[slot / kPageRows];
    if (page.empty()) {
      slot = (slot / kPageRows + 1) * kPageRows;
      continue;
    }
    if (!page[slot % kPageRows].empty()) return slot;
    ++slot;
  }
  return slots;
}

// When columns run without gaps, the offset from the first column is the index. A row holding
// columns 3, 4 and 5, asked for 5, guesses index 2 and checks it. A miss, or a column before the
// first, falls back to binary search for the first entry at or after the column.
std::size_t CellTable::ColumnIndex(const Row& row, std::int32_t column) {
  if (row.empty()) return 0;
  // Rows are mostly without gaps: the column then tells the index.
  const std::int64_t guess = std::int64_t{column} - row.front().first.column;
  if (guess >= 0 && static_cast<std::size_t>(guess) < row.size() &&
      row[static_cast<std::size_t>(guess)].first.column == column)
    return static_cast<std::size_t>(guess);
  return static_cast<std::size_t>(
      std::lower_bound(row.begin(), row.end(), column,
                       [](const CellEntry& e, std::int32_t c) { return e.first.column < c; }) -
      row.begin());
}

// Null unless the entry at that position has exactly the asked column.
const Cell* CellTable::Search(const Row& row, std::int32_t column) {
  const std::size_t i = ColumnIndex(row, column);
  return i < row.size() && row[i].first.column == column ? &row[i].second : nullptr;
}

// The iterator keeps the 0-based slot, so row 7 is stored as 6.
CellTable::const_iterator CellTable::find(CellRef at) const {
  const Row* row = FindRow(at.row);
  if (!row) return end();
  const std::size_t i = ColumnIndex(*row, at.column);
  if (i < row->size() && (*row)[i].first.column == at.column)
    return {this, static_cast<std::size_t>(at.row - 1), i};
  return end();
}

// Reuses the const search and rebuilds a mutable iterator from its slot and index.
CellTable::iterator CellTable::find(CellRef at) {
  const_iterator it = std::as_const(*this).find(at);
  return {this, it.row_, it.index_};
}

const Cell& CellTable::at(CellRef at) const {
  if (const Cell* cell = get(at)) return *cell;
  throw std::out_of_range("no cell is listed at row " + std::to_string(at.row) + ", column " +
                          std::to_string(at.column));
}

// The const_cast is sound because this overload runs only on a non-const table.
Cell& CellTable::at(CellRef at) {
  return const_cast<Cell&>(std::as_const(*this).at(at));
}

// An existing cell is left as it is, the passed cell is dropped, and the bool is false. A new
// entry is inserted at its sorted place, which shifts later entries in that row and so moves their
// indexes and addresses.
std::pair<CellTable::iterator, bool> CellTable::emplace(CellRef at, Cell cell) {
  Row& row = MakeRow(at.row);
  const std::size_t i = ColumnIndex(row, at.column);
  const std::size_t slot = static_cast<std::size_t>(at.row - 1);
  if (i < row.size() && row[i].first.column == at.column) return {{this, slot, i}, false};
  if (row.empty() && slot > 0) {
    // Rows tend to be as wide as the one above: room for that many at once.
    if (const Row* above = FindRow(at.row - 1)) row.reserve(above->size());
  }
  row.insert(row.begin() + static_cast<std::ptrdiff_t>(i), CellEntry{at, std::move(cell)});
  ++size_;
  return {{this, slot, i}, true};
}

// Inserts a default Cell when none is listed, then returns the cell at that place.
Cell& CellTable::operator[](CellRef at) {
  return emplace(at, Cell{}).first->second;
}

// Gives the first listed cell at or after `at` in row-then-column order. That is a cell in the
// same row at that column or later, or else the first cell of the next listed row. A row before 1
// starts from the very beginning.
std::pair<std::size_t, std::size_t> CellTable::LowerBound(CellRef at) const {
  if (at.row < 1) return {NextListedRow(0), 0};
  const auto slot = static_cast<std::size_t>(at.row - 1);
  if (const Row* row = FindRow(at.row)) {
    const std::size_t i = ColumnIndex(*row, at.column);
    if (i < row->size()) return {slot, i};
  }
  return {NextListedRow(slot + 1), 0};
}

CellTable::const_iterator CellTable::lower_bound(CellRef at) const {
  auto [slot, index] = LowerBound(at);
  return {this, slot, index};
}

CellTable::iterator CellTable::lower_bound(CellRef at) {
  auto [slot, index] = LowerBound(at);
  return {this, slot, index};
}

}  // namespace tabulo::spreadsheet
