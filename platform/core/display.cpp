// Screen settings.
#include "platform/core/display.h"

#include <algorithm>

namespace zorvane {

void Display::SetResolution(int width, int height, bool fullScreen) {
  width = std::max(1, width);
  height = std::max(1, height);
  fullScreen_ = fullScreen;
  if (width == renderWidth_ && height == renderHeight_) return;
  renderWidth_ = width;
  renderHeight_ = height;
  OnResolutionChanged.Raise(renderWidth_, renderHeight_);
}

void Display::SetScreenSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  const bool changed = width != width_ || height != height_;
  width_ = width;
  height_ = height;
  SetResolution(width_, height_, fullScreen_);
  if (changed) OnScreenSizeChanged.Raise(width_, height_);
}

}  // namespace zorvane
