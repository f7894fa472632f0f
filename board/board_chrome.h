// What the board needs of the screen's chrome (the command layer around the
// board), of the shuffler and of its hold gauge. They live outside the board
// and implement these; the board knows only this.
#pragma once

#include "board/board_tutorial.h"
#include "platform/core/event.h"

namespace zorvane {

class MoveExecutor;

class BoardChrome {
 public:
  // Ticks the reference menu's buttons and the focus rings, and eases the chrome's alpha.
  virtual void ExplicitLateUpdate() = 0;
  // The whole chrome stops / resumes being interactive and taking touches.
  virtual void DisableUi() = 0;
  virtual void EnableUi() = 0;
  // Only stops / resumes taking touches; the controls keep their look.
  virtual void FastDisableUi() = 0;
  virtual void FastEnableUi() = 0;
  // Fades the chrome out (settings open) or back in.
  virtual void HideUi() = 0;
  virtual void ShowUi() = 0;
  // Raised after every press of the reference button; nullptr without a reference menu.
  virtual Event<>* ReferenceClicked() = 0;
  // What the tutorial does with the chrome; nullptr for a chrome without the reference menu, the scan or the
  // focus rings, on which the tutorial cannot run.
  virtual TutorialChrome* Tutorial() = 0;

 protected:
  // Never deleted through this interface: the chrome is a scene component.
  ~BoardChrome() = default;
};

// The gauge beside the shuffle button that fills while it is held.
class ShuffleGauge {
 public:
  virtual void StartFill() = 0;
  // Keeps the fill reached and fades the gauge out.
  virtual void StopFill() = 0;

 protected:
  ~ShuffleGauge() = default;
};

// Press and hold on the shuffle button scrambles the board.
class BoardShuffler {
 public:
  // At board start-up: the executor that plays the shuffle's moves, and the
  // gauge the hold fills (none is allowed).
  virtual void Init(const MoveExecutor& executor, ShuffleGauge* holdFill) = 0;
  virtual void StartShuffle() = 0;
  virtual void StopShuffle() = 0;

  // (intensity, lerp speed) for the board's shake; a speed of 0 jumps there.
  Event<float, float> OnUpdateShake;
  // The charge is complete and the moves begin: the board takes its input away.
  Event<> OnShuffleStarted;
  // Raised when the press was let go too early, and after the last move: input comes back.
  Event<> OnShuffleFinished;
  // After the last move's OnShuffleFinished: the board holds a new arrangement.
  Event<> OnShuffleCompleted;

  // The scene component behind this, for the state dumps to read as its own
  // class (ComponentAs); a stand-in that is no component has none.
  virtual const Component* AsComponent() const { return nullptr; }

 protected:
  ~BoardShuffler() = default;
};

}  // namespace zorvane
