// Turning the UI elements of a picture into quads.
#include "platform/gles/draw_list.h"

namespace zorvane {
namespace {

// Turns UI elements into a flat list of quads, in the order the elements come. An image gives one
// solid quad from the corners it already carries; a text is laid out with its font and gives one
// quad per glyph, each corner passed through the element's model matrix. The shorter overloads
// fill in a null icon font or a temporary scratch and forward to the one loop that does the work.
glm::vec2 ToCanvas(const glm::mat4& m, const glm::vec2& p) { return glm::vec2(m * glm::vec4(p, 0, 1)); }

}  // namespace

void ExpandUi(const std::vector<UiDraw>& draws, FontAtlas* font, std::vector<UiQuad>* out) {
  ExpandUi(draws, UiFonts{font, nullptr}, out);
}

void ExpandUi(const std::vector<UiDraw>& draws, const UiFonts& fonts, std::vector<UiQuad>* out) {
  UiExpandScratch scratch;
  ExpandUi(draws, fonts, out, &scratch);
}

void ExpandUi(const std::vector<UiDraw>& draws, const UiFonts& fonts, std::vector<UiQuad>* out,
              UiExpandScratch* scratch) {
  for (const UiDraw& d : draws) {
    if (d.kind == UiDraw::Kind::Image) {
      UiQuad q;
      for (int i = 0; i < 4; ++i) q.corner[i] = d.corner[i];
      q.color = d.color;
      q.kind = UiQuadKind::Solid;
      out->push_back(q);
      continue;
    }
    FontAtlas* font = d.icons ? fonts.icons : fonts.text;
    // Without the face or the string the element gives no quads, and the ones after it still draw.
    if (!font || !d.text) continue;
    scratch->glyphs.clear();
    LayoutText(*font, *d.text, d.fontSize, d.align, d.lo, d.hi, &scratch->layout, &scratch->glyphs);
    for (const GlyphQuad& g : scratch->glyphs) {
      UiQuad q;
      // Corners and cells run in the same order, so corner i samples cell i. They go round the
      // edge, which lets a caller split the quad into triangles 0, 1, 2 and 0, 2, 3.
      q.corner[0] = ToCanvas(d.model, {g.min.x, g.min.y});
      q.corner[1] = ToCanvas(d.model, {g.min.x, g.max.y});
      q.corner[2] = ToCanvas(d.model, {g.max.x, g.max.y});
      q.corner[3] = ToCanvas(d.model, {g.max.x, g.min.y});
      q.cell[0] = {g.cellMin.x, g.cellMin.y};
      q.cell[1] = {g.cellMin.x, g.cellMax.y};
      q.cell[2] = {g.cellMax.x, g.cellMax.y};
      q.cell[3] = {g.cellMax.x, g.cellMin.y};
      q.color = d.color;
      q.kind = d.icons ? UiQuadKind::Icon : UiQuadKind::Text;
      out->push_back(q);
    }
  }
}

std::vector<UiQuad> CollectUi(const Scene& scene, FontAtlas* font) { return CollectUi(scene, UiFonts{font, nullptr}); }

std::vector<UiQuad> CollectUi(const Scene& scene, const UiFonts& fonts) {
  std::vector<UiDraw> draws;
  std::vector<const SceneObject*> roots;
  CollectUiDraws(scene, &draws, &roots);
  std::vector<UiQuad> quads;
  ExpandUi(draws, fonts, &quads);
  return quads;
}

}  // namespace zorvane
