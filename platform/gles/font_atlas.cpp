// Baking glyphs with stb_truetype's signed distance fields.
#include "platform/gles/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <iterator>

#include "platform/core/quoted.h"
#include "platform/core/whole_file.h"

namespace zorvane {

// Bakes glyphs on demand into one growing byte atlas. A successful load resets the atlas, the
// glyph table and the shelves together; after that Find looks in the table, and on a miss Bake
// measures the glyph, has Place reserve a cell, copies the distance field in and records it.
// Loading and baking set dirty, so the owner of the texture knows to upload again.
struct FontAtlas::Font {
  std::vector<unsigned char> data;  // stb_truetype reads from it for the font's lifetime
  stbtt_fontinfo info{};
  float scale = 1;  // font units to base pixels
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::filesystem::path& path, std::string* error) {
  std::string bytes;
  if (std::string why = ReadWholeFile(path, &bytes); !why.empty()) {
    if (error) *error = why + " (the font)";
    return false;
  }
  std::vector<unsigned char> data(bytes.begin(), bytes.end());
  std::string why;
  if (!LoadFromMemory(std::move(data), &why)) {
    if (error) *error = Quoted(path.string()) + ": " + why;
    return false;
  }
  return true;
}

// Members change only once the font is accepted, so a refused one leaves the font loaded before
// it, and its atlas, in use.
bool FontAtlas::LoadFromMemory(std::vector<unsigned char> fontData, std::string* error) {
  auto font = std::make_unique<Font>();
  font->data = std::move(fontData);
  // stb_truetype trusts the tables it is given; check the header's size and
  // tag first so random bytes are refused rather than read past.
  const auto& d = font->data;
  const bool known = d.size() >= 12 && ((d[0] == 0 && d[1] == 1 && d[2] == 0 && d[3] == 0) ||
                                        std::equal(d.begin(), d.begin() + 4, "true") ||
                                        std::equal(d.begin(), d.begin() + 4, "OTTO") ||
                                        std::equal(d.begin(), d.begin() + 4, "ttcf"));
  const int offset = known ? stbtt_GetFontOffsetForIndex(d.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
    if (error) *error = "not a TrueType font";
    return false;
  }
  font->scale = stbtt_ScaleForMappingEmToPixels(&font->info, BASE_EM_PIXELS);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * font->scale;
  descent_ = static_cast<float>(descent) * font->scale;
  lineGap_ = static_cast<float>(gap) * font->scale;
  font_ = std::move(font);
  glyphs_.clear();
  height_ = 256;
  pixels_.assign(static_cast<size_t>(ATLAS_WIDTH) * static_cast<size_t>(height_), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirty = true;
  return true;
}

bool FontAtlas::Place(int width, int height, int* x, int* y) {
  if (width > ATLAS_WIDTH) return false;
  // A cell that would cross the right edge opens a new shelf below the tallest cell of this one:
  // at x 1000, a cell 30 wide would end at 1030 > 1024, so it goes to x 0.
  if (shelfX_ + width > ATLAS_WIDTH) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // Only the height grows, so rows keep their place in the buffer and baked cells stay valid: a
  // cell 50 high at y 220 needs 270 rows, so 256 becomes 512.
  while (shelfY_ + height > height_) {
    if (height_ >= MAX_ATLAS_HEIGHT) return false;
    height_ *= 2;
    pixels_.resize(static_cast<size_t>(ATLAS_WIDTH) * static_cast<size_t>(height_), 0);
  }
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const Glyph* FontAtlas::Bake(char32_t codePoint) {
  if (!font_) return nullptr;
  const int cp = static_cast<int>(codePoint);
  // Index 0 is the font's missing-glyph box; refusing it lets Find put '?' there instead.
  if (stbtt_FindGlyphIndex(&font_->info, cp) == 0) return nullptr;
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&font_->info, cp, &advance, &bearing);
  g.advance = static_cast<float>(advance) * font_->scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The value falls by 128 / 5 = 25.6 per pixel going outward, so it drops from 128 on the outline
  // to 0 at the edge of the padding.
  unsigned char* sdf = stbtt_GetCodepointSDF(&font_->info, font_->scale, cp, PADDING, 128,
                                             128.0f / static_cast<float>(PADDING), &w, &h, &xoff, &yoff);
  // A blank such as a space has no field; it keeps an empty cell but still its advance.
  if (sdf) {
    int x = 0, y = 0;
    if (!Place(w, h, &x, &y)) {
      stbtt_FreeSDF(sdf, nullptr);
      return nullptr;
    }
    for (int row = 0; row < h; ++row)
      std::copy_n(sdf + row * w, w, pixels_.begin() + static_cast<std::ptrdiff_t>((y + row) * ATLAS_WIDTH + x));
    stbtt_FreeSDF(sdf, nullptr);
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    g.offsetX = static_cast<float>(xoff);
    g.offsetY = static_cast<float>(yoff);
    dirty = true;
  }
  return &(glyphs_[codePoint] = g);
}

const Glyph& FontAtlas::Find(char32_t codePoint) {
  if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
  if (const Glyph* g = Bake(codePoint)) return *g;
  if (codePoint != U'?') {
    // Goes one level deep, as '?' itself does not come back here. The reference outlives the
    // insertion below, since unordered_map keeps its elements in place when it rehashes.
    const Glyph& fallback = Find(U'?');
    // Remembered under the missing code point, so it is looked for once.
    if (font_) return glyphs_[codePoint] = fallback;
  }
  return empty_;
}

bool FontAtlas::Has(char32_t codePoint) const {
  return font_ && stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codePoint)) != 0;
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  if (!font_) return 0;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right))) *
         font_->scale;
}

}  // namespace zorvane
