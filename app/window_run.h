// One run of the game in its desktop window, as the command line asks for it.
#pragma once

#include <functional>
#include <string>

#include "app/driver_options.h"
#include "platform/core/scene.h"

namespace zorvane {

// Opens `sceneName` (already checked against the scene list) in the window
// and plays until the player closes it, or until --seconds of game time.
// Exit status: 0 done, 1 no window could be opened or a screenshot or the
// recording could not be written, EXIT_PREFS_NOT_SAVED some of the run's
// preference changes could not be saved.
int RunWindow(const DriverOptions& options, const std::string& sceneName,
              const std::function<void(SceneManager&)>& registerScenes);

}  // namespace zorvane
