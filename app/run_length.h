// How long a headless run lasts, which runs are too long to start, and the replay events past the end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/driver_options.h"
#include "app/replay.h"

namespace zorvane {

struct RunLength {
  double seconds = 0;
  std::string error;  // set when the run may not start; names the flags to change
};

// --seconds, else the replay's last event plus REPLAY_TAIL_SECONDS, and at
// least to the last screenshot. Refused: a run past MAX_RUN_SECONDS of game
// time, or of more than MAX_RUN_FRAMES frames at --fps.
RunLength HeadlessRunLength(const DriverOptions& options, const std::vector<ReplayEvent>& events);

struct LateEvents {
  size_t count = 0;
  int firstLine = 0;  // the first of them in the file
};

// Removes the events timed after `seconds` from the end of `events` (which
// are in time order) and says which they were.
LateEvents DropEventsAfter(std::vector<ReplayEvent>& events, double seconds);

}  // namespace zorvane
