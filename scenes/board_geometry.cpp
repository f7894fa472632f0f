// Builds the board's slot positions, triangular coordinates and chains.
#include "scenes/board_geometry.h"

#include <algorithm>
#include <cmath>

namespace zorvane {
namespace {

// The board is worked out on the triangle lattice whose vertex (r, c) sits on
// row r from the top corner (r = 0 … n) at column c = 0 … r. Upright slot
// (t, i), i = 0 … t, has corners (t, i), (t+1, i), (t+1, i+1); inverted slot
// (t, i), i = 0 … t−1, has corners (t, i), (t, i+1), (t+1, i+1). Along row t
// they alternate upright, inverted, … so upright (t, i) is the row's slot 2i
// and inverted (t, i) its slot 2i + 1.
int UprightId(int t, int i) { return t * t + 2 * i; }
int InvertedId(int t, int i) { return t * t + 2 * i + 1; }

struct Lattice {
  int n;
  double s;  // small triangle side
  double h;  // small triangle height

  // Row r lies (2n/3 − r) heights above the centroid, which puts the big
  // triangle's centroid at the origin.
  glm::dvec2 Vertex(int r, int c) const {
    return {(c - 0.5 * r) * s, (2.0 * n / 3.0 - r) * h};
  }
};

glm::vec3 OnBoard(glm::dvec2 p) { return {static_cast<float>(p.x), 0.0f, static_cast<float>(p.y)}; }

float SaneEdgeLength(float edgeLength) {
  if (!std::isfinite(edgeLength) || edgeLength <= 0) return kFallbackBoardEdgeLength;
  return std::min(edgeLength, kMaxBoardEdgeLength);
}

}  // namespace

BoardGeometry MakeBoardGeometry(int side, float edgeLength) {
  const int n = std::clamp(side, kMinBoardSide, kMaxBoardSide);
  const double s = SaneEdgeLength(edgeLength);
  const Lattice lattice{n, s, s * std::sqrt(3.0) / 2.0};

  BoardGeometry board;
  board.side = n;
  // Edge-sharing centroids are two inradii apart: 2 · s / (2√3).
  board.spacing = static_cast<float>(lattice.s / std::sqrt(3.0));
  board.topCorner = OnBoard(lattice.Vertex(0, 0));
  board.leftCorner = OnBoard(lattice.Vertex(n, 0));
  board.rightCorner = OnBoard(lattice.Vertex(n, n));
  board.centre = glm::vec3(0.0f);

  board.slots.resize(static_cast<size_t>(n) * n);
  for (int t = 0; t < n; ++t) {
    for (int i = 0; i <= t; ++i) {
      SlotGeometry& up = board.slots[UprightId(t, i)];
      up.id = UprightId(t, i);
      up.position = OnBoard((lattice.Vertex(t, i) + lattice.Vertex(t + 1, i) + lattice.Vertex(t + 1, i + 1)) / 3.0);
      up.flipped = false;
      up.t = t;
      up.l = n - 1 - (t - i);
      up.r = n - 1 - i;
      if (i == t) continue;
      SlotGeometry& down = board.slots[InvertedId(t, i)];
      down.id = InvertedId(t, i);
      down.position = OnBoard((lattice.Vertex(t, i) + lattice.Vertex(t, i + 1) + lattice.Vertex(t + 1, i + 1)) / 3.0);
      down.flipped = true;
      down.t = t;
      down.l = n - t + i;
      down.r = n - 1 - i;
    }
  }

  // Each ring is walked from its start side so that neighbours in the ring
  // always share an edge.
  board.chains.resize(static_cast<size_t>(3) * n);
  for (int k = 0; k < n; ++k) {
    ChainGeometry& lr = board.chains[k];
    lr.type = 0;
    for (int j = 0; j <= 2 * k; ++j) lr.ring.push_back(k * k + j);

    // Band l = k starts on the left side at upright (b, 0) and steps down
    // and right, alternating inverted and upright slots, to the bottom row.
    ChainGeometry& tlbr = board.chains[n + k];
    tlbr.type = 1;
    const int b = n - 1 - k;
    for (int m = 0; b + m < n; ++m) {
      if (m > 0) tlbr.ring.push_back(InvertedId(b + m, m - 1));
      tlbr.ring.push_back(UprightId(b + m, m));
    }

    // Band r = k starts on the right side at upright (c, c) and runs straight
    // down the lattice column c to the bottom row.
    ChainGeometry& trbl = board.chains[2 * n + k];
    trbl.type = 2;
    const int c = n - 1 - k;
    for (int t = c; t < n; ++t) {
      if (t > c) trbl.ring.push_back(InvertedId(t, c));
      trbl.ring.push_back(UprightId(t, c));
    }
  }
  for (int id = 0; id < static_cast<int>(board.chains.size()); ++id) {
    ChainGeometry& chain = board.chains[id];
    chain.id = id;
    chain.row = id % n;
    for (int slot : chain.ring) board.slots[slot].chains[chain.type] = id;
  }

  for (int k = 0; k < n; ++k) {
    board.topRows.push_back(board.chains[k].ring);
    board.topChains.push_back(k);
    board.leftRows.push_back(board.chains[n + k].ring);
    board.leftChains.push_back(n + k);
    board.rightRows.push_back(board.chains[2 * n + k].ring);
    board.rightChains.push_back(2 * n + k);
  }

  // The centroid is n/3 heights in from every side, so it lies in the band
  // whose index from the far corner is n−1−⌊n/3⌋; taking ⌊(n−1)/3⌋ instead
  // picks the longer band when the centroid is on a band line (n divisible
  // by 3) and the same band otherwise.
  const int tutorialRow = n - 1 - (n - 1) / 3;
  board.lrChain = tutorialRow;
  board.tlbrChain = n + tutorialRow;
  board.trblChain = 2 * n + tutorialRow;
  return board;
}

}  // namespace zorvane
