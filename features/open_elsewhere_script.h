// What the game shows while another game plays on its store: a cover over
// the whole game, a line that says Zorvane is open elsewhere, and the Play
// here button that takes the store over. It follows the store's claim; while
// it shows, the cover takes every touch and the keys are held off, so the
// game under it hears nothing.
#pragma once

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/store_claim.h"

namespace zorvane {

class Keyboard;
class UiButton;
class UiText;

// What the overlay says in each state of the claim (nothing while playing).
struct OpenElsewhereWords {
  const char* title;
  const char* detail;
};
OpenElsewhereWords OpenElsewhereWordsFor(ClaimState state);

class OpenElsewhereScript final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  StoreClaim* Claim = nullptr;
  Keyboard* Keys = nullptr;
  // Shown and hidden as a whole: the cover, the texts and the button.
  SceneObject* Overlay = nullptr;
  UiText* Title = nullptr;
  UiText* Detail = nullptr;
  UiButton* PlayHereButton = nullptr;

  void Created() override;
  void OnDestroy() override;

 private:
  void Follow();

  Subscription changed_, pressed_;
  bool holdsKeys_ = false;
};

}  // namespace zorvane
