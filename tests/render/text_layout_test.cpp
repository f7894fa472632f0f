// Text: decoding UTF-8, the font atlas's glyphs and fallbacks, and laying
// lines out in a rectangle.
#include "platform/gles/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/render_fixture.h"

namespace zorvane {
namespace {

struct Utf8Case {
  const char* name;
  std::string text;
  std::u32string codePoints;
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) { EXPECT_EQ(DecodeUtf8(GetParam().text), GetParam().codePoints); }

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "Best 1:05", U"Best 1:05"},
                      Utf8Case{"TwoBytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
                      Utf8Case{"ThreeBytes", "\xE2\x86\xBA\xE2\x80\xA6", U"\u21BA\u2026"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x8E\xB2", U"\U0001F3B2"},
                      Utf8Case{"LoneContinuation", "a\x80z", U"a\uFFFDz"},
                      Utf8Case{"CutShort", "a\xE2\x86", U"a\uFFFD\uFFFD"},
                      Utf8Case{"Overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const auto& c) { return std::string(c.param.name); });

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(font_.Load(testing::BuildAssets() / "fonts" / "DejaVuSans.ttf", &error)) << error;
  }
  // The lines' glyph quads, grouped by their vertical place.
  static std::vector<std::pair<float, float>> LineSpans(const std::vector<GlyphQuad>& quads, float lineHeight) {
    std::vector<std::pair<float, float>> lines;  // min x, max x per line, top to bottom
    std::vector<float> tops;
    for (const GlyphQuad& q : quads) {
      const float centre = 0.5f * (q.min.y + q.max.y);
      size_t i = 0;
      while (i < tops.size() && std::abs(tops[i] - centre) > lineHeight * 0.5f) ++i;
      if (i == tops.size()) {
        tops.push_back(centre);
        lines.emplace_back(q.min.x, q.max.x);
      } else {
        lines[i].first = std::min(lines[i].first, q.min.x);
        lines[i].second = std::max(lines[i].second, q.max.x);
      }
    }
    return lines;
  }
  FontAtlas font_;
};

TEST_F(TextLayoutTest, AlignsEachLineInItsRectangle) {
  const glm::vec2 lo(-200, -50), hi(200, 50);
  for (auto [align, side] : {std::pair{UiText::Align::Left, -1}, {UiText::Align::Center, 0}, {UiText::Align::Right, 1}}) {
    const auto quads = LayoutText(font_, "Zorvane", 40, align, lo, hi);
    ASSERT_EQ(quads.size(), 7u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const GlyphQuad& q : quads) {
      minX = std::min(minX, q.min.x), maxX = std::max(maxX, q.max.x);
      minY = std::min(minY, q.min.y), maxY = std::max(maxY, q.max.y);
    }
    // The quads carry the field's padding, a few pixels at the base size.
    const float pad = FontAtlas::PADDING + 2.0f;
    const float edge = side < 0 ? minX : side > 0 ? maxX : 0.5f * (minX + maxX);
    EXPECT_NEAR(edge, side < 0 ? lo.x : side > 0 ? hi.x : 0.0f, pad) << side;
    EXPECT_GT(minY, lo.y);
    EXPECT_LT(maxY, hi.y);
    EXPECT_NEAR(0.5f * (minY + maxY), 0.0f, 12.0f);  // centred, give or take the capitals' shape
  }
}

TEST_F(TextLayoutTest, SizeScalesTheGlyphs) {
  const auto small = LayoutText(font_, "H", 20, UiText::Align::Center, {0, 0}, {0, 0});
  const auto big = LayoutText(font_, "H", 80, UiText::Align::Center, {0, 0}, {0, 0});
  ASSERT_EQ(small.size(), 1u);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_NEAR((big[0].max.y - big[0].min.y) / (small[0].max.y - small[0].min.y), 4.0f, 1e-3f);
  // The cells are the same glyph in the atlas.
  EXPECT_EQ(small[0].cellMin, big[0].cellMin);
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndWrapsAtSpaces) {
  const float size = 40;
  const float lineHeight = (font_.Ascent() - font_.Descent()) * size / FontAtlas::BASE_EM_PIXELS;
  const auto twoLines = LayoutText(font_, "Undo\nRedo", size, UiText::Align::Left, {0, 0}, {1000, 200});
  EXPECT_EQ(LineSpans(twoLines, lineHeight).size(), 2u);

  // "Hold to shuffle" is about seven em wide: a box four em wide wraps it.
  const auto wrapped = LayoutText(font_, "Hold to shuffle", size, UiText::Align::Left, {0, 0}, {4 * size, 400});
  const auto lines = LineSpans(wrapped, lineHeight);
  ASSERT_GE(lines.size(), 2u);
  for (const auto& [minX, maxX] : lines) EXPECT_LE(maxX, 4 * size + FontAtlas::PADDING);

  // A word longer than the box stays whole on its own line.
  const auto word = LayoutText(font_, "Hexagrammatically", size, UiText::Align::Left, {0, 0}, {2 * size, 400});
  EXPECT_EQ(LineSpans(word, lineHeight).size(), 1u);
  EXPECT_EQ(word.size(), 17u);
}

TEST_F(TextLayoutTest, NothingToDraw) {
  EXPECT_TRUE(LayoutText(font_, "", 40, UiText::Align::Center, {0, 0}, {100, 100}).empty());
  EXPECT_TRUE(LayoutText(font_, "text", 0, UiText::Align::Center, {0, 0}, {100, 100}).empty());
  EXPECT_TRUE(LayoutText(font_, "text", -3, UiText::Align::Center, {0, 0}, {100, 100}).empty());
  EXPECT_TRUE(LayoutText(font_, "   ", 40, UiText::Align::Center, {0, 0}, {100, 100}).empty());
}

TEST_F(TextLayoutTest, MissingGlyphsDrawAsQuestionMarks) {
  const Glyph question = font_.Find(U'?');
  ASSERT_GT(question.width, 0);
  // DejaVu Sans has no CJK ideographs and nothing at the top of Unicode.
  for (char32_t missing : {U'\u4E00', U'\U0010FFFD'}) {
    const Glyph& g = font_.Find(missing);
    EXPECT_EQ(g.x, question.x);
    EXPECT_EQ(g.y, question.y);
    EXPECT_EQ(g.advance, question.advance);
  }
  EXPECT_EQ(LayoutText(font_, "a\xE4\xB8\x80" "b", 40, UiText::Align::Left, {0, 0}, {0, 0}).size(), 3u);
}

TEST_F(TextLayoutTest, GlyphsAreBakedOnceAndLeftUntouched) {
  const Glyph a = font_.Find(U'A');
  ASSERT_GT(a.width, 0);
  std::vector<uint8_t> cell;
  auto copyCell = [&] {
    cell.clear();
    for (int y = a.y; y < a.y + a.height; ++y)
      for (int x = a.x; x < a.x + a.width; ++x) cell.push_back(font_.Pixels()[static_cast<size_t>(y * font_.Width() + x)]);
    return cell;
  };
  const std::vector<uint8_t> before = copyCell();
  EXPECT_GT(*std::max_element(before.begin(), before.end()), 128);  // inside the outline somewhere
  // Enough other glyphs to grow the atlas past its first size.
  const int firstHeight = font_.Height();
  for (char32_t c = 0x100; c < 0x250; ++c) font_.Find(c);
  EXPECT_GT(font_.Height(), firstHeight);
  const Glyph again = font_.Find(U'A');
  EXPECT_EQ(again.x, a.x);
  EXPECT_EQ(again.y, a.y);
  EXPECT_EQ(copyCell(), before);
}

TEST(FontAtlasTest, RefusesWhatIsNotAFont) {
  FontAtlas font;
  std::string error;
  EXPECT_FALSE(font.Load("/nonexistent/DejaVuSans.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
  EXPECT_FALSE(font.LoadFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, &error));
  EXPECT_FALSE(font.LoadFromMemory({}, &error));
  // Without a font nothing is drawn, but nothing fails either.
  EXPECT_EQ(font.Find(U'A').width, 0);
  EXPECT_TRUE(LayoutText(font, "A", 40, UiText::Align::Left, {0, 0}, {0, 0}).empty());
}

}  // namespace
}  // namespace zorvane
