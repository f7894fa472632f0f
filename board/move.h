// A move: a chain and a signed number of single steps (positive clockwise).
// Drags, undo, redo, the shuffle, the tutorial and tests all speak in moves.
#pragma once

#include <cstdint>

namespace zorvane {

class ChainScript;

struct Move {
  ChainScript* Chain = nullptr;
  int32_t Count = 0;

  Move Reverse() const { return {Chain, -Count}; }
  friend bool operator==(const Move&, const Move&) = default;
};

}  // namespace zorvane
