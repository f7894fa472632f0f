// Board geometry: slot order, chain rings, triangular coordinates, placement, bad sizes.
#include "scenes/board_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace zorvane {
namespace {

// Builds triangular boards of several sizes and holds the generator's answers against values
// worked out separately. BoardGeometryTest makes a board for each BoardCase and, beside it, an
// Expected from the same side and edge; the tests read both and change neither. Families 0, 1 and
// 2 go with the coordinates t, l and r throughout. Ids double as indices into the slot and chain
// lists, so several size and range checks are ASSERTs that stop the test before a bad index is
// used. A second suite feeds MakeBoardGeometry unusable sides and edges and checks what it falls
// back to.
struct BoardCase {
  int side;
  float edge;
};

// The board worked out afresh from its side and edge, to hold the
// generator's answers against: the big triangle's corners in the (x, z)
// plane and the signed distance of a point from each of its sides.
struct Expected {
  // Declared before the corners because members are initialised in this order and the corners are
  // computed from n, s and h.
  int n;
  double s, h;
  glm::dvec2 top, left, right;

  // The centroid sits at the origin, so the top corner is two thirds of the total height n·h up
  // and the base one third down. For side 4 and edge 2, h is about 1.732, the top corner is (0,
  // 4.619) and the bottom ones are (±4, −2.309).
  explicit Expected(const BoardCase& c)
      : n(c.side),
        s(c.edge),
        h(c.edge * std::sqrt(3.0) / 2.0),
        top(0, 2.0 * n * h / 3.0),
        left(-n * s / 2.0, -n * h / 3.0),
        right(n * s / 2.0, -n * h / 3.0) {}

  // Positive inside the triangle.
  static double Inside(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 opposite) {
    auto cross = [](glm::dvec2 u, glm::dvec2 v) { return u.x * v.y - u.y * v.x; };
    // The cross product over the length of ab is the distance from line ab, signed by winding. The
    // opposite corner settles which sign means inside, so a and b may come in either order.
    const double d = cross(b - a, p - a) / glm::length(b - a);
    return cross(b - a, opposite - a) > 0 ? d : -d;
  }
  // A slot's t is counted from the top corner, so it measures distance from
  // the bottom side; l from the bottom-left corner measures distance from the
  // right side; r from the bottom-right corner, distance from the left side.
  std::array<double, 3> SideDistances(glm::dvec2 p) const {
    // Listed in family order, so entry i can be compared with Coordinate(slot, i).
    return {Inside(p, left, right, top), Inside(p, top, right, left), Inside(p, top, left, right)};
  }
  double FromLeftSide(glm::dvec2 p) const { return Inside(p, top, left, right); }
  double FromRightSide(glm::dvec2 p) const { return Inside(p, top, right, left); }
  double FromBottom(glm::dvec2 p) const { return Inside(p, left, right, top); }

  // Corners of a slot's triangle from its centre and orientation.
  std::array<glm::dvec2, 3> Corners(glm::dvec2 centre, bool flipped) const {
    // An upright slot has its apex 2h/3 above its centre and its base h/3 below; a negative apex
    // mirrors both for a flipped one.
    const double apex = flipped ? -2.0 * h / 3.0 : 2.0 * h / 3.0;
    return {centre + glm::dvec2(0, apex), centre + glm::dvec2(-s / 2, -apex / 2),
            centre + glm::dvec2(s / 2, -apex / 2)};
  }
  // Counts coinciding corners over the nine pairs: 2 means a common edge, 1 a mere touch at a
  // point. The tolerance scales with the edge because the positions are floats.
  int SharedCorners(const SlotGeometry& a, const SlotGeometry& b) const {
    int shared = 0;
    for (glm::dvec2 p : Corners(Flat(a.position), a.flipped))
      for (glm::dvec2 q : Corners(Flat(b.position), b.flipped))
        if (glm::length(p - q) < 1e-4 * s) ++shared;
    return shared;
  }
  static glm::dvec2 Flat(glm::vec3 p) { return {p.x, p.z}; }
};

// Any family other than 0 or 1 reads r, so callers keep it within 0 to 2.
int Coordinate(const SlotGeometry& slot, int family) {
  return family == 0 ? slot.t : family == 1 ? slot.l : slot.r;
}

class BoardGeometryTest : public ::testing::TestWithParam<BoardCase> {
 protected:
  BoardGeometryTest() : board(MakeBoardGeometry(GetParam().side, GetParam().edge)), want(GetParam()) {}
  const BoardGeometry board;
  const Expected want;
  const int n = GetParam().side;
};

TEST_P(BoardGeometryTest, SlotsAreNumberedRowByRowLeftToRight) {
  EXPECT_EQ(board.side, n);
  ASSERT_EQ(board.slots.size(), static_cast<size_t>(n * n));
  for (int id = 0; id < n * n; ++id) EXPECT_EQ(board.slots[id].id, id);
  ASSERT_EQ(board.chains.size(), static_cast<size_t>(3 * n));
  for (int k = 0; k < n; ++k) {
    // Row k starts at id k², the sum of the odd row lengths before it. Row 2 holds ids 4 to 8, and
    // for side 4 the last row runs from 9 to 15.
    std::vector<int> row(2 * k + 1);
    std::iota(row.begin(), row.end(), k * k);
    EXPECT_EQ(board.chains[k].ring, row) << "LeftRight ring " << k << " is not row " << k << " in order";
    for (int j = 0; j <= 2 * k; ++j) {
      const SlotGeometry& slot = board.slots[k * k + j];
      EXPECT_EQ(slot.t, k);
      EXPECT_EQ(slot.flipped, j % 2 == 1) << "slot " << slot.id;
      if (j > 0) {
        EXPECT_GT(slot.position.x, board.slots[k * k + j - 1].position.x) << "slot " << slot.id;
      }
    }
  }
}

// Chain ids run family by family: id = type · n + row. With side 4, chain 6 has type 1 and row 2,
// and its ring has 5 slots.
TEST_P(BoardGeometryTest, EachFamilyHasOneChainPerBandOfLength2kPlus1) {
  ASSERT_EQ(board.chains.size(), static_cast<size_t>(3 * n));
  for (int id = 0; id < 3 * n; ++id) {
    const ChainGeometry& chain = board.chains[id];
    EXPECT_EQ(chain.id, id);
    EXPECT_EQ(chain.type, id / n);
    EXPECT_EQ(chain.row, id % n);
    EXPECT_EQ(chain.ring.size(), static_cast<size_t>(2 * chain.row + 1)) << "chain " << id;
  }
}

TEST_P(BoardGeometryTest, EverySlotIsOnOneChainOfEachFamilyAndKnowsWhich) {
  ASSERT_EQ(board.slots.size(), static_cast<size_t>(n * n));
  // Counts visits per slot and family. A tally of exactly one catches both a slot left out of a
  // family and one listed twice, which ring lengths alone would not show.
  std::vector<std::array<int, 3>> seen(n * n, {0, 0, 0});
  for (const ChainGeometry& chain : board.chains) {
    ASSERT_GE(chain.type, 0);
    ASSERT_LT(chain.type, 3);
    for (int id : chain.ring) {
      ASSERT_GE(id, 0);
      ASSERT_LT(id, n * n);
      ++seen[id][chain.type];
      EXPECT_EQ(board.slots[id].chains[chain.type], chain.id) << "slot " << id << " family " << chain.type;
      EXPECT_EQ(Coordinate(board.slots[id], chain.type), chain.row)
          << "slot " << id << " in family " << chain.type << " row " << chain.row;
    }
  }
  for (int id = 0; id < n * n; ++id)
    for (int family = 0; family < 3; ++family)
      EXPECT_EQ(seen[id][family], 1) << "slot " << id << " family " << family;
}

TEST_P(BoardGeometryTest, RingNeighboursShareAnEdgeAndRunFromSideToSide) {
  for (const ChainGeometry& chain : board.chains) {
    ASSERT_FALSE(chain.ring.empty());
    for (size_t i = 1; i < chain.ring.size(); ++i) {
      const SlotGeometry& a = board.slots[chain.ring[i - 1]];
      const SlotGeometry& b = board.slots[chain.ring[i]];
      // Two slots on a common edge have their centres h/3 to either side of it, so 2h/3 = s/√3
      // apart: about 1.155 for an edge of 2.
      EXPECT_NEAR(glm::distance(a.position, b.position), board.spacing, 1e-4 * want.s)
          << "chain " << chain.id << " slots " << a.id << ", " << b.id;
      EXPECT_NE(a.flipped, b.flipped) << "chain " << chain.id << " slots " << a.id << ", " << b.id;
      EXPECT_EQ(want.SharedCorners(a, b), 2) << "chain " << chain.id << " slots " << a.id << ", " << b.id;
    }
    // The end slots lie with an edge on their sides, a third of a height in.
    const glm::dvec2 first = Expected::Flat(board.slots[chain.ring.front()].position);
    const glm::dvec2 last = Expected::Flat(board.slots[chain.ring.back()].position);
    const double edgeIn = want.h / 3.0, tol = 1e-4 * want.s;
    // The ends fix each ring's direction, not just its members: a reversed ring of more than one
    // slot would start on the wrong side. Row 0 is a single corner slot, where both distances are
    // h/3.
    switch (chain.type) {
      case 0:
        EXPECT_NEAR(want.FromLeftSide(first), edgeIn, tol) << "chain " << chain.id;
        EXPECT_NEAR(want.FromRightSide(last), edgeIn, tol) << "chain " << chain.id;
        break;
      case 1:
        EXPECT_NEAR(want.FromLeftSide(first), edgeIn, tol) << "chain " << chain.id;
        EXPECT_NEAR(want.FromBottom(last), edgeIn, tol) << "chain " << chain.id;
        break;
      case 2:
        EXPECT_NEAR(want.FromRightSide(first), edgeIn, tol) << "chain " << chain.id;
        EXPECT_NEAR(want.FromBottom(last), edgeIn, tol) << "chain " << chain.id;
        break;
    }
  }
  EXPECT_NEAR(board.spacing, want.s / std::sqrt(3.0), 1e-6 * want.s);
}

TEST_P(BoardGeometryTest, CoordinatesAreBandsCountedFromTheCorners) {
  for (const SlotGeometry& slot : board.slots) {
    const std::array<double, 3> d = want.SideDistances(Expected::Flat(slot.position));
    for (int family = 0; family < 3; ++family) {
      // Distance in slot heights: floor gives the band counted from the side, and n − 1 minus that
      // counts it from the corner. At side 4 the top slot's centre is 3⅓ heights above the base,
      // so floor is 3 and t is 0.
      const double bands = d[family] / want.h;
      EXPECT_EQ(Coordinate(slot, family), n - 1 - static_cast<int>(std::floor(bands)))
          << "slot " << slot.id << " family " << family;
      // An upright slot has an edge toward every side, an inverted one a corner.
      EXPECT_NEAR(bands - std::floor(bands), slot.flipped ? 2.0 / 3.0 : 1.0 / 3.0, 1e-4)
          << "slot " << slot.id << " family " << family;
    }
    // The three distances add up to n heights anywhere on the board. The fractions take 1 of that
    // for an upright slot and 2 for a flipped one, so the floors sum to n − 1 or n − 2, and 3(n −
    // 1) minus that is 2n − 2 or 2n − 1.
    EXPECT_EQ(slot.t + slot.l + slot.r, slot.flipped ? 2 * n - 1 : 2 * n - 2) << "slot " << slot.id;
  }
}

TEST_P(BoardGeometryTest, InputRowsListEverySlotOncePerAxis) {
  struct Axis {
    const char* name;
    const std::vector<std::vector<int>>& rows;
    const std::vector<int>& chains;
    int family;
  };
  for (const Axis& axis : {Axis{"top", board.topRows, board.topChains, 0},
                           Axis{"left", board.leftRows, board.leftChains, 1},
                           Axis{"right", board.rightRows, board.rightChains, 2}}) {
    SCOPED_TRACE(axis.name);
    ASSERT_EQ(axis.rows.size(), static_cast<size_t>(n));
    ASSERT_EQ(axis.chains.size(), static_cast<size_t>(n));
    std::vector<int> seen(n * n, 0);
    for (int k = 0; k < n; ++k) {
      const int id = axis.chains[k];
      ASSERT_GE(id, 0);
      ASSERT_LT(id, static_cast<int>(board.chains.size()));
      EXPECT_EQ(board.chains[id].type, axis.family) << "row " << k;
      EXPECT_EQ(board.chains[id].row, k);
      // Vector equality also compares order, so an input row must run the same way as its chain's
      // ring.
      EXPECT_EQ(axis.rows[k], board.chains[id].ring) << "row " << k;
      for (int slot : axis.rows[k]) {
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, n * n);
        ++seen[slot];
      }
    }
    for (int slot = 0; slot < n * n; ++slot) EXPECT_EQ(seen[slot], 1) << "slot " << slot;
  }
}

TEST_P(BoardGeometryTest, TriangleIsCentredWithItsTopCornerUp) {
  const double tol = 1e-4 * want.s;
  auto expectAt = [&](glm::vec3 got, glm::dvec2 at, const char* what) {
    EXPECT_NEAR(got.x, at.x, tol) << what;
    EXPECT_EQ(got.y, 0.0f) << what;
    EXPECT_NEAR(got.z, at.y, tol) << what;
  };
  expectAt(board.topCorner, want.top, "top corner");
  expectAt(board.leftCorner, want.left, "left corner");
  expectAt(board.rightCorner, want.right, "right corner");
  expectAt(board.centre, {0, 0}, "centre");
  EXPECT_GT(board.topCorner.z, board.leftCorner.z);
  EXPECT_GT(board.topCorner.z, board.rightCorner.z);

  // Equal-area slots: their mean centre is the big triangle's centroid.
  glm::dvec3 sum(0);
  for (const SlotGeometry& slot : board.slots) {
    sum += glm::dvec3(slot.position);
    EXPECT_EQ(slot.position.y, 0.0f) << "slot " << slot.id;
    EXPECT_LT(slot.position.z, board.topCorner.z) << "slot " << slot.id;
    // A slot's inscribed circle has radius h/3, so a centre nearer than that to a side would put
    // part of its triangle past the edge.
    for (double d : want.SideDistances(Expected::Flat(slot.position)))
      EXPECT_GT(d, want.h / 3.0 - tol) << "slot " << slot.id << " pokes outside the board";
  }
  const glm::dvec3 mean = sum / static_cast<double>(board.slots.size());
  EXPECT_NEAR(mean.x, 0.0, tol);
  EXPECT_NEAR(mean.z, 0.0, tol);
}

TEST_P(BoardGeometryTest, TutorialChainsCrossTheCentre) {
  const int ids[3] = {board.lrChain, board.tlbrChain, board.trblChain};
  for (int family = 0; family < 3; ++family) {
    ASSERT_GE(ids[family], 0);
    ASSERT_LT(ids[family], static_cast<int>(board.chains.size()));
    const ChainGeometry& chain = board.chains[ids[family]];
    EXPECT_EQ(chain.type, family);
    // Band k spans n−1−k … n−k heights in from its side and the centroid is
    // n/3 heights in; on a band line the longer band, the one between the
    // centroid and the side, wins.
    const int k = chain.row;
    // Together the two checks allow a single row. For side 4, 3(3 − k) < 4 ≤ 3(4 − k) gives k = 2.
    // For side 6 the centroid is on the line between bands 3 and 4, and the strict first check
    // rules out 3.
    EXPECT_LT(3 * (n - 1 - k), n) << "family " << family << " row " << k;
    EXPECT_LE(n, 3 * (n - k)) << "family " << family << " row " << k;
  }
}

// Side 1 has a single slot and so no ring neighbours; side 6 is the case divisible by 3, where the
// centroid falls on a band line.
INSTANTIATE_TEST_SUITE_P(Sides, BoardGeometryTest,
                         ::testing::Values(BoardCase{1, 1.0f}, BoardCase{2, 0.5f}, BoardCase{4, 2.0f},
                                           BoardCase{6, 1.5f}),
                         [](const ::testing::TestParamInfo<BoardCase>& param) {
                           return "Side" + std::to_string(param.param.side);
                         });

// A requested size and the one the board should end up with. The name becomes part of the test's
// name, so it must be unique and alphanumeric.
struct BadSizeCase {
  const char* name;
  int side;
  float edge;
  int wantSide;
  float wantEdge;
};

class BadBoardSizeTest : public ::testing::TestWithParam<BadSizeCase> {};

TEST_P(BadBoardSizeTest, FallsBackToAUsableBoard) {
  const BadSizeCase& c = GetParam();
  const BoardGeometry board = MakeBoardGeometry(c.side, c.edge);
  EXPECT_EQ(board.side, c.wantSide);
  ASSERT_EQ(board.slots.size(), static_cast<size_t>(c.wantSide * c.wantSide));
  EXPECT_EQ(board.chains.size(), static_cast<size_t>(3 * c.wantSide));
  EXPECT_FLOAT_EQ(board.spacing, static_cast<float>(c.wantEdge / std::sqrt(3.0)));
  // Distances across the board must still be measurable.
  const glm::vec3 across = board.rightCorner - board.leftCorner;
  // The squared width must still fit in a float. With the edge held to 1e15, side 64 spans 6.4e16
  // and its square is about 4e33; an edge of 1e30 is finite itself but would overflow to infinity
  // here.
  EXPECT_TRUE(std::isfinite(glm::dot(across, across)));
  for (const SlotGeometry& slot : board.slots) {
    ASSERT_TRUE(std::isfinite(slot.position.x) && std::isfinite(slot.position.z)) << "slot " << slot.id;
  }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// The side is tried at 64 and 65 and at both ends of int, where n · n would overflow if taken
// before the side is brought into range. NaN fails every ordered comparison, so a check such as
// edge <= 0 alone would let it through.
INSTANTIATE_TEST_SUITE_P(Clamped, BadBoardSizeTest,
                         ::testing::Values(BadSizeCase{"ZeroSide", 0, 1.0f, 1, 1.0f},
                                           BadSizeCase{"NegativeSide", -3, 1.0f, 1, 1.0f},
                                           BadSizeCase{"LowestInt", kIntMin, 1.0f, 1, 1.0f},
                                           BadSizeCase{"LargestSide", 64, 2.0f, 64, 2.0f},
                                           BadSizeCase{"SideTooBig", 65, 2.0f, 64, 2.0f},
                                           BadSizeCase{"HighestInt", kIntMax, 2.0f, 64, 2.0f},
                                           BadSizeCase{"ZeroEdge", 3, 0.0f, 3, 1.0f},
                                           BadSizeCase{"NegativeEdge", 3, -2.0f, 3, 1.0f},
                                           BadSizeCase{"NaNEdge", 3, kNaN, 3, 1.0f},
                                           BadSizeCase{"InfiniteEdge", 3, kInf, 3, 1.0f},
                                           BadSizeCase{"NegativeInfiniteEdge", 3, -kInf, 3, 1.0f},
                                           BadSizeCase{"HugeEdge", 64, 1e30f, 64, 1e15f}),
                         [](const ::testing::TestParamInfo<BadSizeCase>& param) { return param.param.name; });

}  // namespace
}  // namespace zorvane
