// What each key does on a board, by the names the desktop gives keys. The
// modifiers are those held when the key goes down.
#pragma once

#include <string_view>

namespace zorvane {

enum class KeyCommand {
  None,
  HighlightLeft,
  HighlightRight,
  HighlightUp,
  HighlightDown,
  NextFamily,
  PreviousFamily,
  StepClockwise,
  StepCounterClockwise,
  Undo,
  Redo,
  Shuffle,  // held: the shuffle button held
  Start,
  Help,
};

struct KeyModifiers {
  bool ctrl = false;  // Ctrl, or the command key of a Mac keyboard
  bool shift = false;
};

KeyCommand CommandOfKey(std::string_view name, KeyModifiers modifiers);

}  // namespace zorvane
