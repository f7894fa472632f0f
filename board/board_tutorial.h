// What the tutorial needs of the chrome around the board and of the hand that
// demonstrates a drag. Both live in the presentation layer and implement
// these; the board and its tutorial know only this.
#pragma once

#include "board/move.h"
#include "platform/core/event.h"
#include "platform/core/sequence.h"

namespace zorvane {

class Component;
class SceneObject;

class TutorialChrome {
 public:
  // The reference button takes presses (true) or shows them no heed.
  virtual void SetReferenceInteractable(bool interactable) = 0;
  // Raised after every press of the reference button.
  virtual Event<>& OnReferenceClicked() = 0;
  // A blocked fan button stays folded when the fan opens; unblocking it while
  // the fan is open unfolds it.
  virtual void BlockUndo(bool blocked) = 0;
  virtual void BlockRedo(bool blocked) = 0;
  virtual void BlockSettings(bool blocked) = 0;
  // Folds the fan, with the close sound.
  virtual void CloseReferenceMenu() = 0;
  // Shows the reference menu's object (hidden until play starts).
  virtual void ActivateReferenceMenu() = 0;
  // While blocked, taps on empty space neither hide nor show the chrome.
  virtual void UiTapBlock(bool blocked) = 0;
  // What the focus rings point at: the reference menu's object and the shuffle
  // button.
  virtual const SceneObject* ReferenceTarget() const = 0;
  virtual const SceneObject* ShuffleTarget() const = 0;
  virtual void FocusButton(const SceneObject* target, float delay) = 0;
  virtual void StopFocus() = 0;
  // The scan over the board and the reference button's image; it ends about
  // three seconds after it starts.
  virtual Sequence ScanAnimation() = 0;
  // The image goes; the real reference button takes its place.
  virtual void HideFakeReference() = 0;

 protected:
  // Never deleted through this interface: the chrome is a scene component.
  ~TutorialChrome() = default;
};

// The hand that slides along a chain, over and over, to show a drag.
class HandTrail {
 public:
  // Begins demonstrating `move` (its chain's direction; from the sign of its
  // count, which way); restarts any demonstration under way.
  virtual void PlayMove(const Move& move) = 0;
  // The hand vanishes at once.
  virtual void StopMove() = 0;
  // The scene component behind this, for the state dumps to read as its own
  // class (ComponentAs); a stand-in that is no component has none.
  virtual const Component* AsComponent() const { return nullptr; }

 protected:
  ~HandTrail() = default;
};

}  // namespace zorvane
