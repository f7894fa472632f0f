// Interpolation and easing.
#include "platform/core/ease.h"

#include <algorithm>
#include <cmath>

namespace zorvane {
namespace {

// The public overloads forward to two templates: one blends a whole value along a straight line,
// the other runs the scalar ease on each component. The scalar ease takes its step with the
// clamped blend, then snaps to the target when close.
template <typename V>
V LerpOf(const V& a, const V& b, float t) {
  // Written as comparisons so that a t that is not a number counts as 0.
  if (!(t > 0)) return a;
  // Returned outright, because a + (b - a) can round to a neighbour of b.
  if (t >= 1) return b;
  return a + (b - a) * t;
}

template <typename V>
V EaseEach(const V& value, const V& target, float delta, float rate) {
  V out = value;
  // Components settle separately, so one can rest on its target while another still moves.
  for (glm::length_t i = 0; i < V::length(); ++i) out[i] = Ease(value[i], target[i], delta, rate);
  return out;
}

}  // namespace

float Lerp(float a, float b, float t) { return LerpOf(a, b, t); }
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) { return LerpOf(a, b, t); }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return LerpOf(a, b, t); }
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) { return LerpOf(a, b, t); }

float Ease(float value, float target, float delta, float rate) {
  const float t = delta * rate;
  if (!(t > 0)) return value;
  if (!std::isfinite(value)) return target;
  const float next = Lerp(value, target, t);
  // A target of 200 settles within 0.002, one of 0.5 within 0.00001.
  const float settle = EASE_SETTLE_DISTANCE * std::max(1.0f, std::abs(target));
  return std::abs(target - next) <= settle ? target : next;
}

glm::vec3 Ease(const glm::vec3& value, const glm::vec3& target, float delta, float rate) {
  return EaseEach(value, target, delta, rate);
}

glm::vec4 Ease(const glm::vec4& value, const glm::vec4& target, float delta, float rate) {
  return EaseEach(value, target, delta, rate);
}

}  // namespace zorvane
