// Uniform random numbers for the shuffle, sound variants and effects.
//
// Our own generator (PCG32) rather than <random>'s distributions: those differ
// between standard libraries, and a seeded headless run must replay the same
// on every build, desktop or web.
#pragma once

#include <cstdint>

namespace zorvane {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  void Seed(uint64_t seed);
  // Uniform in [min, max); returns min when max <= min.
  int Range(int min, int max);
  // Uniform in [min, max], both ends included.
  float Range(float min, float max);

  uint32_t NextU32();

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

// How the float Range spreads its draws: step 0 … FLOAT_RANGE_STEPS maps evenly
// onto min … max, giving exactly min at 0 and exactly max at the top step.
inline constexpr uint32_t FLOAT_RANGE_STEPS = 1u << 24;
float FloatInRange(uint32_t step, float min, float max);

}  // namespace zorvane
