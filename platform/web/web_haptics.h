// Haptics in the browser: one short vibration per request, of a length set
// by its kind, where the browser can vibrate; nothing where it cannot.
#pragma once

#include "platform/core/haptics.h"

namespace zorvane {

// How long the motor runs for each kind, in milliseconds. A step asks for
// feedback on every move, so even the plain kind is a tick, not a buzz.
int VibrationMilliseconds(HapticKind kind);

class WebHaptics final : public Haptics {
 public:
  // Asks the page once whether it can vibrate.
  WebHaptics();
  bool CanVibrate() const { return canVibrate_; }
  void Request(HapticKind kind) override;

 private:
  bool canVibrate_;
};

}  // namespace zorvane
