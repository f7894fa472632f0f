// The board scene's effects, as the editor would lay them out: the bloom
// flash on the scene's post-processing volume, the solve pulse and its pool of
// ring sprites, the scan with its two lines and the reference button's image,
// and the board's shake and grow.
#pragma once

#include "platform/core/scene.h"
#include "scenes/board_geometry.h"

namespace zorvane {

class BoardScript;
class BoardViewLayout;
class PostProcessVolume;
class ScanScript;
class SoundPlayer;

// How many pulse sprites take turns: enough for a solve, an undo back into
// the solved board and the solve command in quick succession.
inline constexpr int SOLVE_PULSE_POOL_SIZE = 3;

// Sets the board's references to the effects it drives; returns the scan,
// which only the tutorial runs.
ScanScript& BuildBoardEffects(Scene& scene, const BoardGeometry& geometry, BoardViewLayout& view,
                              PostProcessVolume& volume, SoundPlayer& audio, BoardScript& board);

}  // namespace zorvane
