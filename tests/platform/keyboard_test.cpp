// Keys reach the game once a change: a second press of a held key, or a
// release of one that is not held, is not told again; held off, none is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/keyboard.h"

namespace zorvane {
namespace {

TEST(Keyboard, TellsEachChangeOnceAndReleasesWhatIsHeld) {
  Keyboard keys;
  std::vector<std::string> told;
  keys.OnKey.Subscribe([&](const KeyInput& k) { told.push_back(k.name + (k.down ? " down" : " up")); });
  keys.Deliver({"Escape", true});
  keys.Deliver({"Escape", true});
  keys.Deliver({"A", false});
  keys.Deliver({"", true});
  keys.Deliver({"Left Shift", true});
  EXPECT_TRUE(keys.IsDown("Escape"));
  EXPECT_FALSE(keys.IsDown("A"));
  keys.ReleaseAll();
  EXPECT_FALSE(keys.IsDown("Escape"));
  EXPECT_EQ(told, (std::vector<std::string>{"Escape down", "Left Shift down", "Escape up", "Left Shift up"}));
}

TEST(Keyboard, HeldOffItReleasesWhatIsDownOnceAndTellsNothingUntilLetBack) {
  Keyboard keys;
  std::vector<std::string> told;
  keys.OnKey.Subscribe([&](const KeyInput& k) { told.push_back(k.name + (k.down ? " down" : " up")); });
  keys.Deliver({"S", true});
  keys.SetHeldOff(true);
  keys.SetHeldOff(true);
  keys.Deliver({"Escape", true});
  keys.Deliver({"S", false});
  EXPECT_FALSE(keys.IsDown("S"));
  EXPECT_FALSE(keys.IsDown("Escape"));
  keys.SetHeldOff(false);
  // The release of a key pressed while held off is no change the game heard.
  keys.Deliver({"Escape", false});
  keys.Deliver({"Z", true});
  EXPECT_EQ(told, (std::vector<std::string>{"S down", "S up", "Z down"}));
}

}  // namespace
}  // namespace zorvane
