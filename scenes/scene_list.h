// The build's scene list: every scene of the game, in the order the game
// reaches them by position.
#pragma once

namespace zorvane {

class SceneManager;

void RegisterScenes(SceneManager& scenes);

}  // namespace zorvane
