// The board scene's timer display, as the editor would lay it out: the
// running or last time, the personal best and the two averages, stacked at
// the top of the screen above the board. Hidden while the timer setting is off.
#pragma once

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class TimerScript;

// Builds the display on `canvas` and the timer that fills it.
TimerScript& BuildTimerDisplay(Scene& scene, SceneObject& canvas);

}  // namespace zorvane
