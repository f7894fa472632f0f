// The page's one pointer and its frame pacing: touches and mouse as one
// pointer in the game's pixels, a touch's mouse copies dropped; animation
// frames run at the target rate by skipping, whatever the screen's refresh.
#include "platform/web/web_pointer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/web/frame_skipper.h"

namespace zorvane {
namespace {

// A 390 x 844 CSS page on a screen of 3 pixels to the CSS pixel.
const CanvasMetrics kPhone{390, 844, 1170, 2532};

TEST(WebPointer, PositionsAreScreenPixelsFromTheBottomLeft) {
  const glm::vec2 p = CanvasPixels({10, 4}, kPhone);
  EXPECT_FLOAT_EQ(p.x, 30);
  EXPECT_FLOAT_EQ(p.y, 2532 - 12);
}

TEST(WebPointer, TheFirstFingerOwnsThePointerUntilItLifts) {
  WebPointer pointer;
  auto down = pointer.TouchStart(1, {10, 10}, 0, kPhone);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->phase, PointerPhase::Down);
  EXPECT_FALSE(pointer.TouchStart(2, {50, 50}, 1, kPhone));  // a second finger
  EXPECT_FALSE(pointer.TouchMove(2, {60, 60}, 2, kPhone));
  EXPECT_FALSE(pointer.TouchMove(1, {10, 10}, 3, kPhone));  // no movement
  auto move = pointer.TouchMove(1, {20, 10}, 4, kPhone);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->phase, PointerPhase::Move);
  EXPECT_FALSE(pointer.TouchEnd(2, glm::dvec2{60, 60}, 5, kPhone));
  auto up = pointer.TouchEnd(1, glm::dvec2{30, 10}, 6, kPhone);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->phase, PointerPhase::Up);
  EXPECT_FLOAT_EQ(up->position.x, 90);
  EXPECT_FALSE(pointer.IsDown());
}

TEST(WebPointer, ACancelledTouchLetsGoWhereItWasLastSeen) {
  WebPointer pointer;
  pointer.TouchStart(7, {10, 10}, 0, kPhone);
  pointer.TouchMove(7, {40, 10}, 1, kPhone);
  auto up = pointer.TouchEnd(7, std::nullopt, 2, kPhone);
  ASSERT_TRUE(up);
  EXPECT_FLOAT_EQ(up->position.x, 120);
}

TEST(WebPointer, MouseEventsThatFollowATouchAreDropped) {
  WebPointer pointer;
  pointer.TouchStart(1, {10, 10}, 1000, kPhone);
  pointer.TouchEnd(1, glm::dvec2{10, 10}, 1050, kPhone);
  // The browser's own copies of the tap.
  EXPECT_FALSE(pointer.MouseDown(0, {10, 10}, 1060, kPhone));
  EXPECT_FALSE(pointer.MouseUp(0, {10, 10}, 1070, kPhone));
  // A real mouse, later on.
  EXPECT_TRUE(pointer.MouseDown(0, {10, 10}, 1050 + WebPointer::TOUCH_SHADOW_MS + 1, kPhone));
}

TEST(WebPointer, OnlyTheMainMouseButtonPresses) {
  WebPointer pointer;
  EXPECT_FALSE(pointer.MouseDown(2, {10, 10}, 0, kPhone));
  EXPECT_FALSE(pointer.MouseMove({20, 20}, 1, kPhone));  // hovering
  ASSERT_TRUE(pointer.MouseDown(0, {10, 10}, 2, kPhone));
  EXPECT_FALSE(pointer.MouseUp(2, {10, 10}, 4, kPhone));
  EXPECT_TRUE(pointer.MouseMove({20, 20}, 5, kPhone));
  EXPECT_TRUE(pointer.MouseUp(0, {20, 20}, 6, kPhone));
}

TEST(WebPointer, ReleaseLetsAHeldPointerGo) {
  WebPointer pointer;
  EXPECT_FALSE(pointer.Release());
  pointer.MouseDown(0, {10, 10}, 0, kPhone);
  auto up = pointer.Release();
  ASSERT_TRUE(up);
  EXPECT_EQ(up->phase, PointerPhase::Up);
  EXPECT_FALSE(pointer.IsDown());
}

// How many of one second's animation frames at `refreshHz` run: on a
// refresh that is no multiple of the target, the turns fall unevenly but
// keep the rate.
int FramesRun(double refreshHz, int target, double jitterMs = 0) {
  FrameSkipper skipper;
  int run = 0;
  for (int i = 0; i < static_cast<int>(refreshHz); ++i) {
    const double t = 1000.0 * i / refreshHz + ((i % 2) ? jitterMs : -jitterMs);
    if (skipper.Due(t, target)) ++run;
  }
  return run;
}

TEST(FrameSkipper, RunsAtTheTargetRateOnAnyRefresh) {
  const struct {
    double refresh;
    int target;
    int expected;
  } cases[] = {
      {60, 60, 60}, {60, 30, 30}, {120, 60, 60}, {120, 30, 30}, {90, 30, 30}, {60, -1, 60}, {144, 60, 60}, {75, 60, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refresh << " Hz at " << c.target);
    EXPECT_EQ(FramesRun(c.refresh, c.target), c.expected);
    EXPECT_EQ(FramesRun(c.refresh, c.target, 1.0), c.expected);
  }
}

TEST(FrameSkipper, StartsAfreshAfterAPause) {
  FrameSkipper skipper;
  EXPECT_TRUE(skipper.Due(0, 30));
  EXPECT_TRUE(skipper.Due(5000, 30));  // the page was hidden
  EXPECT_FALSE(skipper.Due(5016.7, 30));
  EXPECT_TRUE(skipper.Due(5033.3, 30));
}

}  // namespace
}  // namespace zorvane
