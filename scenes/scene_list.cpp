// The build's scene list. The board scenes register here as they are built.
#include "scenes/scene_list.h"

#include "platform/core/scene.h"

namespace zorvane {

void RegisterScenes(SceneManager&) {}

}  // namespace zorvane
