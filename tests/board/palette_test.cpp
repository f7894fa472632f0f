// The palette: lookup, faded colours, missing colours, and the two boards' colours and solved pattern.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "board/board_color.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

// Compares channel by channel with a small tolerance, as derived colours carry float rounding;
// `what` says which colour of an entry failed.
void ExpectColorNear(const Color& actual, const Color& expected, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " channel " << i;
}

// Color2 is listed at indices 0 and 2, and the look-up must give index 2. Addresses are compared
// to show that the answer is the stored entry itself.
TEST(Palette, ALaterEntryOfTheSameColourAnswers) {
  BoardColorObject palette;
  palette.Elements.push_back(MakeElementColorObject(ElementColor::Color2, {0.1f, 0.2f, 0.3f, 1}));
  palette.Elements.push_back(MakeElementColorObject(ElementColor::Color1, {0.9f, 0.9f, 0.9f, 1}));
  palette.Elements.push_back(MakeElementColorObject(ElementColor::Color2, {0.7f, 0.6f, 0.5f, 1}));
  // Init comes after the last push_back, because look-ups find only what was listed when it ran.
  palette.Init();
  EXPECT_EQ(&palette[ElementColor::Color2], &palette.Elements[2]);
  EXPECT_EQ(&palette[ElementColor::Color1], &palette.Elements[1]);
}

struct FadeCase {
  const char* name;
  Color defaultColor;
  Color faded;
};

class FadedColor : public ::testing::TestWithParam<FadeCase> {};

// Half the value, same hue and saturation, always opaque: a faded piece
// must never let the tray show through.
TEST_P(FadedColor, HalvesTheValueAndIsOpaque) {
  const FadeCase& c = GetParam();
  const ElementColorObject entry = MakeElementColorObject(ElementColor::Color3, c.defaultColor);
  ExpectColorNear(entry.FadedColor, c.faded, "faded");
  // Only the faded colour is forced opaque; the default keeps the alpha it was given, such as 0.5.
  ExpectColorNear(entry.DefaultColor, c.defaultColor, "default");
  // Stops the test here on a null material, which the next line would dereference.
  ASSERT_NE(entry.Material, nullptr);
  ExpectColorNear(entry.Material->color, c.defaultColor, "material");
}

// Halving the value scales red, green and blue alike, so 0.8, 0.4, 0.2 becomes 0.4, 0.2, 0.1. Grey
// has no hue and black has neither hue nor saturation, so these cover the conversion's special
// cases; black stays black but its alpha rises from 0.25 to 1.
INSTANTIATE_TEST_SUITE_P(
    Palette, FadedColor,
    ::testing::Values(FadeCase{"Orange", {0.8f, 0.4f, 0.2f, 1}, {0.4f, 0.2f, 0.1f, 1}},
                      FadeCase{"HalfTransparent", {0.8f, 0.4f, 0.2f, 0.5f}, {0.4f, 0.2f, 0.1f, 1}},
                      FadeCase{"Grey", {0.6f, 0.6f, 0.6f, 1}, {0.3f, 0.3f, 0.3f, 1}},
                      FadeCase{"Black", {0, 0, 0, 0.25f}, {0, 0, 0, 1}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Palette, EditingTheDefaultColourRederivesFadedAndMaterial) {
  ElementColorObject entry = MakeElementColorObject(ElementColor::Color1, {1, 1, 1, 1});
  entry.DefaultColor = {0.8f, 0.4f, 0.2f, 0.5f};
  // The faded colour and the material are stored values derived from DefaultColor, so they are
  // refreshed after the field is assigned.
  RefreshElementColor(entry);
  ExpectColorNear(entry.FadedColor, {0.4f, 0.2f, 0.1f, 1}, "faded");
  // The material takes the new default with its alpha of 0.5, while the faded colour above is
  // opaque.
  ExpectColorNear(entry.Material->color, {0.8f, 0.4f, 0.2f, 0.5f}, "material");
}

// A damaged palette must still draw: the lookup answers with a neutral,
// opaque grey for colours it lacks, also before Init and for values that
// are no colour at all.
TEST(Palette, AMissingColourAnswersWithANeutralFallback) {
  // Color1 is listed here but Init is never called, so the look-up must still treat it as missing.
  BoardColorObject notInitialised;
  notInitialised.Elements.push_back(MakeElementColorObject(ElementColor::Color1, {1, 0, 0, 1}));

  BoardColorObject partial;
  partial.Elements.push_back(MakeElementColorObject(ElementColor::Color1, {1, 0, 0, 1}));
  partial.Init();

  BoardColorObject empty;
  empty.Init();

  const std::vector<std::tuple<const char*, const BoardColorObject*, ElementColor>> cases = {
      {"before Init", &notInitialised, ElementColor::Color1},
      {"colour not listed", &partial, ElementColor::Color4},
      {"empty palette", &empty, ElementColor::Color7},
      {"no such colour", &partial, static_cast<ElementColor>(100)},
      {"negative", &partial, static_cast<ElementColor>(-1)},
  };
  for (const auto& [name, palette, key] : cases) {
    SCOPED_TRACE(name);
    // Has tells a real entry from the fallback, which the look-up alone does not reveal.
    EXPECT_FALSE(palette->Has(key));
    const ElementColorObject& e = (*palette)[key];
    // Equal red, green and blue make the fallback a neutral grey, without tying the test to one
    // shade.
    EXPECT_FLOAT_EQ(e.DefaultColor.r, e.DefaultColor.g);
    EXPECT_FLOAT_EQ(e.DefaultColor.g, e.DefaultColor.b);
    EXPECT_FLOAT_EQ(e.DefaultColor.a, 1);
    EXPECT_FLOAT_EQ(e.FadedColor.a, 1);
    // The fallback must also have a darker faded form, which rules out black as its default
    // colour.
    EXPECT_LT(e.FadedColor.r, e.DefaultColor.r);
  }
  // Failed look-ups in this palette must not disturb the colour it does hold.
  EXPECT_TRUE(partial.Has(ElementColor::Color1));
}

TEST(BoardPalette, HoldsSevenDistinctOpaqueColours) {
  const BoardColorObject palette = MakeBoardPalette();
  // Collects each colour's red, green and blue; two equal colours would merge and leave the set
  // short of the expected size.
  std::set<std::tuple<float, float, float>> seen;
  for (int i = 0; i < ELEMENT_COLOR_COUNT; ++i) {
    const auto key = static_cast<ElementColor>(i);
    // Checked first because a missing colour would otherwise be answered by the fallback entry.
    ASSERT_TRUE(palette.Has(key)) << i;
    const ElementColorObject& e = palette[key];
    EXPECT_EQ(e.ElementColor, key);
    EXPECT_FLOAT_EQ(e.DefaultColor.a, 1) << i;
    seen.insert({e.DefaultColor.r, e.DefaultColor.g, e.DefaultColor.b});
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(ELEMENT_COLOR_COUNT));
}

// A square board of side by side slots, with the number of slots expected for each solving colour.
struct PatternCase {
  const char* scene;
  int side;
  std::map<ElementColor, int> counts;  // slots per solving colour
};

class SolvedPattern : public ::testing::TestWithParam<PatternCase> {};

// Corners, edge middles and the centre each read as one colour; the easy
// board is too small for edge middles.
TEST_P(SolvedPattern, ColoursCornersEdgesAndCentre) {
  const PatternCase& c = GetParam();
  BoardRun run(c.scene);
  const BoardScript& board = run.board();
  ASSERT_EQ(board.Slots.size(), static_cast<size_t>(c.side * c.side));
  std::map<ElementColor, int> counts;
  for (const SlotScript* slot : board.Slots) {
    ++counts[slot->DefaultColor];
    // Every colour of the pattern must be in the board's own palette, or its pieces would be drawn
    // in the fallback grey.
    EXPECT_TRUE(board.BoardColor->Has(slot->DefaultColor));
  }
  // Whole maps are compared, so a colour that should not appear fails the test as surely as a
  // wrong count.
  EXPECT_EQ(counts, c.counts);
}

using EC = ElementColor;
// The counts add up to the whole board: 4 times 4 is 16 for side 4, and 6 times 4 plus 12 is 36
// for side 6.
INSTANTIATE_TEST_SUITE_P(Boards, SolvedPattern,
                         ::testing::Values(PatternCase{"EasyScene",
                                                       4,
                                                       {{EC::Color1, 4}, {EC::Color2, 4}, {EC::Color4, 4}, {EC::Color3, 4}}},
                                           PatternCase{"HardScene",
                                                       6,
                                                       {{EC::Color1, 4},
                                                        {EC::Color2, 4},
                                                        {EC::Color3, 4},
                                                        {EC::Color4, 12},
                                                        {EC::Color5, 4},
                                                        {EC::Color6, 4},
                                                        {EC::Color7, 4}}}),
                         [](const auto& p) { return std::string(p.param.scene); });

}  // namespace
}  // namespace zorvane::testing

namespace zorvane {
namespace {

// Guards against a copied palette whose look-up still points into the entries of the one it was
// copied from.
TEST(PaletteCopy, ACopyAnswersFromItsOwnEntriesAfterTheOriginalIsGone) {
  BoardColorObject copy;
  {
    BoardColorObject original = MakeBoardPalette();
    copy = original;
    // The original is emptied and initialised again before it is destroyed, so a copy that shared
    // its entries or its look-up would lose Color3.
    original.Elements.clear();
    original.Init();
  }
  EXPECT_TRUE(copy.Has(ElementColor::Color3));
  // Has alone could pass on a stale look-up; reading the entry shows that it leads to the copy's
  // own Color3.
  EXPECT_EQ(copy[ElementColor::Color3].ElementColor, ElementColor::Color3);
}

}  // namespace
}  // namespace zorvane
