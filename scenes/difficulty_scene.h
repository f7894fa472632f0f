// The difficulty scene: a choice between the easy and the hard board, each
// with a small picture of its triangle, its name and its personal best.
#pragma once

#include "platform/core/scene.h"

namespace zorvane {

void BuildDifficultyScene(Scene& scene);

}  // namespace zorvane
