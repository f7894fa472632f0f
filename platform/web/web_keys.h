// The browser's keys under the names the desktop gives them, so that the
// game, its replays and its tests hear one set of names whichever back end
// runs: "Escape", "Space", "Return", "Left", "A", ",", "Left Shift".
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// A key event's `key` (what the layout makes of it) and `code` (where it sits
// on the keyboard). Letters take the layout's letter in capitals; a symbol
// typed with Shift is named as its key unshifted, as the desktop names it
// (Shift and / give "/", with "Left Shift" held). Empty for what the game
// names nothing: dead keys, composition, unknown keys.
std::string DomKeyName(std::string_view key, std::string_view code, bool shift);

// Keys whose browser default would get in the way of play: Tab walks the
// focus off the canvas, Space and the arrows scroll, / and ' open a quick
// find. Shortcuts with Ctrl, Alt or Meta stay the browser's.
bool DomKeyTakenFromBrowser(std::string_view code, bool ctrl, bool alt, bool meta);

}  // namespace zorvane
