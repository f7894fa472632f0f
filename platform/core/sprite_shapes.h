// The game's sprites are drawn from shapes rather than image files: a name
// picks the shape the sprite shader draws.
#pragma once

#include <iterator>
#include <string_view>

namespace zorvane {

enum class SpriteShape {
  Rectangle = 0,  // the sprite's whole quad in its colour
  HintBar = 1,    // a chain's hint: a rounded bar, a faint body with a brighter rim
  PulseRing = 2,  // the solve pulse: a soft ring inside the quad, clear at its centre and corners
  Hand = 3,       // the tutorial's hand: a finger pointing to the quad's +y, a dark rim, a ring at its tip
  // The pieces' glyphs, one per colour: a dark shape with a light rim inside
  // the quad's inscribed circle, so it reads on bright and dark pieces alike.
  SymbolDot = 4,
  SymbolSquare = 5,
  SymbolTriangle = 6,
  SymbolCrescent = 7,
  SymbolStar = 8,
  SymbolCross = 9,
  SymbolRing = 10,
};

// The glyph sprites' names, in the order of their shapes.
inline constexpr std::string_view SYMBOL_SPRITES[] = {
    "symbol-dot", "symbol-square", "symbol-triangle", "symbol-crescent", "symbol-star", "symbol-cross", "symbol-ring"};

// Rectangle for a name that has no shape of its own; `known` (when given)
// says whether it had one.
inline SpriteShape ShapeOfSprite(std::string_view name, bool* known = nullptr) {
  if (known) *known = true;
  if (name == "chain-hint") return SpriteShape::HintBar;
  if (name == "solve-pulse") return SpriteShape::PulseRing;
  if (name == "tutorial-hand") return SpriteShape::Hand;
  for (int i = 0; i < static_cast<int>(std::size(SYMBOL_SPRITES)); ++i)
    if (name == SYMBOL_SPRITES[i]) return static_cast<SpriteShape>(static_cast<int>(SpriteShape::SymbolDot) + i);
  if (known) *known = name.empty();
  return SpriteShape::Rectangle;
}

}  // namespace zorvane
