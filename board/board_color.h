// The palette of a board: for each piece colour, the colour a piece shows
// normally and the dimmed one it shows while faded.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/board_types.h"
#include "platform/core/color.h"
#include "platform/core/renderers.h"

namespace zorvane {

// One palette entry.
struct ElementColorObject {
  zorvane::ElementColor ElementColor = zorvane::ElementColor::Color1;
  Color DefaultColor{1, 1, 1, 1};
  Color FadedColor{0.5f, 0.5f, 0.5f, 1};
  std::shared_ptr<zorvane::Material> Material;
  // The glyph a piece of this colour carries when symbols are on (a sprite
  // name); empty: none.
  std::string Symbol;
};

// An entry whose faded colour and material follow its default colour: same
// hue and saturation at half the value, fully opaque.
ElementColorObject MakeElementColorObject(ElementColor color, const Color& defaultColor);
// Re-derives FadedColor and the material colour from DefaultColor.
void RefreshElementColor(ElementColorObject& entry);

class BoardColorObject {
 public:
  std::vector<ElementColorObject> Elements;

  // Builds the lookup; a later entry of the same colour replaces an earlier one.
  void Init();
  // The entry of that colour. A colour the palette lacks answers with a
  // neutral grey entry rather than failing, so a damaged palette still draws.
  const ElementColorObject& operator[](ElementColor key) const;
  bool Has(ElementColor key) const;

 private:
  // Indices into Elements (-1: none), so a copied palette looks up its own entries.
  std::array<int, ELEMENT_COLOR_COUNT> colorDict{-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace zorvane
