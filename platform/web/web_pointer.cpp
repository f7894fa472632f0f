// Touches and mouse as the one pointer, in the game's screen pixels.
#include "platform/web/web_pointer.h"

namespace zorvane {

// Turns touch and mouse events into one pointer's down, move and up. Each handler first checks the
// owner in source_, then converts the position with CanvasPixels and hands it to Press, Moved or
// Lifted, which keep source_ and last_ current. The touch handlers stamp lastTouchMs_ before that
// check, so even an ignored finger prolongs the time in which mouse presses and moves are dropped.
glm::vec2 CanvasPixels(glm::dvec2 css, const CanvasMetrics& m) {
  const double sx = m.cssWidth > 0 ? m.pixelWidth / m.cssWidth : 1;
  const double sy = m.cssHeight > 0 ? m.pixelHeight / m.cssHeight : 1;
  // CSS y grows downward, so it is flipped: on a canvas 400 CSS pixels and 800 drawn pixels high,
  // y 100 becomes 800 - 200 = 600.
  return {static_cast<float>(css.x * sx), static_cast<float>(m.pixelHeight - css.y * sy)};
}

PointerInput WebPointer::Press(Source source, glm::vec2 position) {
  source_ = source;
  last_ = position;
  return {PointerPhase::Down, position};
}

std::optional<PointerInput> WebPointer::Moved(glm::vec2 position) {
  // An unchanged position yields no event, so a Move always differs from the position reported
  // before it.
  if (position == last_) return std::nullopt;
  last_ = position;
  return PointerInput{PointerPhase::Move, position};
}

PointerInput WebPointer::Lifted(glm::vec2 position) {
  source_ = Source::None;
  last_ = position;
  return {PointerPhase::Up, position};
}

std::optional<PointerInput> WebPointer::TouchStart(int id, glm::dvec2 css, double timeMs, const CanvasMetrics& m) {
  touchSeen_ = true;
  lastTouchMs_ = timeMs;
  if (source_ != Source::None) return std::nullopt;
  finger_ = id;
  return Press(Source::Finger, CanvasPixels(css, m));
}

std::optional<PointerInput> WebPointer::TouchMove(int id, glm::dvec2 css, double timeMs, const CanvasMetrics& m) {
  lastTouchMs_ = timeMs;
  if (source_ != Source::Finger || id != finger_) return std::nullopt;
  return Moved(CanvasPixels(css, m));
}

std::optional<PointerInput> WebPointer::TouchEnd(int id, std::optional<glm::dvec2> css, double timeMs,
                                                 const CanvasMetrics& m) {
  lastTouchMs_ = timeMs;
  if (source_ != Source::Finger || id != finger_) return std::nullopt;
  return Lifted(css ? CanvasPixels(*css, m) : last_);
}

std::optional<PointerInput> WebPointer::MouseDown(int button, glm::dvec2 css, double timeMs, const CanvasMetrics& m) {
  if (button != 0 || source_ != Source::None || MouseShadowed(timeMs)) return std::nullopt;
  return Press(Source::Mouse, CanvasPixels(css, m));
}

std::optional<PointerInput> WebPointer::MouseMove(glm::dvec2 css, double timeMs, const CanvasMetrics& m) {
  if (source_ != Source::Mouse || MouseShadowed(timeMs)) return std::nullopt;
  return Moved(CanvasPixels(css, m));
}

std::optional<PointerInput> WebPointer::MouseUp(int button, glm::dvec2 css, double, const CanvasMetrics& m) {
  // The touch shadow is not checked here: a touch during a mouse press would otherwise swallow the
  // up and leave the pointer held.
  if (button != 0 || source_ != Source::Mouse) return std::nullopt;
  return Lifted(CanvasPixels(css, m));
}

std::optional<PointerInput> WebPointer::Release() {
  if (source_ == Source::None) return std::nullopt;
  return Lifted(last_);
}

}  // namespace zorvane
