// The board scene's keyboard play, as the editor would lay it out: the ring
// that highlights a row, the list of keys, and the component that hears the
// keys.
#pragma once

#include "platform/core/scene.h"

namespace zorvane {

class BoardScript;
class KeyPlayScript;
class StartScript;
class UiBoardScript;
class UiScript;

KeyPlayScript& BuildKeyPlay(Scene& scene, BoardScript& board, UiBoardScript& surface, UiScript& chrome,
                            StartScript& start);

}  // namespace zorvane
