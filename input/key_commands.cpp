// The board's keys.
#include "input/key_commands.h"

namespace zorvane {

KeyCommand CommandOfKey(std::string_view name, KeyModifiers modifiers) {
  if (name == "Left") return KeyCommand::HighlightLeft;
  if (name == "Right") return KeyCommand::HighlightRight;
  if (name == "Up") return KeyCommand::HighlightUp;
  if (name == "Down") return KeyCommand::HighlightDown;
  if (name == "Tab") return modifiers.shift ? KeyCommand::PreviousFamily : KeyCommand::NextFamily;
  // "<" and ">" sit on these keys: the row turns the way they point.
  if (name == "." || name == "D") return KeyCommand::StepClockwise;
  if (name == "," || name == "A") return KeyCommand::StepCounterClockwise;
  if (name == "Z") return modifiers.ctrl && modifiers.shift ? KeyCommand::Redo : KeyCommand::Undo;
  if (name == "Y") return KeyCommand::Redo;
  if (name == "S") return KeyCommand::Shuffle;
  if (name == "Space" || name == "Return" || name == "Keypad Enter") return KeyCommand::Start;
  // The desktop names the key, not the character: "?" is "/" with Shift.
  if (name == "?" || (name == "/" && modifiers.shift)) return KeyCommand::Help;
  return KeyCommand::None;
}

}  // namespace zorvane
