// The tutorial's hand over the board and its line of text above it.
#pragma once

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "scenes/board_geometry.h"

namespace zorvane {

class BoardScript;
class TrailScript;

// The hand: over the pieces, its path one slot spacing to each side of the
// demonstrated chain's middle.
TrailScript& BuildTutorialTrail(Scene& scene, const BoardGeometry& geometry, BoardScript& board);
// The line of text, under the top of the screen where the timer shows after the
// tutorial.
void BuildTutorialText(Scene& scene, SceneObject& canvas, const BoardScript& board);

}  // namespace zorvane
