// The hand's orientation per chain family and its gesture.
#include "presentation/trail_script.h"

#include <algorithm>
#include <cmath>

#include "board/chain_script.h"
#include "platform/core/renderers.h"
#include "platform/core/rotation.h"
#include "platform/core/runtime.h"

namespace zorvane {
namespace {

// The path's turn under the rotation transform and the hand's tilt, per family
// (degrees about the vertical).
struct Orientation {
  float path, hand;
};

std::optional<Orientation> OrientationOf(ChainType type) {
  switch (type) {
    // The rows' ring order runs left to right on screen, so the path of a
    // left-right row is turned half round: a counter-clockwise step is a
    // drag to the left, and the gesture from the left pivot must run so.
    case ChainType::LeftRight:
      return Orientation{180, 0};
    case ChainType::TopLeftBotRight:
      return Orientation{240, 30};
    case ChainType::TopRightBotLeft:
      return Orientation{-60, -15};
  }
  return std::nullopt;
}

glm::vec3 WorldPosition(const SceneObject* o) { return o ? o->Position() : glm::vec3(0); }

}  // namespace

void TrailScript::PlayMove(const Move& newMove) {
  move = newMove;
  startTime = GetRuntime().Now();
  // The path's middle is the chain's, so the fingertip runs along the very row
  // demonstrated on any board.
  if (newMove.Chain && RotationTransform && !newMove.Chain->Slots.empty()) {
    const SlotScript* first = newMove.Chain->Slots.front();
    const SlotScript* last = newMove.Chain->Slots.back();
    if (first && last) {
      const glm::vec3 middle = 0.5f * (first->GetPosition() + last->GetPosition());
      RotationTransform->SetPosition({middle.x, RotationTransform->Position().y, middle.z});
    }
  }
  if (newMove.Chain)
    if (const auto o = OrientationOf(newMove.Chain->ChainType)) {
      if (RotationTransform) RotationTransform->SetLocalRotation(EulerRotation(0, o->path, 0));
      if (HandRotatorTransform) HandRotatorTransform->SetRotation(EulerRotation(0, o->hand, 0));
    }
  // Read after the turn, so the path follows it; later movement of the pivots
  // leaves this gesture alone.
  const bool leftToRight = newMove.Count < 0;
  fromPosition = WorldPosition(leftToRight ? LeftPivotTransform : RightPivotTransform);
  toPosition = WorldPosition(leftToRight ? RightPivotTransform : LeftPivotTransform);
}

void TrailScript::StopMove() {
  move.reset();
  if (HandRenderer) HandRenderer->color = Color(1, 1, 1, 0);
}

void TrailScript::LateUpdate() {
  if (!move) return;
  const auto elapsed = static_cast<float>(GetRuntime().Now() - startTime);
  const float t = Repeat01(elapsed * CYCLE_RATE);
  if (HandTransform)
    HandTransform->SetPosition(fromPosition + (toPosition - fromPosition) * std::clamp(MoveCurve(t), 0.0f, 1.0f));
  if (HandRenderer) HandRenderer->color.a = std::clamp(FadeCurve(t), 0.0f, 1.0f);
}

}  // namespace zorvane
