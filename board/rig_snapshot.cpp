// Remembering a slot's roll rig and telling whether it still stands.
#include "board/rig_snapshot.h"

#include "platform/core/ease.h"

namespace zorvane {

// Records the poses of a rig and of the slot's ancestors, so that Matches can later tell whether
// they are unchanged. Comparison is by bits, with no tolerance, and succeeds only after a complete
// Take.
RigSnapshot::Pose RigSnapshot::PoseOf(const SceneObject& o) {
  return {o.LocalPosition(), o.LocalRotation(), o.LocalScale()};
}

bool RigSnapshot::Same(const Pose& a, const Pose& b) {
  return SameBits(a.position, b.position) && SameBits(a.rotation, b.rotation) && SameBits(a.scale, b.scale);
}

void RigSnapshot::Take(const RigParts& rig, const glm::vec3& toNeighbour, const glm::quat& along) {
  // Cleared first, so either early return below leaves a snapshot that matches nothing.
  valid_ = false;
  if (!rig.slot || !rig.holder || !rig.pivot || !rig.spin || !rig.piece) return;
  depth_ = 0;
  for (const SceneObject* o = rig.slot; o; o = o->Parent()) {
    // A hierarchy deeper than the fixed arrays is not recorded at all.
    if (depth_ == MAX_DEPTH) return;
    chain_[depth_] = o;
    chainPoses_[depth_] = PoseOf(*o);
    ++depth_;
  }
  rig_ = rig;
  toNeighbour_ = toNeighbour;
  along_ = along;
  pieceParent_ = rig.piece->Parent();
  holder_ = PoseOf(*rig.holder);
  pivot_ = PoseOf(*rig.pivot);
  spin_ = PoseOf(*rig.spin);
  piece_ = PoseOf(*rig.piece);
  valid_ = true;
}

bool RigSnapshot::Matches(const RigParts& rig, const glm::vec3& toNeighbour) const {
  if (!valid_ || rig.slot != rig_.slot || rig.holder != rig_.holder || rig.pivot != rig_.pivot ||
      rig.spin != rig_.spin || rig.piece != rig_.piece)
    return false;
  if (!SameBits(toNeighbour, toNeighbour_) || rig.piece->Parent() != pieceParent_) return false;
  const SceneObject* o = rig.slot;
  // If the ancestry has become shorter, o is null and differs from the stored pointer, which ends
  // the test before PoseOf dereferences it.
  for (size_t i = 0; i < depth_; ++i, o = o->Parent())
    if (o != chain_[i] || !Same(PoseOf(*o), chainPoses_[i])) return false;
  if (o) return false;  // the slot went under a deeper parent
  // Leaves out rotation, so a pivot or spin that has merely turned still matches.
  auto sameOffsets = [](const Pose& a, const Pose& b) {
    return SameBits(a.position, b.position) && SameBits(a.scale, b.scale);
  };
  return Same(PoseOf(*rig.holder), holder_) && sameOffsets(PoseOf(*rig.pivot), pivot_) &&
         sameOffsets(PoseOf(*rig.spin), spin_) && Same(PoseOf(*rig.piece), piece_);
}

}  // namespace zorvane
