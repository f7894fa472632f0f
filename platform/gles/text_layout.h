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

// UTF-8 to code points; a malformed byte becomes U+FFFD. The second form
// refills `out`, keeping its storage.
std::u32string DecodeUtf8(std::string_view text);
void DecodeUtf8(std::string_view text, std::u32string* out);

// What a layout works in, kept by a caller that lays texts out every frame
// so that, once it has grown to the longest text, laying out takes nothing
// from the heap.
struct TextLayoutScratch {
  struct Line {
    size_t start = 0, length = 0;  // in `decoded`
    float width = 0;               // base pixels
  };
  std::u32string decoded;
  std::vector<Line> lines;
};

// Places `text` at `fontSize` (its em, in the rectangle's units) in the
// rectangle [rectMin, rectMax]: lines broken at '\n' and, when a line is
// wider than the rectangle, at the last space that fits (a single word
// wider than the rectangle stays whole); each line aligned as `align` says,
// and the block of lines centred vertically.
std::vector<GlyphQuad> LayoutText(FontAtlas& font, std::string_view text, float fontSize, UiText::Align align,
                                  const glm::vec2& rectMin, const glm::vec2& rectMax);
// The same, appended to `quads`, working in `scratch`.
void LayoutText(FontAtlas& font, std::string_view text, float fontSize, UiText::Align align, const glm::vec2& rectMin,
                const glm::vec2& rectMax, TextLayoutScratch* scratch, std::vector<GlyphQuad>* quads);

}  // namespace zorvane
