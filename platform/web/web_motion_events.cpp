// Listening to the page's devicemotion events.
#include <emscripten/html5.h>

#include "platform/core/log.h"
#include "platform/web/web_motion.h"

extern "C" {
// The page's side, in web_motion.js: 1 when the first tap will ask for motion access.
int zorvane_web_motion_ask_on_first_tap();
}

namespace zorvane {
namespace {

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* sensor) {
  static_cast<WebMotionSensor*>(sensor)->Report(e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
                                                e->accelerationIncludingGravityZ);
  return EM_FALSE;
}

}  // namespace

WebMotionSensor::WebMotionSensor() {
  const EMSCRIPTEN_RESULT r = emscripten_set_devicemotion_callback(this, EM_FALSE, OnMotion);
  listening_ = r == EMSCRIPTEN_RESULT_SUCCESS;
  if (!listening_) {
    LogInfo("motion: the browser gives no motion events; no shake");
    return;
  }
  if (zorvane_web_motion_ask_on_first_tap()) LogInfo("motion: the first tap asks for motion access");
}

WebMotionSensor::~WebMotionSensor() {
  if (listening_) emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr);
}

}  // namespace zorvane
