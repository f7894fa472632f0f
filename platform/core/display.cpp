// Screen settings.
#include "platform/core/display.h"

#include <algorithm>

namespace zorvane {

void Display::SetResolution(int width, int height, bool fullScreen) {
  width = std::max(1, width);
  height = std::max(1, height);
  fullScreen_ = fullScreen;
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  OnResolutionChanged.Raise(width_, height_);
}

void Display::SetScreenSize(int width, int height) {
  windowWidth_ = std::max(1, width);
  windowHeight_ = std::max(1, height);
  SetResolution(windowWidth_, windowHeight_, fullScreen_);
}

}  // namespace zorvane
