// Frame-rate settings and the adaptive resolution: when the board steps its
// rendering size down and back up, the sizes it picks, and the one-time
// screen set-up every scene asks for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "features/adaptive_resolution_manager.h"
#include "features/game_settings.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

using ::testing::AnyOf;
using ::testing::Eq;

struct Size {
  int width, height;
  friend bool operator==(Size, Size) = default;
  friend std::ostream& operator<<(std::ostream& os, Size s) { return os << s.width << "x" << s.height; }
};

Size SizeOf(const Display& d) { return {d.RenderWidth(), d.RenderHeight()}; }

// Every test starts from the settings of a fresh process and leaves them so.
class FrameRateTest : public ::testing::Test {
 protected:
  FrameRateTest() { GameSettings::ResetForTests(); }
  ~FrameRateTest() override { GameSettings::ResetForTests(); }
};

HeadlessOptions TallScreenAt(int fps) {
  HeadlessOptions o;
  o.framesPerSecond = fps;
  o.screenWidth = 1080;
  o.screenHeight = 2160;
  return o;
}

// A board on the headless back end, ticking the manager last in each frame.
struct HeadlessBoard {
  explicit HeadlessBoard(int fps) : platform(TallScreenAt(fps)), manager(platform.GetRuntime()) {
    display().OnResolutionChanged.Subscribe([this](int, int) { ++resolutionChanges; });
  }

  Display& display() { return platform.GetDisplay(); }

  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      platform.GetRuntime().RunFrame();
      manager.FrameFinished();
    }
  }

  // Ticks until the scale level changes; returns the frames that took, or
  // `limit` + 1 if it did not change.
  int FramesUntilLevelChanges(int limit) {
    const int32_t before = manager.ScaleLevel();
    for (int n = 1; n <= limit; ++n) {
      Tick(1);
      if (manager.ScaleLevel() != before) return n;
    }
    return limit + 1;
  }

  HeadlessPlatform platform;
  AdaptiveResolutionManager manager;
  int resolutionChanges = 0;
};

// A board whose frame durations the test picks.
struct FakeBoard {
  explicit FakeBoard(int width = 1080, int height = 2160, bool fullScreen = false) : display(width, height) {
    display.SetResolution(width, height, fullScreen);
  }

  void Frame(double seconds) {
    time.delta = SecondsToNanos(seconds);
    manager.FrameFinished();
  }
  void Play(int fps, int frames) {
    for (int i = 0; i < frames; ++i) Frame(1.0 / fps);
  }
  int FramesUntilLevelChanges(int fps, int limit) {
    const int32_t before = manager.ScaleLevel();
    for (int n = 1; n <= limit; ++n) {
      Frame(1.0 / fps);
      if (manager.ScaleLevel() != before) return n;
    }
    return limit + 1;
  }
  // `frames` frames lasting `seconds` in all: quick 1/64 s frames and a last
  // one making up the rest. Every duration is a sum of halves, so the float
  // sums are exact and the average is exactly frames / seconds.
  void Run(int frames, double seconds) {
    Play(64, frames - 1);
    Frame(seconds - (frames - 1) / 64.0);
  }
  // One frame long enough to end a short cycle on its own: a step down.
  void Stall() { Frame(2.5); }
  // Two stalls reach the lowest level. A third, long enough to end the long
  // cycle too, keeps it there (the long cycle saw nothing fast) and leaves
  // both cycles starting afresh.
  void DropToLowest() {
    Stall();
    Stall();
    Frame(5.5);
  }

  Display display;
  FrameTime time;
  AdaptiveResolutionManager manager{display, time};
};

// 40 frames at 20 fps make exactly 2 s, which is not past the cycle; their
// float deltas add up to a hair under it, so the step comes on frame 41. The
// checks take 40 too, since a hair over would be just as right.
TEST_F(FrameRateTest, SlowCyclesStepTheResolutionDownToTheLowestLevel) {
  HeadlessBoard board(20);

  EXPECT_THAT(board.FramesUntilLevelChanges(100), AnyOf(Eq(40), Eq(41)));
  EXPECT_EQ(board.manager.ScaleLevel(), 1);
  EXPECT_EQ(SizeOf(board.display()), (Size{864, 1728}));

  EXPECT_THAT(board.FramesUntilLevelChanges(100), AnyOf(Eq(40), Eq(41)));
  EXPECT_EQ(board.manager.ScaleLevel(), 0);
  EXPECT_EQ(SizeOf(board.display()), (Size{648, 1296}));

  // Half a minute more, across short and long cycles, at the lowest level.
  board.Tick(600);
  EXPECT_EQ(board.manager.ScaleLevel(), 0);
  EXPECT_EQ(SizeOf(board.display()), (Size{648, 1296}));
  EXPECT_EQ(board.resolutionChanges, 2);
}

TEST_F(FrameRateTest, FastPlayAtFullResolutionChangesNothing) {
  HeadlessBoard board(58);
  board.Tick(58 * 25);
  EXPECT_EQ(board.manager.ScaleLevel(), AdaptiveResolutionManager::MAX_SCALE_LEVEL);
  EXPECT_EQ(SizeOf(board.display()), (Size{1080, 2160}));
  EXPECT_EQ(board.resolutionChanges, 0);
}

// 580 frames at 58 fps make exactly 10 s; their float deltas add up to a hair
// over it, so the step comes on frame 580 (581 would be as right).
TEST_F(FrameRateTest, FastLongCyclesStepTheResolutionBackUp) {
  FakeBoard board;
  board.DropToLowest();
  ASSERT_EQ(board.manager.ScaleLevel(), 0);
  ASSERT_EQ(board.manager.LongFrameCount(), 0);

  EXPECT_THAT(board.FramesUntilLevelChanges(58, 700), AnyOf(Eq(580), Eq(581)));
  EXPECT_EQ(board.manager.ScaleLevel(), 1);
  EXPECT_EQ(SizeOf(board.display), (Size{864, 1728}));

  EXPECT_THAT(board.FramesUntilLevelChanges(58, 700), AnyOf(Eq(580), Eq(581)));
  EXPECT_EQ(board.manager.ScaleLevel(), 2);
  EXPECT_EQ(SizeOf(board.display), (Size{1080, 2160}));
}

// Averages right on a threshold; exact, see FakeBoard::Run.
TEST_F(FrameRateTest, ShortCyclesStepDownOnlyBelow24Fps) {
  struct Case {
    int frames;
    double seconds;
    int32_t level;
  };
  const Case cases[] = {
      {51, 2.125, 2},  // 24 fps
      {50, 2.125, 1},  // 23.5 fps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    FakeBoard board;
    board.Run(c.frames, c.seconds);
    ASSERT_EQ(board.manager.FrameCount(), 0) << "the cycle should end on the last frame";
    EXPECT_EQ(board.manager.ScaleLevel(), c.level);
  }
}

TEST_F(FrameRateTest, LongCyclesStepUpOnlyAboveNineTenthsOfTheCap) {
  struct Case {
    int32_t cap;
    int frames;  // over 11 s
    int32_t level;
  };
  const Case cases[] = {
      {GameSettings::LIMIT_FRAME_RATE, 297, 0},  // 27 fps
      {GameSettings::LIMIT_FRAME_RATE, 298, 1},  // 27.1 fps
      {GameSettings::MAX_FRAME_RATE, 298, 0},
      {GameSettings::MAX_FRAME_RATE, 594, 0},  // 54 fps
      {GameSettings::MAX_FRAME_RATE, 595, 1},  // 54.1 fps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cap " << c.cap << ", " << c.frames << " frames");
    GameSettings::ACTIVE_MAX_FRAME_RATE = c.cap;
    FakeBoard board;
    board.DropToLowest();
    board.Run(c.frames, 11.0);
    ASSERT_EQ(board.manager.LongFrameCount(), 0) << "the long cycle should end on the last frame";
    EXPECT_EQ(board.manager.ScaleLevel(), c.level);
    EXPECT_EQ(board.display.RenderWidth(), c.level == 1 ? 864 : 648);
  }
}

TEST_F(FrameRateTest, ACycleOfExactlyItsLengthStaysOpenUntilTheNextFrame) {
  FakeBoard slow;
  slow.Play(16, 32);  // 2 s
  EXPECT_EQ(slow.manager.FrameCount(), 32);
  EXPECT_EQ(slow.manager.ScaleLevel(), 2);
  slow.Play(16, 1);
  EXPECT_EQ(slow.manager.ScaleLevel(), 1);

  FakeBoard fast;
  fast.DropToLowest();
  fast.Play(64, 640);  // 10 s
  EXPECT_EQ(fast.manager.LongFrameCount(), 640);
  EXPECT_EQ(fast.manager.ScaleLevel(), 0);
  fast.Play(64, 1);
  EXPECT_EQ(fast.manager.ScaleLevel(), 1);
}

// At level 1 one 8 s frame ends both cycles: the short one asks for level 0,
// the long one (2 frames in 10.5 s) for level 1, and the long one decides.
TEST_F(FrameRateTest, WhenBothCyclesEndTogetherTheLongOneDecides) {
  FakeBoard board;
  board.Stall();
  ASSERT_EQ(board.manager.ScaleLevel(), 1);
  board.Frame(8.0);
  EXPECT_EQ(board.manager.LongFrameCount(), 0);
  EXPECT_EQ(board.manager.FrameCount(), 0);
  EXPECT_EQ(board.manager.ScaleLevel(), 1);
}

TEST_F(FrameRateTest, LevelsScaleTheFullSizeAndTruncate) {
  struct Case {
    Size full;
    bool fullScreen;
    Size level1, level0;
  };
  const Case cases[] = {
      {{1080, 2160}, false, {864, 1728}, {648, 1296}},
      {{1080, 1920}, true, {864, 1536}, {648, 1152}},
      {{1081, 2161}, false, {864, 1728}, {648, 1296}},  // 864.8 x 1728.8, 648.6 x 1296.6
      {{1, 1}, false, {1, 1}, {1, 1}},                  // never below a pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    FakeBoard board(c.full.width, c.full.height, c.fullScreen);
    board.Stall();
    EXPECT_EQ(SizeOf(board.display), c.level1);
    board.Stall();
    EXPECT_EQ(SizeOf(board.display), c.level0);
    EXPECT_EQ(board.display.FullScreen(), c.fullScreen);
  }
}

// A board scene started while the last one's lowered resolution is in force.
TEST_F(FrameRateTest, AManagerTakesTheSizeInForceAsItsFullSize) {
  FakeBoard board;
  board.Stall();
  ASSERT_EQ(SizeOf(board.display), (Size{864, 1728}));

  AdaptiveResolutionManager next(board.display, board.time);
  EXPECT_EQ(next.ScaleLevel(), AdaptiveResolutionManager::MAX_SCALE_LEVEL);
  EXPECT_EQ(next.InitialWidth(), 864);
  EXPECT_EQ(next.InitialHeight(), 1728);
  board.time.delta = SecondsToNanos(2.5);
  next.FrameFinished();
  EXPECT_EQ(SizeOf(board.display), (Size{691, 1382}));  // 691.2 x 1382.4
}

// A window resized, or a phone turned, while the resolution is lowered: the
// new screen is the full size, and the level in force applies to it.
TEST_F(FrameRateTest, ANewScreenBecomesTheFullSizeAtTheLevelInForce) {
  FakeBoard board;
  board.Stall();
  ASSERT_EQ(board.manager.ScaleLevel(), 1);
  board.display.SetScreenSize(2160, 1080);
  EXPECT_EQ(board.manager.InitialWidth(), 2160);
  EXPECT_EQ(board.manager.InitialHeight(), 1080);
  EXPECT_EQ(SizeOf(board.display), (Size{1728, 864}));
  EXPECT_EQ(board.display.Width(), 2160);
  // The next step is taken from the new size, not the old one's aspect.
  board.Stall();
  EXPECT_EQ(SizeOf(board.display), (Size{1296, 648}));
  // At full resolution a new screen is drawn at its own size.
  FakeBoard full;
  full.display.SetScreenSize(720, 1280);
  EXPECT_EQ(SizeOf(full.display), (Size{720, 1280}));
  EXPECT_EQ(full.manager.InitialWidth(), 720);
  // A report of the same size is no resize.
  int changes = 0;
  full.display.OnScreenSizeChanged.Subscribe([&changes](int, int) { ++changes; });
  full.display.SetScreenSize(720, 1280);
  EXPECT_EQ(changes, 0);
}

TEST_F(FrameRateTest, FramesWithoutTimeLeaveTheLevelAlone) {
  FakeBoard board;
  EXPECT_EQ(board.manager.ComputeDownscaleLevel(), 2);
  EXPECT_EQ(board.manager.ComputeUpscaleLevel(), 2);
  for (int i = 0; i < 1000; ++i) board.Frame(0.0);
  EXPECT_EQ(board.manager.ScaleLevel(), 2);
  EXPECT_EQ(SizeOf(board.display), (Size{1080, 2160}));
}

TEST_F(FrameRateTest, FirstInitSetsTheScreenUpWithTheCapInForce) {
  for (int32_t cap : {GameSettings::MAX_FRAME_RATE, GameSettings::LIMIT_FRAME_RATE}) {
    SCOPED_TRACE(cap);
    GameSettings::ResetForTests();
    GameSettings::ACTIVE_MAX_FRAME_RATE = cap;
    Display display(1080, 2160);
    GameSettings::Init(display);
    EXPECT_TRUE(GameSettings::initialized);
    EXPECT_EQ(display.TargetFrameRate(), cap);
    EXPECT_FALSE(display.MultiTouchEnabled());
    EXPECT_EQ(display.VSyncCount(), 0);
    EXPECT_EQ(display.Orientation(), ScreenOrientation::Portrait);
  }
}

TEST_F(FrameRateTest, LaterInitsLeaveTheScreenAlone) {
  Display display(1080, 2160);
  GameSettings::Init(display);
  GameSettings::ACTIVE_MAX_FRAME_RATE = GameSettings::LIMIT_FRAME_RATE;
  display.SetMultiTouchEnabled(true);
  GameSettings::Init(display);
  EXPECT_EQ(display.TargetFrameRate(), GameSettings::MAX_FRAME_RATE);
  EXPECT_TRUE(display.MultiTouchEnabled());

  Display other(1080, 2160);
  GameSettings::Init(other);
  EXPECT_EQ(other.TargetFrameRate(), -1);
  EXPECT_EQ(other.VSyncCount(), 1);
  EXPECT_EQ(other.Orientation(), ScreenOrientation::AutoRotation);
}

}  // namespace
}  // namespace zorvane
