// One run of the game on the headless back end, as the command line asks for it.
#pragma once

#include <functional>

#include "app/driver_options.h"
#include "scenes/scene_list.h"

namespace zorvane {

// Exit status: 0 done, 2 bad use (a replay, scene or dump path that will not
// do; nothing is written then), 1 a dump that could not be written.
// Messages go to stderr. `registerScenes` fills the scene list: the build's,
// or a test's own.
int RunDriver(const DriverOptions& options, const std::function<void(SceneManager&)>& registerScenes = RegisterScenes);

}  // namespace zorvane
