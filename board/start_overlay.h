// What the board needs of the start overlay: the press that starts play, and
// the fade that clears the overlay away. The overlay lives in the
// presentation layer and implements this; the board knows only this.
#pragma once

#include "platform/core/event.h"

namespace zorvane {

class StartOverlay {
 public:
  // Raised when the player presses start; the board always listens.
  Event<> OnStart;
  // Stops taking touches at once and fades the overlay away.
  virtual void Hide() = 0;

 protected:
  // Never deleted through this interface: the overlay is a scene component.
  ~StartOverlay() = default;
};

}  // namespace zorvane
