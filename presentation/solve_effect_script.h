// The solve pulse: a sprite of the board scene swells and fades in a quarter
// of a second, with a sound and a glow when the board is solved. Plays take
// the sprites of a small pool in turn, so pulses in quick succession overlap
// instead of restarting one sprite.
#pragma once

#include <deque>
#include <vector>

#include "board/board_effects.h"
#include "platform/core/curve.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class BloomScript;
class SoundPlayer;
class SpriteRenderer;

// One sprite of the pool: its renderer (whose alpha fades) and its transform
// (whose local scale grows).
struct SolveEffect {
  zorvane::SpriteRenderer* SpriteRenderer = nullptr;
  SceneObject* Transform = nullptr;
};

// A play under way: when it began, and the sprite it drives.
struct AnimationEntry {
  double StartTime = 0;
  SolveEffect Effect;
};

class SolveEffectScript final : public Component, public SolveEffects {
 public:
  // The normalised time's rate per second: a pulse lasts a quarter of a second.
  static constexpr float ANIMATION_SPEED = 4.0f;
  static constexpr float ANIMATION_SPEED_FAST = 4.0f;
  // Growth, in multiples of the sprite's size, at a scale-curve value of 1.
  static constexpr float ANIMATION_SCALE = 1.5f;
  static constexpr float ANIMATION_ALPHA = 1.0f;

  // ---- set in the scene -------------------------------------------------
  zorvane::BloomScript* BloomScript = nullptr;
  SoundPlayer* AudioScript = nullptr;
  // Normalised time (0..1) to growth (0: the laid-out size).
  AnimationCurve ScaleCurve;
  // Normalised time (0..1) to how far the sprite has faded (0: opaque, 1: gone).
  AnimationCurve AlphaCurve;
  // The pool; at least one sprite.
  std::vector<SolveEffect> Effects;

  void PlayAnimation(bool pulseOnly) override;
  void Block(bool isBlocked) override { blocked = isBlocked; }

  // Applies every play under way, after the update pass.
  void LateUpdate() override;

  // ---- read-outs ------------------------------------------------------------
  int NextEffect() const { return nextEffect; }
  bool Blocked() const { return blocked; }
  float Speed() const { return speed; }
  const std::deque<AnimationEntry>& Animations() const { return animations; }

 private:
  float speed = ANIMATION_SPEED;
  std::deque<AnimationEntry> animations;
  int nextEffect = 0;
  bool blocked = false;
};

}  // namespace zorvane
