// Palette and solved pattern.
#include "scenes/board_palette.h"

#include <iterator>
#include <string>
#include <utility>

#include "platform/core/sprite_shapes.h"

namespace zorvane {

BoardColorObject MakeBoardPalette() {
  // Okabe-Ito without black, which would vanish on the dark tray.
  static constexpr Color kColors[ELEMENT_COLOR_COUNT] = {
      {0.902f, 0.624f, 0.000f, 1},  // orange
      {0.337f, 0.706f, 0.914f, 1},  // sky blue
      {0.000f, 0.620f, 0.451f, 1},  // bluish green
      {0.941f, 0.894f, 0.259f, 1},  // yellow
      {0.000f, 0.447f, 0.698f, 1},  // blue
      {0.835f, 0.369f, 0.000f, 1},  // vermilion
      {0.800f, 0.475f, 0.655f, 1},  // reddish purple
  };
  BoardColorObject palette;
  static_assert(std::size(SYMBOL_SPRITES) == ELEMENT_COLOR_COUNT, "a glyph per colour");
  for (int i = 0; i < ELEMENT_COLOR_COUNT; ++i) {
    ElementColorObject entry = MakeElementColorObject(static_cast<ElementColor>(i), kColors[i]);
    entry.Symbol = std::string(SYMBOL_SPRITES[i]);
    palette.Elements.push_back(std::move(entry));
  }
  palette.Init();
  return palette;
}

ElementColor DefaultColorOf(const SlotGeometry& slot, int side) {
  // Block coordinates on the board of side-2 triangles; an odd side leaves a
  // last band of half blocks, which simply joins the blocks beside it.
  const int m = (side + 1) / 2;
  const int bt = slot.t / 2, bl = slot.l / 2, br = slot.r / 2;
  // Neighbouring regions never share a colour family (the oranges, the blues).
  if (bt == 0) return ElementColor::Color1;  // top corner: orange
  if (bl == 0) return ElementColor::Color2;  // bottom-left corner: sky blue
  if (br == 0) return ElementColor::Color3;  // bottom-right corner: bluish green
  const bool inverted = bt + bl + br != 2 * m - 2;
  if (inverted) return ElementColor::Color4;    // the inner triangles: yellow
  if (br == m - 1) return ElementColor::Color7;  // left edge: reddish purple
  if (bl == m - 1) return ElementColor::Color5;  // right edge: blue
  return ElementColor::Color6;                   // bottom edge: vermilion
}

}  // namespace zorvane
