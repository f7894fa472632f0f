// Authored float-to-float curves: keys with in and out tangents, evaluated as
// cubic Hermite segments and held at the end values outside the keys.
#pragma once

#include <vector>

namespace zorvane {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time on construction.
  explicit AnimationCurve(std::vector<CurveKey> keys);

  // The straight line through (t0, v0) and (t1, v1), held beyond the ends.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);
  // Flat tangents at both ends: a smooth start and stop.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;
  float operator()(float t) const { return Evaluate(t); }

  const std::vector<CurveKey>& Keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace zorvane
