// The page's one pointer: touches and the mouse as pointer down, move and up.
//
// The first finger down (or the mouse's main button) owns the pointer until
// it lets go; other fingers and buttons are ignored meanwhile. A browser
// follows a tap with mouse events of its own making; those copies arrive
// shortly after a touch and are dropped, so a tap is one down and one up.
// Plain logic, with no browser call, so its rules are tested natively.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/pointer_input.h"

namespace zorvane {

// The canvas as the page lays it out (CSS pixels) and as it is drawn.
struct CanvasMetrics {
  double cssWidth = 1, cssHeight = 1;
  int pixelWidth = 1, pixelHeight = 1;
};

class WebPointer {
 public:
  // How long after a touch mouse events are taken as its copies.
  static constexpr double TOUCH_SHADOW_MS = 1000;

  // Positions are CSS pixels from the canvas's top-left corner; `timeMs` is
  // the event's time on the page's clock.
  std::optional<PointerInput> TouchStart(int id, glm::dvec2 css, double timeMs, const CanvasMetrics& m);
  std::optional<PointerInput> TouchMove(int id, glm::dvec2 css, double timeMs, const CanvasMetrics& m);
  // An end or a cancel: a cancelled touch is let go where it was last seen.
  std::optional<PointerInput> TouchEnd(int id, std::optional<glm::dvec2> css, double timeMs, const CanvasMetrics& m);
  // `button` as the DOM numbers them: 0 is the main one.
  std::optional<PointerInput> MouseDown(int button, glm::dvec2 css, double timeMs, const CanvasMetrics& m);
  std::optional<PointerInput> MouseMove(glm::dvec2 css, double timeMs, const CanvasMetrics& m);
  std::optional<PointerInput> MouseUp(int button, glm::dvec2 css, double timeMs, const CanvasMetrics& m);
  // Lets a held pointer go where it was last seen (the page was hidden).
  std::optional<PointerInput> Release();
  bool IsDown() const { return source_ != Source::None; }

 private:
  enum class Source { None, Mouse, Finger };
  bool MouseShadowed(double timeMs) const { return touchSeen_ && timeMs - lastTouchMs_ < TOUCH_SHADOW_MS; }
  PointerInput Press(Source source, glm::vec2 position);
  std::optional<PointerInput> Moved(glm::vec2 position);
  PointerInput Lifted(glm::vec2 position);

  Source source_ = Source::None;
  int finger_ = 0;
  bool touchSeen_ = false;
  double lastTouchMs_ = 0;
  glm::vec2 last_{0};
};

// A CSS position on the canvas in the game's screen pixels, bottom-left origin.
glm::vec2 CanvasPixels(glm::dvec2 css, const CanvasMetrics& m);

}  // namespace zorvane
