// How a piece rolls during one step: six angles and an easing curve.
//
// The roll rig of a slot sits on the edge the two slots share, its z axis
// pointing from this slot to the other one, y up. Pivot angles turn the rig
// about that edge point, spin angles turn the piece within the pivot; both
// scale with the eased progress of the step (0 at rest on this slot).
// Positive pivot x tips the piece over the shared edge toward the other slot.
#pragma once

#include "platform/core/curve.h"

namespace zorvane {

struct RotationData {
  float PivotAngleX = 0, PivotAngleY = 0, PivotAngleZ = 0;
  float SpinAngleX = 0, SpinAngleY = 0, SpinAngleZ = 0;

  RotationData() = default;
  explicit RotationData(float x) : PivotAngleX(x) {}
  RotationData(float px, float py, float pz, float sx, float sy, float sz)
      : PivotAngleX(px), PivotAngleY(py), PivotAngleZ(pz), SpinAngleX(sx), SpinAngleY(sy), SpinAngleZ(sz) {}
};

struct RotationDataObject {
  // The turn that carries a regular tetrahedron lying on one face over an
  // edge onto the neighbouring face.
  static constexpr float TETRAEDRIC_ANGLE = 109.47122f;

  RotationData ClockwiseData{TETRAEDRIC_ANGLE};
  RotationData CounterClockwiseData{TETRAEDRIC_ANGLE};
  AnimationCurve AnimCurve = AnimationCurve::Linear(0, 0, 0.5f, 0.5f);
};

struct CurveObject {
  AnimationCurve Curve = AnimationCurve::Linear(0, 0, 1, 1);
};

}  // namespace zorvane
