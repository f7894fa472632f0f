// Keys as the back end hands them to the game: by the names the desktop
// gives them ("Escape", "Space", "Return", "Left", "A", ","), pressed and
// released. A key held down is told once, not again for each repeat.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace zorvane {

struct KeyInput {
  std::string name;
  bool down = true;
};

class Keyboard {
 public:
  // A press of a key already down, or a release of one that is not, is not
  // told again: a window that lost a release must not leave a key stuck.
  void Deliver(const KeyInput& key);
  bool IsDown(std::string_view name) const;
  // The keys held now, by name.
  std::vector<std::string> Held() const { return {down_.begin(), down_.end()}; }
  // Forgets every key held (the window lost the focus).
  void ReleaseAll();
  // While held off (something lies over the whole game), no key reaches the
  // game: the keys down are told released at once, and keys pressed
  // meanwhile are never told, nor their releases.
  void SetHeldOff(bool heldOff);
  bool HeldOff() const { return heldOff_; }

  Event<KeyInput> OnKey;

 private:
  std::set<std::string, std::less<>> down_;
  bool heldOff_ = false;
};

}  // namespace zorvane
