// The way back from a board to the difficulty menu: the back button in the
// board's corner, or the back key (Escape on the desktop). The screen fades
// to the cover's colour and the menu loads; the board has saved its
// arrangement and its running solve as it went, so it comes back as it was
// left, exactly as after closing the game.
#pragma once

#include "platform/core/event.h"
#include "platform/core/keyboard.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace zorvane {

class UiButton;
class UiImage;

class BackScript final : public Component {
 public:
  static constexpr const char* BACK_KEY = "Escape";
  static constexpr const char* MENU_SCENE = "DifficultyScene";
  // The cover closes at this rate (alpha per second), then the menu loads.
  static constexpr float FADE_RATE = 4.0f;

  // ---- set in the scene -------------------------------------------------
  UiButton* BackButton = nullptr;
  UiImage* FadeImage = nullptr;

  void Start() override;
  void OnDestroy() override;
  // Leaves for the menu; a second call while leaving does nothing.
  void Back();
  bool Leaving() const { return leaving_; }

  // Raised once, as the way back starts and before the screen fades: what
  // is still in the player's hands (a finger on the board) ends here, while
  // it can still be kept.
  Event<> OnLeaving;

 private:
  Sequence Leave();
  void KeyChanged(const KeyInput& key);

  Subscription keySubscription_;
  bool leaving_ = false;
};

}  // namespace zorvane
