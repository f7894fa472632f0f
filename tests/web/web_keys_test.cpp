// The browser's keys reach the game under the desktop's names, so replays,
// tests and the game's key handling hear one set of names.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/web_keys.h"

namespace {

using zorvane::DomKeyName;
using zorvane::DomKeyTakenFromBrowser;

struct KeyCase {
  const char* key;
  const char* code;
  bool shift;
  const char* name;
};

TEST(WebKeys, NamedAsTheDesktopNamesThem) {
  const KeyCase cases[] = {
      {"Escape", "Escape", false, "Escape"},
      {"Enter", "Enter", false, "Return"},
      {"Enter", "NumpadEnter", false, "Keypad Enter"},
      {" ", "Space", false, "Space"},
      {"Tab", "Tab", true, "Tab"},
      {"ArrowLeft", "ArrowLeft", false, "Left"},
      {"ArrowDown", "ArrowDown", false, "Down"},
      {"Shift", "ShiftLeft", true, "Left Shift"},
      {"Control", "ControlRight", false, "Right Ctrl"},
      // Letters in capitals, with or without Shift, by the layout's letter.
      {"a", "KeyA", false, "A"},
      {"A", "KeyA", true, "A"},
      {"z", "KeyY", false, "Z"},
      {",", "Comma", false, ","},
      {".", "Period", false, "."},
      {"1", "Digit1", false, "1"},
      // Shift's symbol is named by its key, with Shift held beside it.
      {"?", "Slash", true, "/"},
      {"<", "Comma", true, ","},
      {"!", "Digit1", true, "1"},
      // A layout's own character without a place we know keeps its name.
      {"é", "Digit2", false, "é"},
      {"ß", "Minus", false, "ß"},
  };
  for (const KeyCase& c : cases)
    EXPECT_EQ(DomKeyName(c.key, c.code, c.shift), c.name) << c.key << " at " << c.code << (c.shift ? " with Shift" : "");
}

TEST(WebKeys, WhatTheGameNamesNothingIsDropped) {
  const KeyCase cases[] = {
      {"Dead", "Quote", false, ""},          {"Unidentified", "", false, ""},
      {"Process", "KeyA", false, ""},        {"AudioVolumeUp", "AudioVolumeUp", false, ""},
      {"", "", false, ""},                   {"\x7f", "", false, ""},
      {"ab", "KeyA", false, ""},             {"\xc3\xa9\xc3\xa9", "", false, ""},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(DomKeyName(c.key, c.code, c.shift), "") << c.key;
}

TEST(WebKeys, ThePageKeepsOnlyKeysThatWouldDisturbPlay) {
  EXPECT_TRUE(DomKeyTakenFromBrowser("Tab", false, false, false));
  EXPECT_TRUE(DomKeyTakenFromBrowser("Space", false, false, false));
  EXPECT_TRUE(DomKeyTakenFromBrowser("ArrowUp", false, false, false));
  EXPECT_TRUE(DomKeyTakenFromBrowser("Slash", false, false, false));
  // The browser's shortcuts and everything else stay the browser's.
  EXPECT_FALSE(DomKeyTakenFromBrowser("Tab", true, false, false));
  EXPECT_FALSE(DomKeyTakenFromBrowser("ArrowLeft", false, true, false));
  EXPECT_FALSE(DomKeyTakenFromBrowser("KeyR", false, false, true));
  EXPECT_FALSE(DomKeyTakenFromBrowser("F5", false, false, false));
  EXPECT_FALSE(DomKeyTakenFromBrowser("Escape", false, false, false));
}

}  // namespace
