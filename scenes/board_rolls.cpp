// Rotation data of the rings.
#include "scenes/board_rolls.h"

namespace zorvane {

// Sets the angles of four shared rotation assets once; ForRing then hands each ring pointers into
// this object, which must therefore stay at the same address while rings use them.
BoardRollAssets::BoardRollAssets() {
  const float tetra = RotationDataObject::TETRAEDRIC_ANGLE;
  step.ClockwiseData = RotationData(tetra);
  step.CounterClockwiseData = RotationData(tetra);
  wrapForward.ClockwiseData = RotationData(180.0f);
  wrapForward.CounterClockwiseData = RotationData(tetra);
  wrapBack.ClockwiseData = RotationData(tetra);
  wrapBack.CounterClockwiseData = RotationData(180.0f);
  twirl.ClockwiseData = RotationData(0, 0, 0, 0, 120.0f, 0);
  twirl.CounterClockwiseData = RotationData(0, 0, 0, 0, -120.0f, 0);
}

RingRolls BoardRollAssets::ForRing(std::size_t n) const {
  RingRolls rolls{&step, {}};
  if (n == 0) return rolls;
  if (n == 1) {
    rolls.perIndex = {&twirl};
    return rolls;
  }
  // For n = 3 this gives wrapForward, null, wrapBack. One slot would be front and back at once,
  // hence its own case above.
  rolls.perIndex.assign(n, nullptr);
  rolls.perIndex.front() = &wrapForward;
  rolls.perIndex.back() = &wrapBack;
  return rolls;
}

}  // namespace zorvane
