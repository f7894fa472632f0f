// Calls handed to the game's thread from threads of the back end's own (one
// that waits on a file for another program, say), run by the game's thread
// when its loop next wakes.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace zorvane {

class ThreadMailbox {
 public:
  using Clock = std::chrono::steady_clock;

  // From any thread. `wake`, if set, is called after each post, on the
  // posting thread: the back end's way to rouse a loop that sleeps.
  void Post(std::function<void()> call);
  void SetWake(std::function<void()> wake);

  // On the game's thread: runs what was posted so far, in order. Cheap when
  // nothing was.
  void RunPosted();
  // On the game's thread: waits until something is posted or `until`
  // passes; true when something was posted (and not yet run).
  bool WaitForPost(Clock::time_point until);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> calls_;
  std::function<void()> wake_;
  std::atomic<bool> pending_{false};
};

}  // namespace zorvane
