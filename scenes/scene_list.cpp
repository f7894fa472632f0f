// The build's scene list. The intro and difficulty scenes will stand before
// the boards; until they exist the game opens on the easy board.
#include "scenes/scene_list.h"

#include "platform/core/scene.h"
#include "scenes/board_scene.h"

namespace zorvane {

void RegisterScenes(SceneManager& scenes) {
  scenes.Register("EasyScene", [](Scene& s) { BuildBoardScene(s, EasyBoardSettings()); });
  scenes.Register("HardScene", [](Scene& s) { BuildBoardScene(s, HardBoardSettings()); });
}

}  // namespace zorvane
