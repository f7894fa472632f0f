// Rotations and the small helpers the game's angle maths needs. Straight-line
// interpolation of numbers, vectors and colours is in ease.h.
//
// Euler angles are in degrees and mean: turn by z about the z axis, then by x
// about the x axis, then by y about the y axis, all about fixed axes, so
// R = Ry(y) * Rx(x) * Rz(z). The rotation matrices are the ordinary ones:
// a quarter turn about z carries +x onto +y.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zorvane {

glm::quat EulerRotation(float xDegrees, float yDegrees, float zDegrees);
inline glm::quat EulerRotation(const glm::vec3& degrees) { return EulerRotation(degrees.x, degrees.y, degrees.z); }
// The angles that EulerRotation turns back into `q` (x in [-90, 90]).
glm::vec3 EulerAngles(const glm::quat& q);

glm::quat AngleAxis(float degrees, const glm::vec3& axis);

// The rotation that turns +z onto `forward` and +y as near `up` as it can.
// A zero `forward` gives the identity; an `up` along `forward` picks another.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

// Normalised interpolation of quaternion components, t clamped to [0, 1],
// taking the short way round.
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);

// x - floor(x): a value in [0, 1).
float Repeat01(float x);

}  // namespace zorvane
