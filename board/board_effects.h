// What the board needs of its effects: the solve pulse, the shake and the
// grow. They live in the presentation layer and implement these; the board
// knows only this.
#pragma once

namespace zorvane {

class SolveEffects {
 public:
  // false: the full solve effect (pulse, sound and glow); true: the pulse alone.
  virtual void PlayAnimation(bool pulseOnly) = 0;
  // While blocked, plays are ignored; pulses already under way finish.
  virtual void Block(bool blocked) = 0;

 protected:
  // Never deleted through this interface: the effect is a scene component.
  ~SolveEffects() = default;
};

class BoardShake {
 public:
  // The shuffle's charge sets this; a zero `lerpSpeed` jumps to `intensity` at once.
  virtual void SetShakeIntensity(float intensity, float lerpSpeed) = 0;
  virtual void ExplicitLateUpdate() = 0;

 protected:
  ~BoardShake() = default;
};

class BoardGrow {
 public:
  // The board jumps to `size` times its scale and eases back.
  virtual void Grow(float size) = 0;
  virtual void ExplicitLateUpdate() = 0;

 protected:
  ~BoardGrow() = default;
};

}  // namespace zorvane
