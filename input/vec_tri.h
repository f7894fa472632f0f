// A triangular coordinate: the row a point lies in along each of the board
// triangle's three axes (top, left, right).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zorvane {

struct VecTri {
  int32_t T = 0;
  int32_t L = 0;
  int32_t R = 0;

  constexpr VecTri() = default;
  constexpr VecTri(int32_t t, int32_t l, int32_t r) : T(t), L(l), R(r) {}

  // "(T, L, R)" in decimal, e.g. "(2, 0, 3)".
  std::string ToString() const;

  friend constexpr bool operator==(const VecTri&, const VecTri&) = default;
};

}  // namespace zorvane

template <>
struct std::hash<zorvane::VecTri> {
  std::size_t operator()(const zorvane::VecTri& v) const noexcept;
};
