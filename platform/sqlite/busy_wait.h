// Waiting out another program's lock on the store file, up to a deadline.
#pragma once

#include <chrono>
#include <string>

namespace zorvane {

// One wait spans every statement of a step (opening, a write, closing), so a
// step that meets the lock again and again still ends on time.
class BusyWait {
 public:
  using Clock = std::chrono::steady_clock;

  explicit BusyWait(std::string file) : file_(std::move(file)) {}

  // Starts a wait of at most `limit`; one that lasts past `announceAfter`
  // says once why the game stands still, naming `purpose`.
  void Begin(std::chrono::milliseconds limit, std::chrono::milliseconds announceAfter = {}, const char* purpose = "");
  // How long the current wait has lasted so far.
  Clock::duration Waited() const { return Clock::now() - start_; }

  // SQLite's busy handler: nonzero to try again, after a sleep.
  static int OnBusy(void* self, int attempts);

 private:
  std::string file_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point deadline_ = start_;
  Clock::duration announceAfter_{};
  Clock::duration limit_{};
  const char* purpose_ = "";
  bool announce_ = false;
};

}  // namespace zorvane
