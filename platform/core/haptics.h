// Haptic feedback, reached through one shared instance.
//
// The game asks for feedback by kind at a handful of moments (a step, a
// shuffle tick, a switch); what a device does with it is the back end's affair.
#pragma once

#include <string_view>

namespace zorvane {

enum class HapticKind { Vibrate, Selection, Success, Heavy };

std::string_view HapticKindName(HapticKind kind);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Request(HapticKind kind) = 0;

  // The shared instance; one that does nothing until a back end sets its own.
  static Haptics& Instance();
  // nullptr restores the one that does nothing. The caller keeps ownership.
  static void SetInstance(Haptics* haptics);
};

}  // namespace zorvane
