// Taking the --screenshot frames: each one the first frame drawn at or after its game time.
#pragma once

#include <vector>

#include "app/driver_options.h"
#include "platform/core/game_time.h"
#include "platform/core/whole_file.h"

namespace zorvane {

class Renderer;

class ScreenshotTaker {
 public:
  // No shot is written into one of `kept` (the store the run has open),
  // whatever name leads there.
  explicit ScreenshotTaker(std::vector<ScreenshotRequest> requests, std::vector<KeptFile> kept = {});

  // Call once a frame of game time `now` has been drawn: writes every shot
  // that has come due. A frame is read back once however many shots want it.
  void FrameDrawn(Nanos now, Renderer& renderer);
  bool Pending() const { return next_ < requests_.size(); }
  // Whether a frame of game time `now` is one a shot wants.
  bool Due(Nanos now) const { return Pending() && SecondsToNanos(requests_[next_].seconds) <= now; }
  // Whether a shot could not be written (each failure is logged).
  bool Failed() const { return failed_; }
  size_t Taken() const { return next_; }

 private:
  std::vector<ScreenshotRequest> requests_;  // by time, command-line order within a time
  std::vector<KeptFile> kept_;
  size_t next_ = 0;
  bool failed_ = false;
};

// The time of the latest request; 0 when there are none.
double LastScreenshotTime(const std::vector<ScreenshotRequest>& requests);

}  // namespace zorvane
