// The board scene's shuffle, as the editor would lay it out: the shuffler and
// the chains it moves, the gauge under the chrome's shuffle button, and the
// shake detector.
#pragma once

#include "platform/core/scene.h"
#include "scenes/board_geometry.h"

namespace zorvane {

class BoardScript;
class SoundPlayer;
class UiScript;

// Needs the board's chains and the chrome built; hands the shuffler and its
// gauge to the board.
void BuildBoardShuffle(Scene& scene, const BoardGeometry& geometry, UiScript& chrome, SoundPlayer& audio,
                       BoardScript& board);

}  // namespace zorvane
