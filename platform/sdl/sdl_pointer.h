// The desktop's one pointer: SDL's mouse and touch events as pointer down, move and up.
#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/pointer_input.h"

union SDL_Event;

namespace zorvane {

// The window in screen coordinates (what SDL reports mouse positions in) and
// its drawable in pixels (more of them on a high-density screen).
struct WindowMetrics {
  int windowWidth = 1;
  int windowHeight = 1;
  int drawableWidth = 1;
  int drawableHeight = 1;
};

// One pointer at a time: the mouse's left button or the first finger down
// owns it until it lets go; other buttons and fingers are ignored meanwhile.
// SDL doubles input by default (a touch also arrives as a mouse click, and
// can be told to send a click as a touch); those copies are dropped, so a
// tap is one down and one up whatever the device.
class SdlPointer {
 public:
  // The pointer input an event amounts to, if any.
  std::optional<PointerInput> Map(const SDL_Event& event, const WindowMetrics& metrics);
  // Lets a held pointer go where it was last seen (the window lost focus and
  // will not hear the release); nothing when no pointer is held.
  std::optional<PointerInput> Release();
  bool IsDown() const { return source_ != Source::None; }

 private:
  enum class Source { None, Mouse, Finger };
  std::optional<PointerInput> Press(Source source, const glm::vec2& position);
  std::optional<PointerInput> Moved(const glm::vec2& position);
  std::optional<PointerInput> Lifted(const glm::vec2& position);

  Source source_ = Source::None;
  int64_t touchDevice_ = 0;
  int64_t finger_ = 0;
  glm::vec2 last_{0};
};

}  // namespace zorvane
