// The build's scene list: the intro opens the game and hands over to the
// difficulty menu, which opens one of the two boards.
#include "scenes/scene_list.h"

#include "platform/core/scene.h"
#include "scenes/board_scene.h"
#include "scenes/difficulty_scene.h"
#include "scenes/intro_scene.h"

namespace zorvane {

void RegisterScenes(SceneManager& scenes) {
  scenes.Register("IntroScene", BuildIntroScene);
  scenes.Register("DifficultyScene", BuildDifficultyScene);
  scenes.Register("EasyScene", [](Scene& s) { BuildBoardScene(s, EasyBoardSettings()); });
  scenes.Register("HardScene", [](Scene& s) { BuildBoardScene(s, HardBoardSettings()); });
}

}  // namespace zorvane
