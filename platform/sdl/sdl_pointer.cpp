// Mapping SDL's mouse and touch events onto the one pointer.
#include "platform/sdl/sdl_pointer.h"

#include <SDL.h>

#include <algorithm>

namespace zorvane {
namespace {

// Mouse positions come in screen coordinates, top-left origin.
glm::vec2 MousePixels(int x, int y, const WindowMetrics& m) {
  // Scale from screen coordinates to pixels: a 540-wide window with a 1080-pixel drawable gives 2,
  // so x = 100 lands on 200. The floor of 1 keeps a zero-sized window from dividing by zero.
  const float sx = static_cast<float>(m.drawableWidth) / static_cast<float>(std::max(1, m.windowWidth));
  const float sy = static_cast<float>(m.drawableHeight) / static_cast<float>(std::max(1, m.windowHeight));
  // Flips y to a bottom-left origin: with a drawable 1920 high, y = 0 at the top becomes 1920.
  return {static_cast<float>(x) * sx, static_cast<float>(m.drawableHeight) - static_cast<float>(y) * sy};
}

// Touch positions come as shares of the window, top-left origin.
glm::vec2 TouchPixels(float x, float y, const WindowMetrics& m) {
  return {x * static_cast<float>(m.drawableWidth), (1 - y) * static_cast<float>(m.drawableHeight)};
}

}  // namespace

// Takes ownership without checking for a holder; Map has to rule that out first.
std::optional<PointerInput> SdlPointer::Press(Source source, const glm::vec2& position) {
  source_ = source;
  last_ = position;
  return PointerInput{PointerPhase::Down, position};
}

std::optional<PointerInput> SdlPointer::Moved(const glm::vec2& position) {
  // An exact repeat of the last position is no move, so it yields nothing.
  if (position == last_) return std::nullopt;
  last_ = position;
  return PointerInput{PointerPhase::Move, position};
}

std::optional<PointerInput> SdlPointer::Lifted(const glm::vec2& position) {
  // Frees the pointer for either source. The stored finger ids may go stale, since they are
  // compared only while a finger owns it.
  source_ = Source::None;
  last_ = position;
  return PointerInput{PointerPhase::Up, position};
}

std::optional<PointerInput> SdlPointer::Release() {
  if (source_ == Source::None) return std::nullopt;
  // Ownership ends here, so if the real release still arrives, Map drops it and no second Up
  // follows.
  return Lifted(last_);
}

std::optional<PointerInput> SdlPointer::Map(const SDL_Event& e, const WindowMetrics& m) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      if (source_ != Source::None) return std::nullopt;
      return Press(Source::Mouse, MousePixels(e.button.x, e.button.y, m));
    case SDL_MOUSEMOTION:
      // Hovering without a held left button gives no Move.
      if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) return std::nullopt;
      return Moved(MousePixels(e.motion.x, e.motion.y, m));
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      if (source_ != Source::Mouse) return std::nullopt;
      return Lifted(MousePixels(e.button.x, e.button.y, m));
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::None) return std::nullopt;
      touchDevice_ = e.tfinger.touchId;
      finger_ = e.tfinger.fingerId;
      return Press(Source::Finger, TouchPixels(e.tfinger.x, e.tfinger.y, m));
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || source_ != Source::Finger) return std::nullopt;
      // A second finger stays ignored even after the first lifts, until it touches down anew.
      if (e.tfinger.touchId != touchDevice_ || e.tfinger.fingerId != finger_) return std::nullopt;
      const glm::vec2 p = TouchPixels(e.tfinger.x, e.tfinger.y, m);
      // Up carries its own position, with no Move sent before it.
      return e.type == SDL_FINGERUP ? Lifted(p) : Moved(p);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace zorvane
