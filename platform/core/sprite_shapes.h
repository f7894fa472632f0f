// The game's sprites are drawn from shapes rather than image files: a name
// picks the shape the sprite shader draws.
#pragma once

#include <string_view>

namespace zorvane {

enum class SpriteShape {
  Rectangle = 0,  // the sprite's whole quad in its colour
  HintBar = 1,    // a chain's hint: a rounded bar, a faint body with a brighter rim
};

// Rectangle for a name that has no shape of its own; `known` (when given)
// says whether it had one.
inline SpriteShape ShapeOfSprite(std::string_view name, bool* known = nullptr) {
  const bool hint = name == "chain-hint";
  if (known) *known = hint || name.empty();
  return hint ? SpriteShape::HintBar : SpriteShape::Rectangle;
}

}  // namespace zorvane
