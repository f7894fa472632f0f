// Straight-line interpolation, and the one easing rule every animated value
// of the game follows: once a frame, the value covers a share of the
// remaining way to its target, the share being the frame's duration times a
// rate per second.
//
// An ease settles: once it is closer to its target than anything a screen or
// a speaker can show, it lands on the target exactly and stays there. The
// frame loop skips drawing frames whose picture did not change, so an ease
// that crept on by a few units in the last place for seconds would keep it
// drawing a picture nobody can tell from the last.
#pragma once

#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>

namespace zorvane {

// a + (b - a) * t with t clamped to [0, 1]: t = 0 (or less, or not a number)
// gives a and t = 1 (or more) gives b, both exactly.
float Lerp(float a, float b, float t);
glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t);  // colours too

// Within this distance of its target (times the target's size when that is
// above 1) an ease has arrived. A hundred-thousandth is far below a colour
// step (1/255), a pixel of the camera's zoom or an audible change of volume.
inline constexpr float EASE_SETTLE_DISTANCE = 1e-5f;

// One frame of easing: Lerp(value, target, delta * rate), landing on the
// target once it is within EASE_SETTLE_DISTANCE. A zero, negative or
// not-a-number delta * rate leaves the value as it is (a paused frame); one of
// 1 or more lands on the target. A value that is not finite (a fault
// elsewhere) lands on the target rather than staying broken. Vectors and
// colours ease component by component.
float Ease(float value, float target, float delta, float rate);
glm::vec3 Ease(const glm::vec3& value, const glm::vec3& target, float delta, float rate);
glm::vec4 Ease(const glm::vec4& value, const glm::vec4& target, float delta, float rate);

// Whether two values are the same bit for bit: -0 differs from 0 and a NaN
// matches itself. An ease whose value has these bits of its target returns
// them unchanged, so a caller may skip it then; per-frame work compares
// its inputs with those it last used this way.
template <typename T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>, "compared as raw bytes");
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace zorvane
