// The browser's wish for less motion: the page's prefers-reduced-motion
// media query, kept on the display as it is now and whenever it changes.
#pragma once

#include "platform/core/display.h"

namespace zorvane {

class WebMotionPreference {
 public:
  // Reads the query now and follows its changes until destroyed; one at a
  // time. A browser without the query leaves the display's flag as it is.
  // The display must outlive it.
  explicit WebMotionPreference(Display& display);
  ~WebMotionPreference();
  WebMotionPreference(const WebMotionPreference&) = delete;
  WebMotionPreference& operator=(const WebMotionPreference&) = delete;

  void Changed(bool reduce) { display_.SetReducedMotion(reduce); }

 private:
  Display& display_;
};

}  // namespace zorvane
