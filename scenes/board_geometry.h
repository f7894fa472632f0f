// The board's layout: where every slot sits and which chains run through it.
//
// The board is a big equilateral triangle, corner up, cut into side² small
// triangles. Row t from the top holds 2t+1 of them, upright and inverted in
// turn starting with upright. Three families of chains cross it, one along
// each side direction, and every slot lies on exactly one chain of each.
//
// A slot's triangular coordinates (t, l, r) are its band index in each
// family: t counts rows from the top corner, l counts bands parallel to the
// right side from the bottom-left corner, r counts bands parallel to the left
// side from the bottom-right corner. Upright slots have t + l + r = 2n - 2 and
// inverted ones 2n - 1, which is what makes the three chain indices of a slot
// enough to find it.
#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace zorvane {

struct SlotGeometry {
  int id = 0;            // row order: top to bottom, then left to right
  glm::vec3 position{};  // centroid of the slot's triangle
  bool flipped = false;  // inverted (point down on screen)
  int t = 0, l = 0, r = 0;
  int chains[3] = {0, 0, 0};  // the slot's chain of each family, as an index into BoardGeometry::chains
};

struct ChainGeometry {
  int id = 0;    // its index in BoardGeometry::chains
  // The ChainType value: 0 LeftRight (the horizontal rows, ring left to
  // right), 1 TopLeftBotRight (parallel to the right side, ring from the left
  // side down to the bottom), 2 TopRightBotLeft (parallel to the left side,
  // ring from the right side down to the bottom).
  int type = 0;
  int row = 0;   // the band index k shared by its slots; the ring holds 2k+1 slots
  std::vector<int> ring;  // slot ids; neighbours in the ring share an edge, except last back to first
};

struct BoardGeometry {
  int side = 0;
  float spacing = 0;  // distance between the centres of two edge-sharing slots
  std::vector<SlotGeometry> slots;    // indexed by id
  std::vector<ChainGeometry> chains;  // LeftRight rows 0…n−1, then TopLeftBotRight 0…n−1, then TopRightBotLeft 0…n−1
  // The swipe input's view of the board: for each axis, row k's slots in ring
  // order and the chain that runs along it.
  std::vector<std::vector<int>> topRows, leftRows, rightRows;
  std::vector<int> topChains, leftChains, rightChains;
  glm::vec3 topCorner{}, leftCorner{}, rightCorner{}, centre{};
  // The tutorial's chains: in each family, the band that holds the board's
  // centre (the longer of the two when the centre falls on the line between
  // them), so the three cross near the middle and are among the longest a
  // player can see whole. All three share the band index n−1−⌊(n−1)/3⌋.
  int lrChain = 0, tlbrChain = 0, trblChain = 0;
};

// Largest and smallest values MakeBoardGeometry accepts; others are clamped.
constexpr int kMinBoardSide = 1;
constexpr int kMaxBoardSide = 64;
// Keeps every coordinate, and the square of any distance across the biggest
// board, finite in float.
constexpr float kMaxBoardEdgeLength = 1e15f;
// Stands in for an edge length that is zero, negative or not finite.
constexpr float kFallbackBoardEdgeLength = 1.0f;

// The board of `side` rows whose small triangles have sides `edgeLength`,
// lying in the y = 0 plane with x to the right and +z toward the top corner,
// its centroid at the origin. `side` is clamped to [kMinBoardSide,
// kMaxBoardSide]; an `edgeLength` that is not a positive finite number becomes
// kFallbackBoardEdgeLength, and one above kMaxBoardEdgeLength is clamped to it.
BoardGeometry MakeBoardGeometry(int side, float edgeLength);

}  // namespace zorvane
