/*
 * Holds the module's one load state and the edge lookups that turn block coordinates into row and
 * column indices; the ascending flag only chooses bisection over a scan.
 */
#include "load/load_state.h"

#include <algorithm>
#include <cmath>

namespace tabulo::load {

LoadState& ModuleLoadState() {
  static LoadState state;
  return state;
}

std::int32_t ExactEdge(const std::vector<double>& edges, double coordinate, bool ascending) {
  if (ascending) {
    auto at = std::lower_bound(edges.begin(), edges.end(), coordinate);
    // With edges {0, 10, 25}, 10 gives 1 and 12 gives 0.
    return at != edges.end() && *at == coordinate ? static_cast<std::int32_t>(at - edges.begin())
                                                  : 0;
  }
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (edges[i] == coordinate) return static_cast<std::int32_t>(i);
  return 0;
}

std::int32_t ContainingInterval(const std::vector<double>& edges, double coordinate,
                                bool ascending) {
  if (ascending) {
    // upper_bound passes equal entries: with {0, 10, 25}, 10 gives 2 and 30 gives 0.
    auto at = std::upper_bound(edges.begin(), edges.end(), coordinate);
    return at != edges.end() ? static_cast<std::int32_t>(at - edges.begin()) : 0;
  }
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (edges[i] > coordinate) return static_cast<std::int32_t>(i);
  return 0;
}

bool EdgesAscend(const std::vector<double>& edges) {
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (std::isnan(edges[i]) || (i > 0 && edges[i] < edges[i - 1])) return false;
  return true;
}

}  // namespace tabulo::load
