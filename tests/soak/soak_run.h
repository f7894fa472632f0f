// The soak: random play on the board scenes over the headless back end,
// checking the board's invariants after every pointer event.
#pragma once

#include <cstdint>
#include <string>

namespace zorvane::soak {

struct SoakOptions {
  uint64_t seed = 1;
  long events = 5000;
  // Empty: every scene of the build in turn, on one store.
  std::string scene;
  // Pointer events played on a scene before the next one loads.
  long eventsPerScene = 2000;
  // Before some loads, spoil the stored arrangement the way a damaged or
  // hand-edited store would: the board must still hold its own colours.
  bool hostileStore = true;
  // Prints a line on stdout every this many events (0: never), so a long soak shows it is alive.
  long progressEvery = 100000;
  // Prints every event and scene load on stdout, to follow a failing seed.
  bool trace = false;
  // The run fails if the game reloaded its scene fewer times than this, so a
  // run that is there to cross a reload says so once it no longer does.
  long minGameLoads = 0;
};

struct SoakResult {
  long events = 0;  // pointer events delivered
  long gestures = 0;
  long sceneLoads = 0;
  long gameLoads = 0;        // scenes the game reloaded itself (the reset command)
  long saves = 0;            // arrangement texts the boards wrote
  long spoiledLoads = 0;     // loads over a spoiled stored arrangement
  long elementsPressed = 0;  // presses on named UI elements other than the touch surface
  // Empty when every check held; otherwise what broke, with the event index.
  std::string failure;
};

// Deterministic for a seed: a failure replays with the seed it reports.
SoakResult RunSoak(const SoakOptions& options);

}  // namespace zorvane::soak
