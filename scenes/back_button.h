// The board's back button, in the top-left corner inside the safe area, on
// a canvas over the start overlay so a player can leave before starting.
#pragma once

#include "platform/core/scene.h"

namespace zorvane {

class BackScript;
class UiImage;

BackScript& BuildBackButton(Scene& scene, UiImage& cover);

}  // namespace zorvane
