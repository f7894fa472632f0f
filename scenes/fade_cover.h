// A full-screen cover over everything in a scene that uncovers it as it starts.
#pragma once

#include "platform/core/scene.h"

namespace zorvane {

class FadeScript;

FadeScript& BuildFadeCover(Scene& scene);

}  // namespace zorvane
