// Which chain a keyboard player's highlight goes to: where each chain lies on
// the screen, and the choices the keys make from there. Plain data in, an
// index out, so the rules can be checked without a board.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "board/board_types.h"

namespace zorvane {

// A chain as the highlight sees it: its family, the centre of its slots in
// canvas units (x right, y up) and its length in slots.
struct ChainPlace {
  ChainType type = ChainType::LeftRight;
  glm::vec2 centre{0};
  size_t length = 0;
};

// An arrow key counts a chain as lying its way when the chain's centre is
// within this angle (degrees) of the arrow. Parallel rows of one family sit
// side by side along one line, so a wide cone lets all four arrows walk the
// diagonal families while Left and Right do nothing among horizontal rows.
inline constexpr float ARROW_CONE_DEGREES = 67.5f;

// The longest chain of the family; of equal lengths the first. None when the
// family has no chain.
std::optional<size_t> LongestChain(const std::vector<ChainPlace>& chains, ChainType type);

// The chain of `from`'s family nearest to it among those lying within the
// arrow's cone of `direction`; of equal distances the one straighter along
// the arrow, then the first. None when nothing lies that way (the highlight
// stays).
std::optional<size_t> NearestInDirection(const std::vector<ChainPlace>& chains, size_t from,
                                         const glm::vec2& direction);

// The family after `type` (step +1) or before it (step -1), round the three.
ChainType NextFamily(ChainType type, int step);

// The chain of family `type` nearest to `from`'s centre; of equal distances
// the longer, then the first. None when the family has no chain.
std::optional<size_t> NearestOfFamily(const std::vector<ChainPlace>& chains, size_t from, ChainType type);

}  // namespace zorvane
