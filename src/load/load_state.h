#pragma once
#include <cstdint>
#include <vector>

namespace tabulo::load {

// A diagonal border found among the table block's lines, applied after the merges
// so that it spans the whole merged area of its cell.
struct TDiagonalBorder {
  std::int32_t Row = 0;    // sheet row of one cell of the diagonal's area, from 1
  std::int32_t Col = 0;    // sheet column of that cell, from 1
  std::uint8_t Color = 0;  // low 8 bits of the line's ACI
  friend bool operator==(const TDiagonalBorder&, const TDiagonalBorder&) = default;
};

// What the load driver shares with the entity handlers. Cell (r, c) covers x from
// ColumnEdges[c - 1] to ColumnEdges[c] and the distances below the block origin
// from RowEdges[r - 1] to RowEdges[r], all in block units (points).
struct LoadState {
  std::vector<double> ColumnEdges;  // entry 0 is 0.0, entry j the right edge of column j
  std::vector<double> RowEdges;     // entry 0 is 0.0, entry i the bottom edge of row i
  std::vector<TDiagonalBorder> DiagonalUpBorders;    // rising, in the order found
  std::vector<TDiagonalBorder> DiagonalDownBorders;  // falling, in the order found
  // Set where the edges are built when they ascend (EdgesAscend), so that the
  // lookups may bisect them; a grid from damaged table data is searched in order.
  bool ColumnEdgesAscend = false;
  bool RowEdgesAscend = false;
};

// The module's one load state: emptied and rebuilt by every load, kept until the
// library unloads.
LoadState& ModuleLoadState();

// Index of the first entry equal to `coordinate` (no tolerance: the export formed
// its coordinates by the same running sums); 0 when none is. `ascending` (the
// edges ascend) lets it bisect, with the same result.
std::int32_t ExactEdge(const std::vector<double>& edges, double coordinate, bool ascending = false);
// Index of the first entry strictly greater than `coordinate`, so a coordinate on
// an edge belongs to the interval after it; 0 when none is.
std::int32_t ContainingInterval(const std::vector<double>& edges, double coordinate,
                                bool ascending = false);
// True when no edge is below the one before it and none is NaN.
bool EdgesAscend(const std::vector<double>& edges);

}  // namespace tabulo::load
