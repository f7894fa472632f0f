// Text and hashing of triangular coordinates.
#include "input/vec_tri.h"

namespace zorvane {

std::string VecTri::ToString() const {
  return "(" + std::to_string(T) + ", " + std::to_string(L) + ", " + std::to_string(R) + ")";
}

}  // namespace zorvane

std::size_t std::hash<zorvane::VecTri>::operator()(const zorvane::VecTri& v) const noexcept {
  // Boards are small, so neighbouring coordinates must not collide: mix each
  // field in with a large odd multiplier rather than xor-ing them together.
  constexpr std::size_t kMix = static_cast<std::size_t>(0x9E3779B97F4A7C15ull);
  std::size_t h = std::hash<int32_t>{}(v.T);
  h = h * kMix + std::hash<int32_t>{}(v.L);
  h = h * kMix + std::hash<int32_t>{}(v.R);
  return h;
}
