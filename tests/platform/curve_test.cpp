// Animation curves: straight lines, held ends, Hermite shape, steps, key order.
#include "platform/core/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zorvane {
namespace {

// Evaluates curves at chosen times and compares the results with values worked out by hand. Curves
// come from the Linear, EaseInOut and Constant factories or from key lists, where each key is
// written as time, value, incoming tangent, outgoing tangent. The infinities and NaN are used both
// as times to evaluate and as broken key data.
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(CurveTest, LinearLandsExactlyOnTheLine) {
  const AnimationCurve c = AnimationCurve::Linear(0, 0, 10, 100);
  for (int i = 0; i <= 40; ++i) {
    // Quarter steps and the slope of 10 are exact in binary floating point, so the comparison can
    // demand equality instead of a tolerance.
    const float t = static_cast<float>(i) * 0.25f;
    EXPECT_EQ(c.Evaluate(t), t * 10) << t;
  }
  const AnimationCurve d = AnimationCurve::Linear(2, -1, 4, 3);
  // The slope is (3 - -1) / (4 - 2) = 2, so half a unit after the start the value is -1 + 0.5 * 2
  // = 0.
  EXPECT_EQ(d(2.5f), 0.0f);
  EXPECT_EQ(d(3.0f), 1.0f);
  EXPECT_EQ(d(3.75f), 2.5f);
}

struct HeldCase {
  std::string name;
  AnimationCurve curve;
  float first;
  float last;
};

class HeldEndsTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldEndsTest, EndValuesAreHeldBeyondTheKeys) {
  const HeldCase& c = GetParam();
  const auto& keys = c.curve.Keys();
  EXPECT_EQ(c.curve(keys.front().time), c.first);
  EXPECT_EQ(c.curve(keys.front().time - 1), c.first);
  // A curve that extended its end slope would give a huge value here, and an infinite or NaN one
  // at the infinite times.
  EXPECT_EQ(c.curve(-1e30f), c.first);
  EXPECT_EQ(c.curve(-INF), c.first);
  EXPECT_EQ(c.curve(keys.back().time), c.last);
  EXPECT_EQ(c.curve(keys.back().time + 1), c.last);
  EXPECT_EQ(c.curve(INF), c.last);
  // NaN lies neither before nor after any key, so only a finite result is required, not a
  // particular one.
  EXPECT_TRUE(std::isfinite(c.curve(NaN)));
}

INSTANTIATE_TEST_SUITE_P(
    Curves, HeldEndsTest,
    ::testing::Values(HeldCase{"Linear", AnimationCurve::Linear(1, 2, 3, 8), 2, 8},
                      HeldCase{"Falling", AnimationCurve::Linear(0, 5, 1, -5), 5, -5},
                      HeldCase{"EaseInOut", AnimationCurve::EaseInOut(0, 0, 1, 1), 0, 1},
                      HeldCase{"Constant", AnimationCurve::Constant(0, 2, 4), 4, 4},
                      HeldCase{"SingleKey", AnimationCurve({{1, 7, 3, 3}}), 7, 7}),
    [](const auto& param) { return param.param.name; });

TEST(CurveTest, NoKeysGiveZero) {
  const AnimationCurve c;
  EXPECT_EQ(c(0), 0);
  EXPECT_EQ(c(NaN), 0);
}

TEST(CurveTest, SegmentsFollowTheHermiteBasis) {
  // dt = 2, s = 0.5: h00 = h01 = 1/2, h10 = 1/8, h11 = -1/8.
  const AnimationCurve c({{0, 0, 0, 2}, {2, 1, -1, 0}});
  // Tangents are slopes per unit of time and so are scaled by dt. The terms are 0 + 0.5 + 0.5 +
  // 0.25 = 1.25.
  EXPECT_FLOAT_EQ(c(1), 0.5f * 0 + 0.125f * 2 * 2 + 0.5f * 1 + -0.125f * 2 * -1);
  // Flat tangents: the smoothstep 3s² - 2s³.
  const AnimationCurve e = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(e(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(e(0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(e(0.75f), 0.84375f);
}

TEST(CurveTest, KeysOfEqualTimeStepToTheLaterKey) {
  const AnimationCurve mid({{0, 0, 5, 5}, {1, 5, 5, 5}, {1, 10, 0, 0}, {2, 10, 0, 0}});
  // The first segment is a straight line of slope 5, so just before the step it gives about 4.995.
  // At time 1 itself the later key already applies.
  EXPECT_NEAR(mid(0.999f), 5, 0.01);
  EXPECT_EQ(mid(1), 10);
  EXPECT_EQ(mid(1.5f), 10);

  const AnimationCurve atEnd({{0, 0, 0, 0}, {1, 5, 0, 0}, {1, 10, 0, 0}});
  EXPECT_EQ(atEnd(1), 10);
  EXPECT_EQ(atEnd(2), 10);

  const AnimationCurve atStart({{0, 3, 0, 0}, {0, 7, 0, 0}, {1, 7, 0, 0}});
  // Before the first key the first of the equal keys is held, while at their shared time the last
  // of them wins.
  EXPECT_EQ(atStart(-1), 3);
  EXPECT_EQ(atStart(0), 7);
}

TEST(CurveTest, UnsortedKeysAreSortedByTime) {
  const AnimationCurve sorted({{0, 0, 1, 1}, {1, 1, 0, 0}, {3, -2, 0, 0}});
  const AnimationCurve shuffled({{3, -2, 0, 0}, {0, 0, 1, 1}, {1, 1, 0, 0}});
  ASSERT_EQ(shuffled.Keys().size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shuffled.Keys()[i].time, sorted.Keys()[i].time);
  // Matching times alone would not show that values and tangents moved along with their keys, so
  // the curves are also compared between and beyond the keys.
  for (const float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f}) {
    EXPECT_EQ(shuffled(t), sorted(t));
  }
}

TEST(CurveTest, NonFiniteTangentHoldsUntilTheNextKey) {
  // Either tangent of a segment can break it: here the outgoing one of its first key, below the
  // incoming one of its second. Both hold the value 1 until time 1.
  const AnimationCurve c({{0, 1, 0, INF}, {1, 4, 0, 0}});
  EXPECT_EQ(c(0.5f), 1);
  EXPECT_EQ(c(1), 4);
  const AnimationCurve broken({{0, 1, 0, 0}, {1, 4, NaN, 0}});
  EXPECT_EQ(broken(0.5f), 1);
}

TEST(CurveTest, KeysWithoutATimeAreDropped) {
  // NaN compares false with everything, so such a key has no place in an order by time. The two
  // keys left form a line of slope 1.
  const AnimationCurve c({{NaN, 100, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}});
  ASSERT_EQ(c.Keys().size(), 2u);
  EXPECT_EQ(c(0.5f), 0.5f);
}

TEST(CurveTest, LinearWithEqualTimesIsAStep) {
  // The slope would be 4 / 0. The two keys are kept as a step instead: 2 before time 1, and 6 from
  // then on.
  const AnimationCurve c = AnimationCurve::Linear(1, 2, 1, 6);
  EXPECT_EQ(c(0), 2);
  EXPECT_EQ(c(1), 6);
  EXPECT_EQ(c(2), 6);
}

}  // namespace
}  // namespace zorvane
