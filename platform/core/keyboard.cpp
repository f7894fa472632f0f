// Which keys are held, and the one report of each change.
#include "platform/core/keyboard.h"

#include <vector>

namespace zorvane {

// Keeps the set of held keys and raises OnKey once per change, after updating the set, so a
// handler's IsDown sees the new state.
void Keyboard::Deliver(const KeyInput& key) {
  if (key.name.empty() || heldOff_) return;
  const auto it = down_.find(key.name);
  if (key.down) {
    if (it != down_.end()) return;
    down_.insert(key.name);
  } else {
    if (it == down_.end()) return;
    down_.erase(it);
  }
  OnKey.Raise(key);
}

bool Keyboard::IsDown(std::string_view name) const { return down_.find(name) != down_.end(); }

void Keyboard::ReleaseAll() {
  const std::vector<std::string> held = Held();
  for (const std::string& name : held) Deliver({name, false});
}

void Keyboard::SetHeldOff(bool heldOff) {
  if (heldOff == heldOff_) return;
  // Runs before the flag is set, since Deliver ignores all input while heldOff_ is true.
  if (heldOff) ReleaseAll();
  heldOff_ = heldOff;
}

}  // namespace zorvane
