// The desktop tests' drivers: SDL's offscreen video and silent audio, unless the run chose others.
#pragma once

#include <cstdlib>

namespace zorvane::testing {

inline const bool kOffscreenDrivers = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace zorvane::testing
