// The intro scene: four pieces roll and drop into the game's triangle, the
// name rises under it, and the difficulty scene waits behind.
#pragma once

#include "platform/core/animation_clip.h"
#include "platform/core/scene.h"

namespace zorvane {

// The opening the intro's "Go" trigger plays.
AnimationClip IntroClip();

void BuildIntroScene(Scene& scene);

}  // namespace zorvane
