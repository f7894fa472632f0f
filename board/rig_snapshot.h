// What a slot's roll rig was last set up from, and what the set-up left in it.
//
// Setting the rig up toward a neighbour reads the slot's place in the world
// (every transform from the slot up), the rig's own offsets and the piece it
// carries, and writes the holder's pose, the spin's turn and the piece's pose;
// the pivot is reset. While everything it read and wrote is as it was, doing
// it again toward the same neighbour would write the same bits, so a lean
// that only changes how far the piece tips can leave the rig standing.
#pragma once

#include <array>
#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"

namespace zorvane {

struct RigParts {
  const SceneObject* slot = nullptr;
  const SceneObject* holder = nullptr;
  const SceneObject* pivot = nullptr;
  const SceneObject* spin = nullptr;
  const SceneObject* piece = nullptr;
};

class RigSnapshot {
 public:
  // Deeper hierarchies are never remembered: their set-up always runs.
  static constexpr size_t MAX_DEPTH = 8;

  // Right after the set-up toward `toNeighbour`; `along` is the turn it faced the rig.
  void Take(const RigParts& rig, const glm::vec3& toNeighbour, const glm::quat& along);
  // Whether a set-up toward `toNeighbour` would write what the rig holds.
  bool Matches(const RigParts& rig, const glm::vec3& toNeighbour) const;
  const glm::quat& Along() const { return along_; }
  void Forget() { valid_ = false; }

 private:
  struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};
  };
  static Pose PoseOf(const SceneObject& o);
  static bool Same(const Pose& a, const Pose& b);

  bool valid_ = false;
  glm::vec3 toNeighbour_{0};
  glm::quat along_{1, 0, 0, 0};
  RigParts rig_;
  const SceneObject* pieceParent_ = nullptr;
  // The slot and every object above it.
  std::array<const SceneObject*, MAX_DEPTH> chain_{};
  std::array<Pose, MAX_DEPTH> chainPoses_{};
  size_t depth_ = 0;
  // The pivot's and spin's turns are left out: the pivot is reset and the
  // spin faced anew by whoever reuses the rig, and each frame's roll turns both.
  Pose holder_, pivot_, spin_, piece_;
};

}  // namespace zorvane
