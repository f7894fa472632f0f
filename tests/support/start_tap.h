// The tap that presses a board scene's start overlay away, as a player does
// before playing, written as replay lines for the game binary.
#pragma once

#include <cstdio>
#include <string>

namespace zorvane::testing {

// The start button sits in the middle of the screen. The board has started
// by `at`; its overlay takes no touches from the release on.
inline std::string StartTapReplay(int screenWidth, int screenHeight, double at = 0.3) {
  const double x = screenWidth / 2.0, y = screenHeight / 2.0;
  char lines[128];
  std::snprintf(lines, sizeof lines, "%.3f down %.1f %.1f\n%.3f up %.1f %.1f\n", at, x, y, at + 0.05, x, y);
  return lines;
}

}  // namespace zorvane::testing
