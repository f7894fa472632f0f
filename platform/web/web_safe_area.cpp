// Reading the page's safe-area insets.
#include "platform/web/web_safe_area.h"

#include <algorithm>
#include <cmath>

extern "C" {
// The page's side, in web_safe_area.js.
void zorvane_web_safe_area_read(double* topRightBottomLeftRatio);
void zorvane_web_safe_area_watch(void (*changed)(void*), void* userData);
void zorvane_web_safe_area_unwatch();
}

namespace zorvane {
namespace {

// Far beyond any screen; keeps the conversion to int defined.
constexpr double MAX_INSET = 1 << 20;

int Pixels(double css, double ratio) {
  const double px = css * ratio;
  // NaN compares false with 0, so only the finite test keeps it from lround; an infinite product
  // gives 0, not MAX_INSET.
  if (!std::isfinite(px) || px <= 0) return 0;
  return static_cast<int>(std::lround(std::min(px, MAX_INSET)));
}

void Changed(void* self) { static_cast<WebSafeArea*>(self)->Refresh(); }

}  // namespace

SafeAreaInsets SafeAreaInPixels(double top, double right, double bottom, double left, double devicePixelRatio) {
  // An unusable ratio counts as 1: an inset of 24 gives 63 at ratio 2.625, but stays 24 at ratio
  // 0.
  const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
  return {Pixels(top, ratio), Pixels(right, ratio), Pixels(bottom, ratio), Pixels(left, ratio)};
}

WebSafeArea::WebSafeArea(Display& display) : display_(display) {
  Refresh();
  zorvane_web_safe_area_watch(&Changed, this);
}

// The watch holds a raw pointer to this object, so it has to end before the object does.
WebSafeArea::~WebSafeArea() { zorvane_web_safe_area_unwatch(); }

void WebSafeArea::Refresh() {
  // Top, right, bottom, left, then the ratio; entries left unwritten mean no inset at ratio 1.
  double read[5] = {0, 0, 0, 0, 1};
  zorvane_web_safe_area_read(read);
  display_.SetSafeArea(SafeAreaInPixels(read[0], read[1], read[2], read[3], read[4]));
}

}  // namespace zorvane
