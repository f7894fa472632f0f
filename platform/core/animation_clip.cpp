// Checking and ordering an authored clip's times.
#include "platform/core/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace zorvane {
namespace {

// Well past any animation, and small enough that the nanosecond count stays exact.
constexpr double MAX_CLIP_SECONDS = 86400;

}  // namespace

// Repairs the length first, since event times are checked against it. The authored events stay as
// written in out.clip.events; the repaired ones go to out.events.
PreparedClip PrepareClip(AnimationClip clip) {
  PreparedClip out;
  const std::string& name = clip.name;
  if (!std::isfinite(clip.duration) || clip.duration < 0) {
    LogError("animation '", name, "': its length ", clip.duration,
             " s is not a number of seconds >= 0; it plays as 0 s");
    clip.duration = 0;
  } else if (clip.duration > MAX_CLIP_SECONDS) {
    LogError("animation '", name, "': its length ", clip.duration, " s is longer than a day; it plays as ",
             MAX_CLIP_SECONDS, " s");
    clip.duration = MAX_CLIP_SECONDS;
  }
  out.duration = SecondsToNanos(clip.duration);

  for (const AnimationEvent& e : clip.events) {
    if (e.operation.empty()) {
      LogError("animation '", name, "': the event at ", e.time, " s names no operation; it is dropped");
      continue;
    }
    // NaN compares false with everything, so it would slip past both range checks below;
    // infinities are clamped by them.
    if (std::isnan(e.time)) {
      LogError("animation '", name, "': the event calling '", e.operation, "' has no time; it is dropped");
      continue;
    }
    Nanos at = 0;
    if (e.time < 0) {
      LogError("animation '", name, "': the event calling '", e.operation, "' at ", e.time,
               " s is before the start; it fires at 0 s");
    } else if (e.time > clip.duration) {
      LogError("animation '", name, "': the event calling '", e.operation, "' at ", e.time,
               " s is past the end; it fires at the end (", clip.duration, " s)");
      at = out.duration;
    } else {
      at = SecondsToNanos(e.time);
    }
    out.events.push_back({at, e.operation});
  }
  // The player walks this list with one index and stops at the first event not yet due. Events
  // authored at 1, 0.5 and 1 s become 0.5, 1, 1, the two at 1 keeping their order.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const PreparedClip::Event& a, const PreparedClip::Event& b) { return a.at < b.at; });
  // Moved last: name and the loop above refer into clip.
  out.clip = std::move(clip);
  return out;
}

}  // namespace zorvane
