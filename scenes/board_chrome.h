// The board screen's chrome, as the editor would lay it out: the reference
// button at the bottom centre, the fan of undo, redo, shuffle and settings
// above it, and the areas that hide and show them at a tap on empty space.
#pragma once

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class BoardScript;
class ScanScript;
class SoundPlayer;
class UiBoardScript;
class UiScript;

// Builds the chrome on `canvas` (the board's canvas, whose touch surface
// must already be there) and binds the board to it.
UiScript& BuildBoardChrome(Scene& scene, SceneObject& canvas, UiBoardScript& surface, SoundPlayer& audio,
                           ScanScript& scan, BoardScript& board);

}  // namespace zorvane
