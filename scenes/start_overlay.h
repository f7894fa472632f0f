// The board scene's start overlay, as the editor would lay it out: a dimmed
// cover over the whole screen with a large start button in the middle, and
// the focus rings that pulse around it.
#pragma once

#include "platform/core/scene.h"

namespace zorvane {

class ButtonFocusScript;
class StartScript;

struct StartOverlayParts {
  StartScript* overlay = nullptr;
  // The rings outlive the overlay: the tutorial points with them later.
  ButtonFocusScript* focusRings = nullptr;
};

StartOverlayParts BuildStartOverlay(Scene& scene);

}  // namespace zorvane
