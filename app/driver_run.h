// One run of the game as the command line asks for it: headless, or in the desktop window.
#pragma once

#include <functional>

#include "app/driver_options.h"
#include "scenes/scene_list.h"

namespace zorvane {

// Exit status: 0 done, 2 bad use (a replay, scene, dump, screenshot or
// recording path that will not do, an output that is the store, the replay
// or another output, or flags the mode cannot honour; nothing is written
// then), 1 a dump or screenshot that could not be written, or no
// way to draw (no window, or no offscreen context for headless screenshots),
// EXIT_PREFS_NOT_SAVED (3) some of the run's preference changes could not be
// saved, which outranks 1.
// Messages go to stderr. `registerScenes` fills the scene list: the build's,
// or a test's own.
int RunDriver(const DriverOptions& options, const std::function<void(SceneManager&)>& registerScenes = RegisterScenes);

}  // namespace zorvane
