// Laying out a UI text inside its rectangle: lines, word wrap, alignment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ui.h"
#include "platform/gles/font_atlas.h"

namespace zorvane {

// One glyph's quad in the text's local space (y up), and the matching
// corners of its cell in the atlas, in atlas pixels (rows run down, so
// cellMin.y is the cell's bottom row). Pixels rather than texture
// coordinates: the atlas may grow taller after the layout.
struct GlyphQuad {
  glm::vec2 min, max;
  glm::vec2 cellMin, cellMax;
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Places `text` at `fontSize` (its em, in the rectangle's units) in the
// rectangle [rectMin, rectMax]: lines broken at '\n' and, when a line is
// wider than the rectangle, at the last space that fits (a single word
// wider than the rectangle stays whole); each line aligned as `align` says,
// and the block of lines centred vertically.
std::vector<GlyphQuad> LayoutText(FontAtlas& font, std::string_view text, float fontSize, UiText::Align align,
                                  const glm::vec2& rectMin, const glm::vec2& rectMax);

}  // namespace zorvane
