// The seeded generator: replayable sequences, range bounds and lack of bias.
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace zorvane {
namespace {

// Checks the seeded generator at three levels: raw 32-bit words, whole-number ranges and float
// ranges. NextU32 and both forms of Range draw from a Random, so their results depend on the seed
// and on the draws made before. FloatInRange takes its step as an argument instead, which lets the
// float mapping be tested at chosen steps. Seeds are fixed, so the statistical checks see the same
// draws on each run and cannot fail by chance now and then.
TEST(RandomTest, MatchesReferencePcg32) {
  // First outputs of the reference pcg32 demo, seeded with 42 on stream 54.
  Random rng(42);
  for (const uint32_t expected :
       {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
    EXPECT_EQ(rng.NextU32(), expected);
  }
}

// Pinned so a change to the range mappings, which would change every seeded
// replay, cannot slip in unnoticed.
TEST(RandomTest, RangesGiveTheSameFirstValuesAsEver) {
  Random rng(2019);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(rng.Range(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{94, 49, 7, 45, 99, 33}));
  // The floats come from the same generator after the six integers, so they also pin how many raw
  // words the integer draws used up.
  std::vector<float> floats;
  for (int i = 0; i < 4; ++i) floats.push_back(rng.Range(-1.0f, 1.0f));
  EXPECT_EQ(floats,
            (std::vector<float>{0.236277342f, 0.303753257f, -0.0549060106f, -0.990003109f}));
}

TEST(RandomTest, SameSeedReplaysAndReseedingRestarts) {
  Random a(7), b(7), c(8);
  std::vector<uint32_t> first;
  // Two seeds may agree on a single word by chance, so one mismatch in the hundred draws is
  // enough.
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.NextU32());
    EXPECT_EQ(first.back(), b.NextU32());
    differs |= first.back() != c.NextU32();
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  for (const uint32_t v : first) EXPECT_EQ(a.NextU32(), v);
}

struct IntRangeCase {
  int min;
  int max;
};

class IntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(IntRangeTest, StaysInHalfOpenRange) {
  const auto [min, max] = GetParam();
  Random rng(1);
  for (int i = 0; i < 5000; ++i) {
    const int v = rng.Range(min, max);
    EXPECT_GE(v, min);
    EXPECT_LT(v, max);
  }
}

// The upper end is never drawn: {0, 1} can only give 0. INT_MIN to INT_MAX is 4294967295 wide and
// -1 to INT_MAX is 2147483648, so neither width fits an int.
INSTANTIATE_TEST_SUITE_P(Ranges, IntRangeTest,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 10},
                                           IntRangeCase{-5, 5}, IntRangeCase{INT_MIN, INT_MAX},
                                           IntRangeCase{INT_MIN, INT_MIN + 2},
                                           IntRangeCase{INT_MAX - 2, INT_MAX},
                                           IntRangeCase{-1, INT_MAX}));

// An empty or reversed range gives its first argument: Range(5, 3) is 5, not a value between 3 and
// 5.
TEST(RandomTest, EmptyIntRangeGivesMin) {
  Random rng(1);
  EXPECT_EQ(rng.Range(5, 5), 5);
  EXPECT_EQ(rng.Range(5, 3), 5);
  EXPECT_EQ(rng.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(RandomTest, FullIntRangeReachesBothSigns) {
  Random rng(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    const int v = rng.Range(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, SmallIntRangeIsUniform) {
  Random rng(11);
  constexpr int BUCKETS = 10, DRAWS = 100'000;
  std::array<int, BUCKETS> counts{};
  for (int i = 0; i < DRAWS; ++i) ++counts[static_cast<size_t>(rng.Range(0, BUCKETS))];
  double chi2 = 0;
  // Each bucket expects 10 000 draws; one holding 10 100 adds 100 * 100 / 10 000 = 1.
  for (const int n : counts) chi2 += std::pow(n - DRAWS / BUCKETS, 2) / (DRAWS / BUCKETS);
  // 9 degrees of freedom: 27.9 is the 0.1 % tail; this bound only catches real faults.
  EXPECT_LT(chi2, 40.0);
}

TEST(RandomTest, WideIntRangeHasNoModuloBias) {
  // 3·2^30 values: a modulo would give the lowest third of them twice the
  // chance, and a multiply without rejection would favour every third value.
  constexpr int64_t WIDTH = 3LL << 30;
  const int min = INT_MIN;
  const int max = static_cast<int>(INT_MIN + WIDTH);
  Random rng(5);
  constexpr int DRAWS = 30'000;
  int lowThird = 0, everyThird = 0;
  for (int i = 0; i < DRAWS; ++i) {
    // Widened before subtracting, because the offset can reach 3221225471, past INT_MAX.
    const int64_t offset = static_cast<int64_t>(rng.Range(min, max)) - min;
    lowThird += offset < WIDTH / 3;
    everyThird += offset % 3 == 0;
  }
  // Expect 10 000 each, standard deviation about 82; bias would give 15 000.
  EXPECT_NEAR(lowThird, DRAWS / 3, 600);
  EXPECT_NEAR(everyThird, DRAWS / 3, 600);
}

struct FloatRangeCase {
  float min;
  float max;
};

class FloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

// Step 0 is min and FLOAT_RANGE_STEPS is max, both without rounding error; larger steps stay at
// max.
TEST_P(FloatRangeTest, StepsMapOntoBothEndsExactly) {
  const auto [min, max] = GetParam();
  EXPECT_EQ(FloatInRange(0, min, max), min);
  EXPECT_EQ(FloatInRange(FLOAT_RANGE_STEPS, min, max), max);
  EXPECT_EQ(FloatInRange(UINT32_MAX, min, max), max);
}

TEST_P(FloatRangeTest, DrawsStayBetweenTheEnds) {
  const auto [min, max] = GetParam();
  const float lo = std::fmin(min, max), hi = std::fmax(min, max);
  Random rng(9);
  for (int i = 0; i < 5000; ++i) {
    const float v = rng.Range(min, max);
    EXPECT_GE(v, lo);
    EXPECT_LE(v, hi);
  }
  // The stride is one short of a sixty-fourth, so the steps drift off the even fractions.
  for (uint32_t step = 0; step <= FLOAT_RANGE_STEPS; step += FLOAT_RANGE_STEPS / 64 - 1) {
    const float v = FloatInRange(step, min, max);
    EXPECT_GE(v, lo);
    EXPECT_LE(v, hi);
  }
}

// For -FLT_MAX to FLT_MAX the difference of the ends overflows to infinity, and beside 1e30 the
// value 1e-30 is lost in rounding; a plain min + (max - min) * t would miss these.
INSTANTIATE_TEST_SUITE_P(Ranges, FloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.0f, 1.0f}, FloatRangeCase{0.1f, 0.7f},
                                           FloatRangeCase{-3.0f, 7.0f},
                                           FloatRangeCase{7.0f, -3.0f},  // swapped ends
                                           FloatRangeCase{2.0f, 2.0f},
                                           FloatRangeCase{-FLT_MAX, FLT_MAX},
                                           FloatRangeCase{1e-30f, 1e30f}));

TEST(RandomTest, FloatRangeMidStepIsTheMiddle) {
  EXPECT_EQ(FloatInRange(FLOAT_RANGE_STEPS / 2, 0.0f, 1.0f), 0.5f);
  EXPECT_EQ(FloatInRange(FLOAT_RANGE_STEPS / 4, -2.0f, 2.0f), -1.0f);
}

TEST(RandomTest, DrawsReachBothEndsOfANarrowRange) {
  // Between two neighbouring floats every draw is one end or the other.
  const float min = 1.0f, max = std::nextafter(1.0f, 2.0f);
  Random rng(13);
  int atMin = 0, atMax = 0;
  for (int i = 0; i < 1000; ++i) {
    const float v = rng.Range(min, max);
    atMin += v == min;
    atMax += v == max;
  }
  // The sum shows nothing else came out; the two counts below show that max can be drawn, unlike
  // in an integer range.
  EXPECT_EQ(atMin + atMax, 1000);
  EXPECT_GT(atMin, 0);
  EXPECT_GT(atMax, 0);
}

}  // namespace
}  // namespace zorvane
