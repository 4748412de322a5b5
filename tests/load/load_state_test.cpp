#include "load/load_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tabulo::load {
namespace {

struct LookupCase {
  const char* name;
  std::vector<double> edges;
  double coordinate;
  std::int32_t exact;
  std::int32_t containing;
};

TEST(EdgeLookups, FirstHitFromEntryZeroAndZeroWhenNothingHits) {
  const std::vector<double> grid = {0.0, 48.0, 96.0};
  const std::vector<double> zeroHeightRow2 = {0.0, 15.0, 15.0, 30.0};
  const LookupCase cases[] = {
      {"origin", grid, 0.0, 0, 1},
      {"inside first", grid, 47.9, 0, 1},
      {"on an inner edge", grid, 48.0, 1, 2},
      {"on the last edge", grid, 96.0, 2, 0},
      {"beyond the last edge", grid, 200.0, 0, 0},
      {"negative", grid, -1.0, 0, 0},
      {"one bit above an edge", grid, std::nextafter(48.0, 100.0), 0, 2},
      {"one bit below an edge", grid, std::nextafter(48.0, 0.0), 0, 1},
      {"edge shared with a zero-height row", zeroHeightRow2, 15.0, 1, 3},
      {"no edges", {}, 5.0, 0, 0},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExactEdge(c.edges, c.coordinate), c.exact);
    EXPECT_EQ(ContainingInterval(c.edges, c.coordinate), c.containing);
    ASSERT_TRUE(EdgesAscend(c.edges));
    EXPECT_EQ(ExactEdge(c.edges, c.coordinate, true), c.exact);
    EXPECT_EQ(ContainingInterval(c.edges, c.coordinate, true), c.containing);
  }
}

// Bisecting ascending edges finds what the search in order finds, for every kind
// of coordinate: on an edge (also one repeated by empty rows), between, beside,
// beyond, signed zero, infinite and NaN.
TEST(EdgeLookups, BisectingFindsWhatTheSearchInOrderFinds) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const std::vector<std::vector<double>> grids = {
      {0.0}, {0.0, 0.0, 0.0}, {0.0, 15.0, 15.0, 30.0, 30.0, 30.0, 47.75}, {0.0, 1e-300, 1.0, inf}};
  for (const std::vector<double>& edges : grids) {
    ASSERT_TRUE(EdgesAscend(edges));
    std::vector<double> coordinates = {-0.0, -1.0, nan, inf, -inf, 1e9};
    for (double edge : edges)
      coordinates.insert(coordinates.end(),
                         {edge, std::nextafter(edge, inf), std::nextafter(edge, -inf), edge / 2});
    for (double c : coordinates) {
      SCOPED_TRACE(c);
      EXPECT_EQ(ExactEdge(edges, c, true), ExactEdge(edges, c));
      EXPECT_EQ(ContainingInterval(edges, c, true), ContainingInterval(edges, c));
    }
  }
}

// Damaged table data (a negative width, a NaN height) gives edges that must be
// searched in order.
TEST(EdgeLookups, EdgesThatStepDownOrAreNaNDoNotAscend) {
  EXPECT_TRUE(EdgesAscend({}));
  EXPECT_FALSE(EdgesAscend({0.0, 48.0, 40.0}));
  EXPECT_FALSE(EdgesAscend({0.0, std::nan("")}));
  EXPECT_FALSE(EdgesAscend({std::nan(""), 1.0}));
}

}  // namespace
}  // namespace tabulo::load
