// Which key does what, with the modifiers held.
#include <gtest/gtest.h>

#include "input/key_commands.h"

namespace zorvane {
namespace {

// Runs a table of key names and held modifiers through CommandOfKey and compares each result with
// the expected command. Rows that share a key differ only in their modifiers, so together they pin
// where a modifier changes the outcome and where it is ignored. Nothing carries over between rows,
// so their order is free.
TEST(KeyCommands, EachKeyAndModifierGivesItsCommand) {
  // The initialisers are positional, ctrl first and then shift. Z turns from Undo to Redo only
  // with both held; either one alone leaves it Undo.
  constexpr KeyModifiers none{}, ctrl{true, false}, shift{false, true}, both{true, true};
  struct Case {
    const char* key;
    KeyModifiers modifiers;
    KeyCommand command;
  };
  const Case cases[] = {
      {"Left", none, KeyCommand::HighlightLeft},
      {"Right", none, KeyCommand::HighlightRight},
      {"Up", none, KeyCommand::HighlightUp},
      {"Down", shift, KeyCommand::HighlightDown},
      {"Tab", none, KeyCommand::NextFamily},
      {"Tab", shift, KeyCommand::PreviousFamily},
      {".", none, KeyCommand::StepClockwise},
      {"D", none, KeyCommand::StepClockwise},
      {",", none, KeyCommand::StepCounterClockwise},
      {"A", none, KeyCommand::StepCounterClockwise},
      {"Z", none, KeyCommand::Undo},
      {"Z", ctrl, KeyCommand::Undo},
      {"Z", shift, KeyCommand::Undo},
      {"Z", both, KeyCommand::Redo},
      {"Y", none, KeyCommand::Redo},
      {"Y", ctrl, KeyCommand::Redo},
      {"S", none, KeyCommand::Shuffle},
      {"Space", none, KeyCommand::Start},
      {"Return", none, KeyCommand::Start},
      {"Keypad Enter", none, KeyCommand::Start},
      {"/", shift, KeyCommand::Help},
      {"?", none, KeyCommand::Help},
      {"/", none, KeyCommand::None},
      // Escape is the way back, heard elsewhere; lower case never comes from the desktop.
      {"Escape", none, KeyCommand::None},
      {"z", none, KeyCommand::None},
      {"", none, KeyCommand::None},
      {"Left Shift", shift, KeyCommand::None},
  };
  for (const Case& c : cases) {
    // A failed EXPECT_EQ does not stop the loop, so the trace tells the rows apart: Z with both
    // modifiers reads "Z +ctrl +shift".
    SCOPED_TRACE(std::string(c.key) + (c.modifiers.ctrl ? " +ctrl" : "") + (c.modifiers.shift ? " +shift" : ""));
    EXPECT_EQ(CommandOfKey(c.key, c.modifiers), c.command);
  }
}

}  // namespace
}  // namespace zorvane
