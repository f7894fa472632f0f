// A TrueType font baked glyph by glyph, as it is first needed, into one
// signed-distance atlas, so text stays sharp at any size on screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zorvane {

struct Glyph {
  // The glyph's cell in the atlas, in atlas pixels; empty for blank glyphs.
  int x = 0, y = 0, width = 0, height = 0;
  // The cell's top-left corner from the pen position on the baseline, y down,
  // and the pen's advance; all in pixels at BASE_EM_PIXELS.
  float offsetX = 0, offsetY = 0;
  float advance = 0;
};

class FontAtlas {
 public:
  // The em size the distance field is baked at; drawing scales from it.
  static constexpr float BASE_EM_PIXELS = 40.0f;
  // How far the distance field reaches beyond a glyph's outline, in pixels;
  // it also keeps neighbouring cells from bleeding into each other.
  static constexpr int PADDING = 5;
  static constexpr int ATLAS_WIDTH = 1024;
  static constexpr int MAX_ATLAS_HEIGHT = 4096;

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // False with the reason for a file that cannot be read or is not a font.
  bool Load(const std::filesystem::path& path, std::string* error);
  bool LoadFromMemory(std::vector<unsigned char> fontData, std::string* error);

  // The glyph for a code point, baked now if this is its first use. A code
  // point the font lacks draws as '?' (and, lacking that, as nothing); so
  // does one that no longer fits in a full atlas.
  const Glyph& Find(char32_t codePoint);
  // Whether the font has its own glyph for the code point (Find draws the
  // rest as '?'); false with no font loaded.
  bool Has(char32_t codePoint) const;
  // The extra advance between two code points, in base pixels.
  float Kerning(char32_t left, char32_t right) const;

  // Line metrics in base pixels: ascent above the baseline, descent below it
  // (negative) and the gap between lines.
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  float LineGap() const { return lineGap_; }

  // One byte per pixel: 128 on a glyph's outline, more inside.
  int Width() const { return ATLAS_WIDTH; }
  int Height() const { return height_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Set by every bake; whoever uploads the atlas clears it.
  bool dirty = false;

 private:
  struct Font;
  bool Place(int width, int height, int* x, int* y);
  const Glyph* Bake(char32_t codePoint);

  std::unique_ptr<Font> font_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  // Shelf packing: cells go left to right along the current shelf.
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  Glyph empty_;
};

}  // namespace zorvane
