// The game's sprites are drawn from shapes rather than image files: a name
// picks the shape the sprite shader draws.
#pragma once

#include <string_view>

namespace zorvane {

enum class SpriteShape {
  Rectangle = 0,  // the sprite's whole quad in its colour
  HintBar = 1,    // a chain's hint: a rounded bar, a faint body with a brighter rim
  PulseRing = 2,  // the solve pulse: a soft ring inside the quad, clear at its centre and corners
  Hand = 3,       // the tutorial's hand: a finger pointing to the quad's +y, a dark rim, a ring at its tip
};

// Rectangle for a name that has no shape of its own; `known` (when given)
// says whether it had one.
inline SpriteShape ShapeOfSprite(std::string_view name, bool* known = nullptr) {
  if (known) *known = true;
  if (name == "chain-hint") return SpriteShape::HintBar;
  if (name == "solve-pulse") return SpriteShape::PulseRing;
  if (name == "tutorial-hand") return SpriteShape::Hand;
  if (known) *known = name.empty();
  return SpriteShape::Rectangle;
}

}  // namespace zorvane
