// Screen settings.
#include "platform/core/display.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace zorvane {
namespace {

// Two insets facing each other across `side` pixels, cut back in proportion
// when they would leave less than one pixel between them.
std::pair<int, int> FitAxis(int a, int b, int side) {
  // Negative insets count as 0; 64 bits keep the sum and product below from overflowing int.
  const int64_t lo = std::max(a, 0), hi = std::max(b, 0);
  const int64_t room = std::max(side, 1) - 1;
  if (lo + hi <= room) return {static_cast<int>(lo), static_cast<int>(hi)};
  // Insets of 60 and 60 on a side of 100 have room 99: 60 * 99 / 120 gives 49, and the other takes
  // the remaining 50, so exactly one pixel stays free.
  const int64_t fitLo = lo * room / (lo + hi);
  return {static_cast<int>(fitLo), static_cast<int>(room - fitLo)};
}

}  // namespace

SafeAreaInsets Display::SafeArea() const {
  SafeAreaInsets fit;
  std::tie(fit.top, fit.bottom) = FitAxis(reportedInsets_.top, reportedInsets_.bottom, height_);
  std::tie(fit.left, fit.right) = FitAxis(reportedInsets_.left, reportedInsets_.right, width_);
  return fit;
}

SafeRect Display::SafeAreaRect() const {
  const SafeAreaInsets in = SafeArea();
  return {in.left, in.bottom, width_ - in.left - in.right, height_ - in.top - in.bottom};
}

void Display::SetSafeArea(const SafeAreaInsets &insets) {
  // Fitted insets are compared, not reported ones, so a report that fits to the same result raises
  // nothing. The raw report is kept so SafeArea can refit it after a resize.
  const SafeAreaInsets before = SafeArea();
  reportedInsets_ = insets;
  if (SafeArea() != before) OnSafeAreaChanged.Raise(SafeArea());
}

void Display::SetResolution(int width, int height, bool fullScreen) {
  width = std::max(1, width);
  height = std::max(1, height);
  fullScreen_ = fullScreen;
  // The full-screen flag is already stored, so changing it alone takes effect without raising the
  // event.
  if (width == renderWidth_ && height == renderHeight_) return;
  renderWidth_ = width;
  renderHeight_ = height;
  OnResolutionChanged.Raise(renderWidth_, renderHeight_);
}

void Display::SetScreenSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  const bool changed = width != width_ || height != height_;
  // Fitting depends on the screen size, so this must be read before the size is overwritten.
  const SafeAreaInsets insetsBefore = SafeArea();
  width_ = width;
  height_ = height;
  // Resets the render size to the screen's, replacing any earlier SetResolution, even when the
  // screen size is unchanged.
  SetResolution(width_, height_, fullScreen_);
  if (changed) OnScreenSizeChanged.Raise(width_, height_);
  if (SafeArea() != insetsBefore) OnSafeAreaChanged.Raise(SafeArea());
}

}  // namespace zorvane
