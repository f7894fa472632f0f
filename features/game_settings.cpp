// The one-time screen set-up every scene asks for.
#include "features/game_settings.h"

namespace zorvane {

int32_t GameSettings::ACTIVE_MAX_FRAME_RATE = GameSettings::MAX_FRAME_RATE;
bool GameSettings::initialized = false;

void GameSettings::Init(Display& display) {
  if (initialized) return;
  display.SetTargetFrameRate(ACTIVE_MAX_FRAME_RATE);
  // The board reads one finger; a second would start a second drag.
  display.SetMultiTouchEnabled(false);
  // Frames are paced by the cap alone; vsync would tie them to the screen's
  // refresh rate instead.
  display.SetVSyncCount(0);
  // The board is a tall triangle; it is laid out for a phone held upright.
  display.SetOrientation(ScreenOrientation::Portrait);
  initialized = true;
}

void GameSettings::ResetForTests() {
  ACTIVE_MAX_FRAME_RATE = MAX_FRAME_RATE;
  initialized = false;
}

}  // namespace zorvane
