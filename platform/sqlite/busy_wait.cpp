// Waiting out another program's lock on the store file, up to a deadline.
#include "platform/sqlite/busy_wait.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/core/log.h"

namespace zorvane {

void BusyWait::Begin(std::chrono::milliseconds limit, std::chrono::milliseconds announceAfter, const char* purpose) {
  start_ = Clock::now();
  limit_ = limit;
  deadline_ = start_ + limit;
  announceAfter_ = announceAfter;
  purpose_ = purpose;
  announce_ = announceAfter.count() > 0 && announceAfter < limit;
}

int BusyWait::OnBusy(void* self, int attempts) {
  BusyWait& wait = *static_cast<BusyWait*>(self);
  const Clock::time_point now = Clock::now();
  if (now >= wait.deadline_) return 0;
  if (wait.announce_ && now - wait.start_ >= wait.announceAfter_) {
    wait.announce_ = false;
    const double seconds = std::chrono::duration<double>(wait.limit_).count();
    LogInfo("prefs: ", wait.file_, " is locked by another program; waiting up to ", std::round(seconds * 10) / 10,
            " s ", wait.purpose_);
  }
  // Short sleeps first: another game's write is over in a millisecond or two.
  const auto step = attempts < 4 ? std::chrono::milliseconds(1) : std::chrono::milliseconds(attempts < 20 ? 5 : 20);
  std::this_thread::sleep_for(std::min<Clock::duration>(step, wait.deadline_ - now));
  return 1;
}

}  // namespace zorvane
