// The length of a headless run, worked out and checked before the run starts.
#include "app/run_length.h"

#include <algorithm>
#include <cmath>

#include "app/screenshots.h"
#include "platform/core/game_time.h"

namespace zorvane {

// An explicit --seconds wins even when a screenshot or replay event falls later. Otherwise the
// later of the last screenshot and the replay's end plus tail decides.
RunLength HeadlessRunLength(const DriverOptions& o, const std::vector<ReplayEvent>& events) {
  const double lastShot = LastScreenshotTime(o.screenshots);
  // The last event is the latest, because ParseReplay refuses times that go back.
  const double replayEnd = events.empty() ? 0 : events.back().time;
  RunLength length;
  // What the length comes from, for the message that refuses it.
  std::string source;
  if (o.seconds) {
    length.seconds = *o.seconds;
    source = "--seconds " + FormatNumber(*o.seconds);
  } else if (lastShot > replayEnd + REPLAY_TAIL_SECONDS) {
    length.seconds = lastShot;
    source = "the last --screenshot, at " + FormatNumber(lastShot) + " s,";
  } else {
    length.seconds = replayEnd + REPLAY_TAIL_SECONDS;
    source = events.empty() ? "the default length of " + FormatNumber(length.seconds) + " s"
                            : "the replay's end at " + FormatNumber(replayEnd) + " s plus its " +
                                  FormatNumber(REPLAY_TAIL_SECONDS) + " s tail";
  }
  if (length.seconds > MAX_RUN_SECONDS) {
    length.error = source + " runs past the longest run (" + FormatNumber(MAX_RUN_SECONDS) +
                   " s of game time); give --seconds " + FormatNumber(MAX_RUN_SECONDS) + " or less";
    // One error is enough, so the frame count is not checked as well; `seconds` stays filled in
    // beside the error.
    return length;
  }
  // A partial frame counts as a whole one: 1.01 s at 60 fps is 60.6, so 61 frames. The count stays
  // a double, so a huge product cannot overflow an integer before the comparison.
  const double frames = std::ceil(length.seconds * o.fps);
  if (frames > MAX_RUN_FRAMES) {
    length.error = source + " at --fps " + std::to_string(o.fps) + " is " + FormatNumber(frames) +
                   " frames, more than a run may take (" + FormatNumber(MAX_RUN_FRAMES) +
                   "); lower --fps or " + (o.seconds ? "give a shorter --seconds" : "end the run sooner with --seconds");
  }
  return length;
}

LateEvents DropEventsAfter(std::vector<ReplayEvent>& events, double seconds) {
  const Nanos end = SecondsToNanos(seconds);
  // Both times are compared in nanoseconds after the same conversion, so an event exactly at the
  // end stays. Time order makes everything from the first late event on late too.
  const auto late = std::find_if(events.begin(), events.end(),
                                 [end](const ReplayEvent& e) { return SecondsToNanos(e.time) > end; });
  LateEvents dropped;
  dropped.count = static_cast<size_t>(events.end() - late);
  // Read before the erase, which invalidates `late`; with nothing to drop, firstLine stays 0.
  if (late != events.end()) dropped.firstLine = late->line;
  events.erase(late, events.end());
  return dropped;
}

}  // namespace zorvane
