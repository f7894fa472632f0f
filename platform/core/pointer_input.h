// One pointer input as a back end hands it to the game.
#pragma once

#include <glm/glm.hpp>

namespace zorvane {

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
  PointerPhase phase = PointerPhase::Down;
  // Screen pixels (the window's drawable) from the bottom-left corner, y up,
  // as the UI event system takes them.
  glm::vec2 position{0};
};

}  // namespace zorvane
