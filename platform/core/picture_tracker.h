// Frame by frame: has the picture changed since the last one drawn?
//
// Each frame the back end has the tracker gather the active scene's picture
// and draws (and presents) only when the answer is yes, or when a draw is
// forced (the window was exposed or its context came back). The game keeps
// ticking at its frame rate either way; only the GPU work and the swap are
// skipped.
#pragma once

#include <cstdint>

#include "platform/core/frame_picture.h"

namespace zorvane {

class Display;
class Scene;

class PictureTracker {
 public:
  PictureTracker() = default;
  PictureTracker(const PictureTracker&) = delete;
  PictureTracker& operator=(const PictureTracker&) = delete;

  // Gathers this frame's picture of `scene` (nullptr: nothing to show) at
  // the display's sizes. True when it must be drawn.
  bool Update(const Scene* scene, const Display& display, const PictureDefaults& defaults);
  // The picture the last Update gathered.
  const FramePicture& Current() const { return *current_; }
  // The current picture has been drawn (headless: counted as drawn); once
  // a frame however often it is said.
  void Drawn();
  // The next Update says yes whatever the picture.
  void ForceDraw() { force_ = true; }
  uint64_t FramesDrawn() const { return framesDrawn_; }

 private:
  FramePicture pictures_[2];
  FramePicture* current_ = &pictures_[0];
  FramePicture* last_ = &pictures_[1];
  bool hasLast_ = false;
  bool justDrawn_ = false;
  bool force_ = true;
  uint64_t framesDrawn_ = 0;
};

}  // namespace zorvane
