// Text layout over the font atlas's metrics.
#include "platform/gles/text_layout.h"

#include <algorithm>

namespace zorvane {

// Turns UTF-8 text into placed glyph quads in three steps: bytes become code points, each
// paragraph is wrapped into measured lines, and the lines are then placed glyph by glyph.
// Measuring is in the atlas's base pixels, so the rectangle's width is divided by the scale first
// and results are multiplied by it on placing. Lines are offsets into the decoded string, which
// must stay unchanged until placing ends. The forms that return a value call the ones that fill
// the caller's storage.
std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  DecodeUtf8(text, &out);
  return out;
}

void DecodeUtf8(std::string_view text, std::u32string* decoded) {
  std::u32string& out = *decoded;
  out.clear();
  // A code point takes at least one byte, so this is always room enough.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;  // the smallest value this length may carry; shorter forms are malformed
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, least = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, least = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, least = 0x10000;
    } else {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // Checked before the loop so that a sequence cut off by the end of the text is never read past
    // it.
    bool ok = i + static_cast<size_t>(extra) < text.size() || extra == 0;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok || cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is skipped, so a good character right after a broken sequence is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

namespace {

using Line = TextLayoutScratch::Line;

// Must add up advances and kerning just as the placing loop in LayoutText does, or centred and
// right-aligned lines would be off.
float Width(FontAtlas& font, std::u32string_view line) {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += font.Find(line[i]).advance;
    if (i + 1 < line.size()) w += font.Kerning(line[i], line[i + 1]);
  }
  return w;
}

// Greedy wrapping at spaces; `limit` in base pixels (<= 0: no wrapping). The
// lines are spans of `all`, of which `paragraph` is a part.
void Wrap(FontAtlas& font, std::u32string_view all, std::u32string_view paragraph, float limit,
          std::vector<Line>* lines) {
  auto span = [all](std::u32string_view part, float width) {
    return Line{static_cast<size_t>(part.data() - all.data()), part.size(), width};
  };
  std::u32string_view rest = paragraph;
  while (true) {
    const float whole = Width(font, rest);
    if (limit <= 0 || whole <= limit) {
      // An empty paragraph ends here too, as a line of width 0, so blank lines keep their height.
      lines->push_back(span(rest, whole));
      return;
    }
    // The longest prefix ending before a space that fits; else the first word.
    size_t cut = std::u32string_view::npos;
    for (size_t space = rest.find(U' '); space != std::u32string_view::npos; space = rest.find(U' ', space + 1)) {
      if (Width(font, rest.substr(0, space)) > limit) break;
      cut = space;
    }
    // Not even the first word fits, so it gets a line to itself and sticks out.
    if (cut == std::u32string_view::npos) cut = rest.find(U' ');
    if (cut == std::u32string_view::npos) {
      lines->push_back(span(rest, whole));
      return;
    }
    const std::u32string_view head = rest.substr(0, cut);
    lines->push_back(span(head, Width(font, head)));
    // The cut is at a space, so at least one character goes each time round and the loop ends.
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == U' ') rest.remove_prefix(1);
    if (rest.empty()) return;
  }
}

}  // namespace

std::vector<GlyphQuad> LayoutText(FontAtlas& font, std::string_view text, float fontSize, UiText::Align align,
                                  const glm::vec2& rectMin, const glm::vec2& rectMax) {
  std::vector<GlyphQuad> quads;
  TextLayoutScratch scratch;
  LayoutText(font, text, fontSize, align, rectMin, rectMax, &scratch, &quads);
  return quads;
}

void LayoutText(FontAtlas& font, std::string_view text, float fontSize, UiText::Align align, const glm::vec2& rectMin,
                const glm::vec2& rectMax, TextLayoutScratch* scratch, std::vector<GlyphQuad>* quads) {
  // Written as a negation so that a NaN size is turned away as well.
  if (!(fontSize > 0) || text.empty()) return;
  const float scale = fontSize / FontAtlas::BASE_EM_PIXELS;
  const float limit = (rectMax.x - rectMin.x) / scale;

  std::vector<Line>& lines = scratch->lines;
  lines.clear();
  DecodeUtf8(text, &scratch->decoded);
  const std::u32string_view all = scratch->decoded;
  size_t start = 0;
  while (true) {
    const size_t end = all.find(U'\n', start);
    std::u32string_view paragraph = all.substr(start, end == std::u32string_view::npos ? end : end - start);
    if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
    Wrap(font, all, paragraph, limit, &lines);
    if (end == std::u32string_view::npos) break;
    start = end + 1;
  }

  const float lineHeight = (font.Ascent() - font.Descent() + font.LineGap()) * scale;
  // The gap counts only between lines: with ascent 20, descent -5, gap 3 and scale 1, two lines
  // take 2 * 28 - 3 = 53.
  const float blockHeight = lineHeight * static_cast<float>(lines.size()) - font.LineGap() * scale;
  const float top = 0.5f * (rectMin.y + rectMax.y) + 0.5f * blockHeight;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    const std::u32string_view chars = all.substr(line.start, line.length);
    const float width = line.width * scale;
    float x = align == UiText::Align::Left    ? rectMin.x
              : align == UiText::Align::Right ? rectMax.x - width
                                              : 0.5f * (rectMin.x + rectMax.x) - 0.5f * width;
    const float baseline = top - font.Ascent() * scale - lineHeight * static_cast<float>(li);
    for (size_t i = 0; i < chars.size(); ++i) {
      const Glyph& g = font.Find(chars[i]);
      // A glyph without pixels, such as a space, gets no quad but still moves x on.
      if (g.width > 0 && g.height > 0) {
        GlyphQuad q;
        // Glyph offsets run down from the baseline while y runs up here, hence the subtraction:
        // offsetY -10 with height 10 spans baseline to baseline + 10 at scale 1.
        q.min = {x + g.offsetX * scale, baseline - (g.offsetY + static_cast<float>(g.height)) * scale};
        q.max = {x + (g.offsetX + static_cast<float>(g.width)) * scale, baseline - g.offsetY * scale};
        q.cellMin = {static_cast<float>(g.x), static_cast<float>(g.y + g.height)};
        q.cellMax = {static_cast<float>(g.x + g.width), static_cast<float>(g.y)};
        quads->push_back(q);
      }
      x += g.advance * scale;
      if (i + 1 < chars.size()) x += font.Kerning(chars[i], chars[i + 1]) * scale;
    }
  }
}

}  // namespace zorvane
