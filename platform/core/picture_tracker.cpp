// Comparing each frame's picture with the last one drawn.
#include "platform/core/picture_tracker.h"

#include <utility>

#include "platform/core/display.h"
#include "platform/core/scene.h"

namespace zorvane {

bool PictureTracker::Update(const Scene* scene, const Display& display, const PictureDefaults& defaults) {
  if (justDrawn_) {
    // Keep what was drawn to compare with; the other buffer is refilled.
    std::swap(current_, last_);
    justDrawn_ = false;
    hasLast_ = true;
  }
  FramePicture& p = *current_;
  if (scene) {
    CollectPicture(*scene, MainCameraOf(*scene), defaults, display.RenderWidth(), display.RenderHeight(),
                   display.Width(), display.Height(), &p);
  } else {
    // Nothing to show is a picture too: the back end keeps what it showed.
    p.hasScene = false;
    p.world.Clear();
    p.ui.clear();
    return false;
  }
  return force_ || !hasLast_ || !p.SameAs(*last_);
}

void PictureTracker::Drawn() {
  if (!current_->hasScene) return;
  if (justDrawn_) return;
  ++framesDrawn_;
  force_ = false;
  justDrawn_ = true;
}

}  // namespace zorvane
