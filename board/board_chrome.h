// What the board needs of the screen's chrome (the command layer around the
// board) and of the shuffler. Both live outside the board and implement
// these; the board knows only this.
#pragma once

#include "platform/core/event.h"

namespace zorvane {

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

 protected:
  // Never deleted through this interface: the chrome is a scene component.
  ~BoardChrome() = default;
};

// Press and hold on the shuffle button scrambles the board.
class BoardShuffler {
 public:
  virtual void StartShuffle() = 0;
  virtual void StopShuffle() = 0;

 protected:
  ~BoardShuffler() = default;
};

}  // namespace zorvane
