// A full-screen cover that uncovers its scene shortly after the scene starts:
// it shows its start colour for a tenth of a second, then runs its alpha down
// from full to nothing in about a third of a second and stays, clear.
#pragma once

#include "platform/core/color.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace zorvane {

class UiImage;

class FadeScript final : public Component {
 public:
  static constexpr double HOLD_SECONDS = 0.1;
  // Alpha lost per second of game time.
  static constexpr float FADE_RATE = 3.0f;

  // ---- set in the scene -------------------------------------------------
  UiImage* FadeImage = nullptr;
  Color StartColor{0, 0, 0, 1};

  void Created() override;
  // Whether the cover has finished uncovering the scene.
  bool Done() const { return done_; }

 private:
  Sequence Fade();
  bool done_ = false;
};

}  // namespace zorvane
