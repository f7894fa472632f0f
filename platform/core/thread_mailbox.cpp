// Handing calls over to the game's thread.
#include "platform/core/thread_mailbox.h"

#include <utility>

namespace zorvane {

// Posts queue under the mutex; the game's thread swaps the whole queue out and runs it unlocked,
// an atomic flag sparing idle checks the lock.
void ThreadMailbox::Post(std::function<void()> call) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
    pending_.store(true, std::memory_order_release);
    // Copied so it runs unlocked, even if SetWake replaces it meanwhile.
    wake = wake_;
  }
  posted_.notify_all();
  if (wake) wake();
}

void ThreadMailbox::SetWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_ = std::move(wake);
}

void ThreadMailbox::RunPosted() {
  if (!pending_.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A call that posts again fills the emptied list, for the next RunPosted.
    calls.swap(calls_);
    pending_.store(false, std::memory_order_release);
  }
  for (std::function<void()>& call : calls) call();
}

bool ThreadMailbox::WaitForPost(Clock::time_point until) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Checking the list catches earlier posts and ignores spurious wake-ups.
  return posted_.wait_until(lock, until, [this] { return !calls_.empty(); });
}

}  // namespace zorvane
