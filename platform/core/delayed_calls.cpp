// Pending delayed calls, kept in a small vector: a scene has a handful at most.
#include "platform/core/delayed_calls.h"

#include <algorithm>
#include <cmath>

namespace zorvane {

void DelayedCalls::Schedule(const SceneObject* owner, std::string name, double seconds,
                            std::function<void()> call) {
  if (!call) return;
  const double s = std::isfinite(seconds) ? std::clamp(seconds, 0.0, 1e9) : (seconds > 0 ? 1e9 : 0.0);
  calls_.push_back({++lastId_, owner, std::move(name), time_.now + SecondsToNanos(s), time_.frame, std::move(call)});
}

void DelayedCalls::Cancel(const SceneObject* owner, std::string_view name) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void DelayedCalls::CancelAll(const SceneObject* owner) {
  std::erase_if(calls_, [&](const Call& c) { return c.owner == owner; });
}

bool DelayedCalls::IsPending(const SceneObject* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == owner && c.name == name; });
}

void DelayedCalls::RunDue() {
  // One call at a time: a call may schedule or cancel others, so the list is
  // looked at afresh after each one.
  for (;;) {
    auto due = calls_.end();
    for (auto it = calls_.begin(); it != calls_.end(); ++it) {
      if (it->frame >= time_.frame || it->due > time_.now) continue;
      if (due == calls_.end() || it->due < due->due || (it->due == due->due && it->id < due->id)) due = it;
    }
    if (due == calls_.end()) return;
    auto call = std::move(due->call);
    calls_.erase(due);
    call();
  }
}

}  // namespace zorvane
