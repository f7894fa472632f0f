// The tutorial's hand: given a move, it lays a straight path along that
// chain's direction on the board and slides a hand along it in a repeating
// gesture, fading in and out, until told to stop. It animates on its own
// frame tick, not the board's.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "board/board_tutorial.h"
#include "board/move.h"
#include "platform/core/curve.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class SpriteRenderer;

class TrailScript final : public Component, public HandTrail {
 public:
  // Cycles per second: one gesture every 2.5 s.
  static constexpr float CYCLE_RATE = 0.4f;

  // ---- set in the scene -------------------------------------------------
  SceneObject* RotationTransform = nullptr;     // the pivots' parent, turned along the chain
  SceneObject* HandTransform = nullptr;         // moved along the path
  SceneObject* HandRotatorTransform = nullptr;  // tilts the hand to suit the drag
  SceneObject* LeftPivotTransform = nullptr;
  SceneObject* RightPivotTransform = nullptr;
  SpriteRenderer* HandRenderer = nullptr;
  AnimationCurve MoveCurve;  // cycle position to the share of the path travelled
  AnimationCurve FadeCurve;  // cycle position to the hand's alpha

  void PlayMove(const Move& move) override;
  void StopMove() override;
  const Component* AsComponent() const override { return this; }
  void LateUpdate() override;

  // ---- read-outs ------------------------------------------------------------
  const std::optional<Move>& CurrentMove() const { return move; }
  const glm::vec3& FromPosition() const { return fromPosition; }
  const glm::vec3& ToPosition() const { return toPosition; }

 private:
  std::optional<Move> move;
  double startTime = 0;
  glm::vec3 fromPosition{0};
  glm::vec3 toPosition{0};
};

}  // namespace zorvane
