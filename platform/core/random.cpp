// PCG32 (XSH RR, 64-bit state) and the bounded draws built on it.
#include "platform/core/random.h"

namespace zorvane {
namespace {

constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
// One fixed stream for every game; only the seed varies. 54 is the stream of
// the reference pcg32 demo, so our output can be checked against it.
constexpr uint64_t STREAM = 54;

// Uniform in [0, bound) for bound >= 1, by Lemire's multiply-and-reject: the
// rejected low products are exactly the ones a plain multiply would over-count.
uint32_t Below(Random& rng, uint64_t bound) {
  uint64_t product = static_cast<uint64_t>(rng.NextU32()) * bound;
  auto low = static_cast<uint32_t>(product);
  if (low < bound) {
    const auto threshold = static_cast<uint32_t>((uint64_t{1} << 32) % bound);
    while (low < threshold) {
      product = static_cast<uint64_t>(rng.NextU32()) * bound;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

}  // namespace

void Random::Seed(uint64_t seed) {
  // As pcg32_srandom: step once from zero, add the seed, step again, so
  // neighbouring seeds do not start from neighbouring states.
  state_ = 0;
  inc_ = (STREAM << 1) | 1;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * MULTIPLIER + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  const auto rot = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Up to 2^32 - 1 wide, so the width and the sum are done in 64 bits.
  const auto width = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(static_cast<int64_t>(min) + Below(*this, width));
}

float Random::Range(float min, float max) {
  return FloatInRange(Below(*this, uint64_t{FLOAT_RANGE_STEPS} + 1), min, max);
}

float FloatInRange(uint32_t step, float min, float max) {
  if (step > FLOAT_RANGE_STEPS) step = FLOAT_RANGE_STEPS;
  // In double every product here is exact and the sum rounds once, so the
  // result cannot leave [min, max] (or [max, min]), hits both ends exactly,
  // and does not overflow even for -FLT_MAX … FLT_MAX.
  const double t = static_cast<double>(step) / FLOAT_RANGE_STEPS;
  return static_cast<float>((1.0 - t) * min + t * max);
}

}  // namespace zorvane
