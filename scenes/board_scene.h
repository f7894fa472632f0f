// Builds a board scene: the tray, the slots with their roll rigs and pieces,
// the chains with their hint graphics, the palette, and the board controller
// that wires them.
#pragma once

#include <string>

#include "input/input_layout_data.h"
#include "platform/core/scene.h"
#include "scenes/board_geometry.h"

namespace zorvane {

class BoardScript;

struct BoardSceneSettings {
  std::string puzzleKey;
  int side = 4;
  // Side of one small triangle, in scene units.
  float edgeLength = 1.0f;
};

// The values authored for the two boards.
BoardSceneSettings EasyBoardSettings();
BoardSceneSettings HardBoardSettings();

// The touch surface's rows and chains, from the board's geometry.
InputLayoutData LayoutOf(const BoardGeometry& geometry);

// Fills `scene` and returns its board controller.
BoardScript& BuildBoardScene(Scene& scene, const BoardSceneSettings& settings);

}  // namespace zorvane
