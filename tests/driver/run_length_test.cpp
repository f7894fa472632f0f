// The length of a headless run: where it comes from, the runs refused as too long, and the replay events dropped past the end.
#include "app/run_length.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zorvane {
namespace {

using ::testing::HasSubstr;

ReplayEvent At(double time, int line) {
  ReplayEvent e;
  e.time = time;
  e.line = line;
  return e;
}

struct LengthCase {
  std::optional<double> seconds;  // --seconds
  int fps;
  std::optional<double> replayEnd;  // the last event's time; none: no replay
  double screenshot;                // the last screenshot's time; 0: none
  double length;                    // the run's seconds, when it may run
  std::string error;                // what the refusal says, when not
};

TEST(HeadlessRunLength, ComesFromTheFlagsTheReplayOrTheLastScreenshotAndIsBounded) {
  const LengthCase cases[] = {
      {std::nullopt, 60, std::nullopt, 0, 2, ""},
      {3.5, 60, std::nullopt, 0, 3.5, ""},
      {std::nullopt, 60, 1.5, 0, 3.5, ""},
      {1, 60, 1.5, 0, 1, ""},                                     // --seconds wins, even short of the replay
      {std::nullopt, 60, 1.5, 9, 9, ""},                          // a screenshot past the tail
      {std::nullopt, 60, 86398, 0, 86400, ""},                    // the longest run
      {std::nullopt, 60, std::nullopt, 86400, 86400, ""},
      {10000, 1000, std::nullopt, 0, 10000, ""},                  // ten million frames exactly
      {std::nullopt, 1000, 9998, 0, 10000, ""},
      {std::nullopt, 60, 86398.5, 0, 0,
       "the replay's end at 86398.5 s plus its 2 s tail runs past the longest run (86400 s of game time); give "
       "--seconds 86400 or less"},
      {std::nullopt, 60, 86400, 0, 0, "runs past the longest run"},
      {10000.001, 1000, std::nullopt, 0, 0,
       "--seconds 10000.001 at --fps 1000 is 10000001 frames, more than a run may take (10000000); lower --fps or "
       "give a shorter --seconds"},
      {86400, 1000, std::nullopt, 0, 0, "is 86400000 frames"},
      {std::nullopt, 1000, 86398, 0, 0,
       "the replay's end at 86398 s plus its 2 s tail at --fps 1000 is 86400000 frames, more than a run may take "
       "(10000000); lower --fps or end the run sooner with --seconds"},
      {std::nullopt, 1000, 9998.001, 0, 0, "is 10000001 frames"},
      {std::nullopt, 1000, std::nullopt, 86400, 0, "the last --screenshot, at 86400 s, at --fps 1000 is 86400000 frames"},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "seconds " << c.seconds.value_or(-1) << " fps " << c.fps << " end "
                                      << c.replayEnd.value_or(-1) << " shot " << c.screenshot);
    DriverOptions o;
    o.seconds = c.seconds;
    o.fps = c.fps;
    if (c.screenshot > 0) o.screenshots.push_back({c.screenshot, "shot.png"});
    std::vector<ReplayEvent> events;
    if (c.replayEnd) events = {At(0, 1), At(*c.replayEnd, 2)};
    const RunLength length = HeadlessRunLength(o, events);
    if (c.error.empty()) {
      EXPECT_EQ(length.error, "");
      EXPECT_EQ(length.seconds, c.length);
    } else {
      EXPECT_THAT(length.error, HasSubstr(c.error));
    }
  }
}

TEST(DropEventsAfter, RemovesTheEventsPastTheEndAndNamesTheFirst) {
  const std::vector<ReplayEvent> events = {At(0.5, 2), At(1, 3), At(1.0000000001, 5), At(2, 6), At(2, 7)};
  struct Case {
    double seconds;
    size_t kept;
    int firstLine;  // of the dropped
  };
  // Times count in whole nanoseconds of game time, as the frames do.
  const Case cases[] = {{3, 5, 0}, {2, 5, 0}, {1.5, 3, 6}, {1, 3, 6}, {0.999999, 1, 3}, {0, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    std::vector<ReplayEvent> kept = events;
    const LateEvents late = DropEventsAfter(kept, c.seconds);
    EXPECT_EQ(kept.size(), c.kept);
    EXPECT_EQ(late.count, events.size() - c.kept);
    EXPECT_EQ(late.firstLine, c.firstLine);
  }
}

}  // namespace
}  // namespace zorvane
