// Hermite evaluation of authored animation curves.
#include "platform/core/curve.h"

#include <algorithm>
#include <cmath>

namespace zorvane {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // A key without a time has no place on the curve, and would break the sort.
  std::erase_if(keys_, [](const CurveKey& k) { return std::isnan(k.time); });
  // Stable, so keys sharing a time keep their authored order: the later one
  // is the value the curve steps to.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float dt = t1 - t0;
  const float slope = dt != 0 ? (v1 - v0) / dt : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (std::isnan(t)) return keys_.front().value;

  // k1 is the first key after t, so k0 is the last key at or before it: keys
  // sharing a time give the later one from that time on.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float time, const CurveKey& k) { return time < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const CurveKey& k0 = *(next - 1);
  const CurveKey& k1 = *next;
  if (t == k0.time) return k0.value;
  // An infinite tangent is how a curve says "hold, then jump"; a NaN one from
  // a broken asset gets the same hold rather than poisoning the value.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

  // In double so a straight-line curve lands on the float the line passes
  // through, rather than a few ulps off it.
  const double dt = static_cast<double>(k1.time) - k0.time;
  const double s = (static_cast<double>(t) - k0.time) / dt;
  const double s2 = s * s;
  const double s3 = s2 * s;
  const double h00 = 2 * s3 - 3 * s2 + 1;
  const double h10 = s3 - 2 * s2 + s;
  const double h01 = -2 * s3 + 3 * s2;
  const double h11 = s3 - s2;
  return static_cast<float>(h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value +
                            h11 * dt * k1.inTangent);
}

}  // namespace zorvane
