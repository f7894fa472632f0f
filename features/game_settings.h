// Process-wide play settings: frame-rate caps and the one-time screen set-up.
#pragma once

#include <cstdint>

#include "platform/core/display.h"

namespace zorvane {

struct GameSettings {
  // The cap with the frame-rate limit off, and with it on.
  static constexpr int32_t MAX_FRAME_RATE = 60;
  static constexpr int32_t LIMIT_FRAME_RATE = 30;
  // Regular play idles down to this.
  static constexpr int32_t MIN_FRAME_RATE = 30;

  // The cap in force; the settings menu switches it between the two above.
  static int32_t ACTIVE_MAX_FRAME_RATE;
  // Whether Init has already set the screen up in this process.
  static bool initialized;

  // Every scene calls this as it starts; only the first call in the process
  // touches the display, so a player's later changes are not undone by the
  // next scene load.
  static void Init(Display& display);

  // Tests share one process: puts the settings back as they are at start-up.
  static void ResetForTests();
};

}  // namespace zorvane
