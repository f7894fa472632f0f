// What a scene shows of its store. While another game plays on the store: a
// cover over the whole game, a line that says Zorvane is open elsewhere, and
// the Play here button that passes the player's word on to the store's
// claim; the cover takes every touch and the keys are held off, so the game
// under it hears nothing. While the store cannot keep the player's progress:
// one line that says so, once, until it clears.
//
// The notices are made the first time there is something to show: a game
// that plays on its store alone never makes them, and the browser's first
// frame does without their code.
#pragma once

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/store_claim.h"

namespace zorvane {

class Scene;
class UiButton;
class UiText;

// What the overlay says in each state of the claim (nothing while playing).
struct OpenElsewhereWords {
  const char* title;
  const char* detail;
};
OpenElsewhereWords OpenElsewhereWordsFor(ClaimState state);

// The notices as they are made, each shown and hidden as a whole.
struct StoreNoticeParts {
  SceneObject* overlay = nullptr;
  UiText* title = nullptr;
  UiText* detail = nullptr;
  UiButton* playHere = nullptr;
  SceneObject* troubleLine = nullptr;
  UiText* troubleText = nullptr;
};

// It follows the runtime's claim, store and keys.
class StoreNoticesScript final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  // Makes the notices into `scene`, hidden; the trouble line stands
  // `troubleFromTop` from the top.
  StoreNoticeParts (*Build)(Scene& scene, float troubleFromTop) = nullptr;
  float TroubleFromTop = 0;

  void Created() override;
  void OnDestroy() override;

 private:
  void Follow();
  void PlayHere();

  StoreNoticeParts parts_;
  bool built_ = false;
  bool holdsKeys_ = false;
  Subscription claimChanged_, troubleChanged_, pressed_;
};

}  // namespace zorvane
