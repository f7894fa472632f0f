// The board's pop: it jumps larger and eases back to its own size.
#pragma once

#include "board/board_effects.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class BoardGrowScript final : public Component, public BoardGrow {
 public:
  // Share of the remaining way back to full size covered per second (clamped per frame).
  static constexpr float GROW_RATE = 8.0f;

  // ---- set in the scene -------------------------------------------------
  SceneObject* Transform = nullptr;
  // With less motion asked for, the board keeps its own size: no pop.
  const bool* ReducedMotion = nullptr;

  void Grow(float size) override { currentScale = Reduced() ? targetScale : size; }
  // From the board's frame tick, after the shake.
  void ExplicitLateUpdate() override;

  // ---- read-outs ------------------------------------------------------------
  float CurrentScale() const { return currentScale; }

 private:
  bool Reduced() const { return ReducedMotion && *ReducedMotion; }

  float currentScale = 1;
  float targetScale = 1;
};

}  // namespace zorvane
