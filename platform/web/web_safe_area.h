// The safe area in the browser: the insets the page is given around a
// notch, rounded corners and the system's bars, in canvas pixels, kept on
// the display as they change with resizes and rotations.
#pragma once

#include "platform/core/display.h"

namespace zorvane {

// Insets in CSS pixels, as the page reads them, to the canvas's pixels:
// rounded, with anything negative or not finite as zero.
SafeAreaInsets SafeAreaInPixels(double top, double right, double bottom, double left, double devicePixelRatio);

class WebSafeArea {
 public:
  // Reads the insets now and follows the page's resizes from then on, until
  // it is destroyed; one at a time. The display must outlive it.
  explicit WebSafeArea(Display& display);
  ~WebSafeArea();
  WebSafeArea(const WebSafeArea&) = delete;
  WebSafeArea& operator=(const WebSafeArea&) = delete;
  // Reads them again (the page calls this itself on every resize).
  void Refresh();

 private:
  Display& display_;
};

}  // namespace zorvane
