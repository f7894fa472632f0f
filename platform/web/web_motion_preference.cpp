// Following the page's prefers-reduced-motion.
#include "platform/web/web_motion_preference.h"

extern "C" {
// The page's side, in web_motion_preference.js: -1 without the query, else
// whether it matches now.
int zorvane_web_reduced_motion_watch(void (*changed)(void*, int), void* userData);
void zorvane_web_reduced_motion_unwatch();
}

namespace zorvane {
namespace {

void OnChange(void* self, int reduce) { static_cast<WebMotionPreference*>(self)->Changed(reduce != 0); }

}  // namespace

WebMotionPreference::WebMotionPreference(Display& display) : display_(display) {
  const int now = zorvane_web_reduced_motion_watch(&OnChange, this);
  if (now >= 0) display_.SetReducedMotion(now != 0);
}

WebMotionPreference::~WebMotionPreference() { zorvane_web_reduced_motion_unwatch(); }

}  // namespace zorvane
