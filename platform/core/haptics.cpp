// The shared haptics instance.
#include "platform/core/haptics.h"

namespace zorvane {
namespace {
// Keeps one process-wide haptics pointer that starts at a do-nothing object and returns to it on
// nullptr, so Instance() has something to return before a back end sets its own.
class NoHaptics final : public Haptics {
 public:
  void Request(HapticKind) override {}
};
NoHaptics gNone;
Haptics* gInstance = &gNone;
}  // namespace

std::string_view HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Vibrate: return "Vibrate";
    case HapticKind::Selection: return "Selection";
    case HapticKind::Success: return "Success";
    case HapticKind::Heavy: return "Heavy";
  }
  return "Unknown";
}

Haptics& Haptics::Instance() { return *gInstance; }
// Only the pointer is kept, so an instance must be replaced here before it is destroyed.
void Haptics::SetInstance(Haptics* haptics) { gInstance = haptics ? haptics : &gNone; }

}  // namespace zorvane
