// Interpolation and the easing rule: t clamped, exact ends, known steps, and
// eases that settle on their targets instead of creeping on.
#include "platform/core/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace zorvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Lerp, ClampsTAndGivesTheEndsExactly) {
  struct Case {
    float a, b, t, want;
  };
  const Case cases[] = {
      {2, 4, 0.25f, 2.5f}, {2, 4, 0, 2},      {2, 4, -1, 2},  {2, 4, 1, 4},
      {2, 4, 7, 4},        {2, 4, kNaN, 2},   {4, 2, 0.5f, 3},
      // a + (b - a) would round away from b here; the end is b itself.
      {1e8f, 1, 1, 1},     {0.1f, 0.7f, 1, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b) + " at " + std::to_string(c.t));
    EXPECT_EQ(Lerp(c.a, c.b, c.t), c.want);
  }
  EXPECT_EQ(Lerp(glm::vec2(0, 1), glm::vec2(1, 3), 0.5f), glm::vec2(0.5f, 2));
  EXPECT_EQ(Lerp(glm::vec3(0, 1, 2), glm::vec3(2, 1, 0), 2.0f), glm::vec3(2, 1, 0));
  EXPECT_EQ(Lerp(glm::vec4(0, 0, 0, 1), glm::vec4(1, 0.5f, 0.25f, 0), 0.5f), glm::vec4(0.5f, 0.25f, 0.125f, 0.5f));
}

TEST(Ease, OneFrameCoversDeltaTimesRateOfTheWayWithinTheClamp) {
  struct Case {
    const char* name;
    float value, target, delta, rate, want;
  };
  const Case cases[] = {
      {"a frame at 60 and rate 9", 0, 1, 1.0f / 60, 9, 0.15f},
      {"downward", 1, 0.5f, 0.1f, 7, 0.65f},
      {"a huge delta lands exactly", 0.3f, 0.9f, 1e6f, 8, 0.9f},
      {"an endless delta lands exactly", 0.3f, 0.9f, kInf, 8, 0.9f},
      {"a delta of exactly one step lands", 0.3f, 0.9f, 0.125f, 8, 0.9f},
      {"zero delta changes nothing", 0.3f, 0.9f, 0, 8, 0.3f},
      {"a negative delta changes nothing", 0.3f, 0.9f, -0.5f, 8, 0.3f},
      {"a delta that is not a number changes nothing", 0.3f, 0.9f, kNaN, 8, 0.3f},
      {"rate zero changes nothing", 0.3f, 0.9f, 0.1f, 0, 0.3f},
      {"a value at its target stays", 0.9f, 0.9f, 0.1f, 8, 0.9f},
      {"within the settle distance lands", 0.9f - 1e-5f, 0.9f, 1.0f / 60, 8, 0.9f},
      {"the settle distance grows with a large target", 1999.99f, 2000, 1.0f / 60, 8, 2000},
      {"a broken value recovers", kNaN, 0.5f, 1.0f / 60, 8, 0.5f},
      {"an endless value recovers", kInf, 0.5f, 1.0f / 60, 8, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(Ease(c.value, c.target, c.delta, c.rate), c.want);
  }
  // Two frames at 60 and rate 9: 1 - 0.85^2 of the way.
  EXPECT_FLOAT_EQ(Ease(Ease(0, 1, 1.0f / 60, 9), 1, 1.0f / 60, 9), 0.2775f);
  // Landing is exact, not merely near.
  EXPECT_EQ(Ease(0.3f, 0.9f, 1e6f, 8), 0.9f);
  EXPECT_EQ(Ease(0.9f - 1e-5f, 0.9f, 1.0f / 60, 8), 0.9f);
  EXPECT_NE(Ease(0.9f - 1e-3f, 0.9f, 1.0f / 60, 8), 0.9f);
}

TEST(Ease, VectorsAndColoursEaseComponentByComponent) {
  const glm::vec4 from{0, 1, 0.5f, 1}, to{1, 0, 0.5f, 0};
  const float dt = 1.0f / 60;
  const glm::vec4 step = Ease(from, to, dt, 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(step[i], Ease(from[i], to[i], dt, 8)) << i;
  const glm::vec3 v = Ease(glm::vec3(0, 2, 4), glm::vec3(1, 2, 0), 0.05f, 10);
  EXPECT_EQ(v, glm::vec3(0.5f, 2, 2));
  EXPECT_EQ(Ease(from, to, 0, 8), from);
  EXPECT_EQ(Ease(from, to, 10, 8), to);
}

// The frame loop skips frames whose picture did not change, so every ease
// must come to rest on its target, soon, and stay there; and on the way it
// never overshoots or turns back.
TEST(Ease, SettlesExactlyOnItsTargetAndStaysThere) {
  struct Way {
    float from, to;
  };
  const Way ways[] = {{0, 1}, {1, 0}, {0.25f, 0.4f}, {1, 0.4f}, {0.8f, 0}, {-3, 2}};
  for (float rate : {6.3f, 7.0f, 8.0f, 8.3f, 9.0f}) {
    for (int fps : {10, 30, 60, 144}) {
      for (const Way& w : ways) {
        SCOPED_TRACE("rate " + std::to_string(rate) + " at " + std::to_string(fps) + " fps, " +
                     std::to_string(w.from) + " -> " + std::to_string(w.to));
        const float dt = 1.0f / static_cast<float>(fps);
        float value = w.from;
        int frames = 0;
        while (value != w.to && frames < 100 * fps) {
          const float next = Ease(value, w.to, dt, rate);
          ASSERT_LE(std::abs(w.to - next), std::abs(w.to - value));
          ASSERT_TRUE((w.to - next) * (w.to - w.from) >= 0) << "overshot at frame " << frames;
          value = next;
          ++frames;
        }
        ASSERT_EQ(value, w.to);
        // Within two seconds of game time, whatever the frame rate.
        EXPECT_LE(static_cast<float>(frames) * dt, 2.0f);
        for (int i = 0; i < fps; ++i) value = Ease(value, w.to, dt, rate);
        EXPECT_EQ(value, w.to);
      }
    }
  }
  glm::vec4 colour{0.1f, 0.9f, 0.3f, 1};
  const glm::vec4 target{0.7f, 0.2f, 0.3f, 0};
  for (int i = 0; i < 120; ++i) colour = Ease(colour, target, 1.0f / 60, 8);
  EXPECT_EQ(colour, target);
}

}  // namespace
}  // namespace zorvane
