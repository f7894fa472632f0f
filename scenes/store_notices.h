// What every scene shows of its store: the overlay that says another game
// plays on the store and offers Play here (OpenElsewhereText and
// PlayHereButton in the dumps), and the line that says what of the player's
// progress cannot be kept (StoreTroubleText). Both are made the first time
// there is something to show, and are in the dumps from then on.
#pragma once

#include "platform/core/scene_object.h"

namespace zorvane {

// Where each scene's trouble line stands, in canvas units from the top of
// the screen to its centre (moved down further by a top safe-area inset):
// clear of what the scene shows there.
inline constexpr float MENU_TROUBLE_FROM_TOP = 90;
// Below the board's back button, timer and records, above the board.
inline constexpr float BOARD_TROUBLE_FROM_TOP = 316;

// Their component goes on `host`, an object of the scene that lasts as long as it.
void BuildStoreNotices(SceneObject& host, float troubleFromTop);

}  // namespace zorvane
