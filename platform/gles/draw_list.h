// The UI as the GLES renderer draws it: quads in the order they stack, texts
// turned into glyph quads with the renderer's font. The gathering itself is
// GL-free (platform/core/frame_picture.h), so it is tested without a context.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/frame_picture.h"
#include "platform/core/scene.h"
#include "platform/gles/font_atlas.h"
#include "platform/gles/text_layout.h"

namespace zorvane {

enum class UiQuadKind {
  Solid = 0,  // a flat rectangle of the colour
  Text = 1,   // a glyph: `cell` is its rectangle in the font atlas, in pixels
  Icon = 2,   // a glyph of the icon font, from its own atlas
};

struct UiQuad {
  // Canvas-space corners: lower-left, upper-left, upper-right, lower-right.
  glm::vec2 corner[4];
  glm::vec2 cell[4];  // atlas pixels at the same corners (Text only)
  Color color{1};     // group alpha and button tint included
  UiQuadKind kind = UiQuadKind::Solid;
};

// The faces texts are drawn in; either may be nullptr, and the texts set in
// it are then left out.
struct UiFonts {
  FontAtlas* text = nullptr;
  FontAtlas* icons = nullptr;
};

// What expanding works in, kept by a caller that expands every frame so that
// a warm frame takes nothing from the heap.
struct UiExpandScratch {
  TextLayoutScratch layout;
  std::vector<GlyphQuad> glyphs;
};

// Appends the quads of the UI elements to `out`, in order.
void ExpandUi(const std::vector<UiDraw>& draws, const UiFonts& fonts, std::vector<UiQuad>* out);
void ExpandUi(const std::vector<UiDraw>& draws, const UiFonts& fonts, std::vector<UiQuad>* out,
              UiExpandScratch* scratch);
// With the text face alone (icons are left out).
void ExpandUi(const std::vector<UiDraw>& draws, FontAtlas* font, std::vector<UiQuad>* out);

// The UI of every canvas as quads (see CollectUiDraws for the order).
std::vector<UiQuad> CollectUi(const Scene& scene, FontAtlas* font);
std::vector<UiQuad> CollectUi(const Scene& scene, const UiFonts& fonts);

}  // namespace zorvane
