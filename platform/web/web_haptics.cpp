// Vibration lengths, and the requests that reach the page.
#include "platform/web/web_haptics.h"

extern "C" {
// The page's side, in web_haptics.js.
int zorvane_web_can_vibrate();
void zorvane_web_vibrate(int milliseconds);
}

namespace zorvane {

int VibrationMilliseconds(HapticKind kind) {
  switch (kind) {
    case HapticKind::Selection:
      return 8;  // the shuffle's charging ticks: the lightest a motor still shows
    case HapticKind::Vibrate:
      return 15;  // a step, a switch, the start
    case HapticKind::Success:
      return 30;
    case HapticKind::Heavy:
      return 50;
  }
  return 0;
}

WebHaptics::WebHaptics() : canVibrate_(zorvane_web_can_vibrate() != 0) {}

void WebHaptics::Request(HapticKind kind) {
  const int ms = VibrationMilliseconds(kind);
  if (canVibrate_ && ms > 0) zorvane_web_vibrate(ms);
}

}  // namespace zorvane
