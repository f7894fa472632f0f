// The board scene's sound player: its "Audio" object with one source per
// effect, the snap source and group, and the music.
#pragma once

#include "platform/core/scene.h"

namespace zorvane {

class AudioScript;
class SceneAssets;

// The snap group is one of the scene's assets, kept by `assets`.
AudioScript& BuildBoardAudio(Scene& scene, SceneAssets& assets);

}  // namespace zorvane
