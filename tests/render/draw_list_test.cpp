// What a frame draws, gathered from the scene before any GPU work: which
// meshes and sprites show and in what order, and the UI quads with their
// group alpha, fill and button states.
#include "platform/gles/draw_list.h"

#include <gtest/gtest.h>

#include "board/chain_script.h"
#include "render/render_fixture.h"

namespace zorvane {
namespace {

using testing::BareScene;
using testing::SettledBoard;

// Gathers small scenes into draw lists and checks what comes out: CollectWorld parts opaque
// meshes, see-through meshes and sprites, while CollectUi flattens the canvases into coloured
// quads. Scenes come from BareScene, filled by hand, or from SettledBoard with a whole board. The
// usual path is to build, collect, change one property and collect again, since a list is a
// snapshot that does not follow later changes. Position in a list is the order of drawing, so many
// checks go by index.
TEST(WorldDrawListTest, TheBoardsPiecesAndTrayInTheirShownColours) {
  SettledBoard b("EasyScene");
  WorldDrawList list = CollectWorld(b.scene(), *b.camera());
  // One mesh for each slot's piece, and one more for the tray.
  ASSERT_EQ(list.opaque.size(), b.board().Slots.size() + 1);
  EXPECT_TRUE(list.transparent.empty());
  EXPECT_TRUE(list.sprites.empty());  // the hints rest invisible
  int pieces = 0;
  for (const MeshDraw& d : list.opaque) {
    // The tray is in the same list and has no slot to match, so it is passed over.
    if (*d.mesh != "tetrahedron") continue;
    ++pieces;
    bool matched = false;
    // No order is assumed among the opaque meshes: a piece may belong to whichever slot agrees in
    // both colour and place. The last column of the model matrix holds the place.
    for (SlotScript* s : b.board().Slots)
      matched = matched || (s->Tetra->ShownColor() == d.color &&
                            glm::vec3(d.model[3]) == s->Tetra->Renderer->Owner().Position());
    EXPECT_TRUE(matched);
  }
  // Without this count, a list holding no tetrahedron at all would get through the loop unchecked.
  EXPECT_EQ(pieces, static_cast<int>(b.board().Slots.size()));

  // A hint fading in shows as its bar, along its row.
  SpriteRenderer* hint = b.board().Chains[1]->ChainRenderer;
  // Alpha alone brings the hint into the list; at rest it was left out. The world must be
  // collected again to see it.
  hint->color.a = 0.4f;
  list = CollectWorld(b.scene(), *b.camera());
  ASSERT_EQ(list.sprites.size(), 1u);
  EXPECT_EQ(list.sprites[0].shape, SpriteShape::HintBar);
  EXPECT_EQ(list.sprites[0].size, hint->size);
  EXPECT_EQ(list.sprites[0].color, hint->color);
}

// One way to make a mesh disappear. The printer gives test output the case's name instead of its
// raw bytes.
struct HiddenCase {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture; whatever they act on comes in
  // as an argument. The parent is passed too, for hiding the mesh through its ancestor.
  void (*hide)(SceneObject& parent, SceneObject& object, MeshRenderer& renderer);
  friend void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }
};

class HiddenMeshTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenMeshTest, DrawsNothing) {
  BareScene s;
  SceneObject& parent = s.scene().CreateObject("Parent");
  SceneObject& o = s.Mesh("tetrahedron", {0, 0, 0}, {1, 0, 0, 1}, &parent);
  // The mesh must show before it is hidden, or a mesh that never drew would pass every case.
  ASSERT_EQ(CollectWorld(s.scene(), s.camera()).opaque.size(), 1u);
  GetParam().hide(parent, o, *o.GetComponent<MeshRenderer>());
  const WorldDrawList list = CollectWorld(s.scene(), s.camera());
  // Both lists are checked because a mesh that merely changed from opaque to see-through would
  // leave the first one empty too.
  EXPECT_TRUE(list.opaque.empty());
  EXPECT_TRUE(list.transparent.empty());
}

// The last lambda turns each case's name into part of the test's name, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenMeshTest,
    ::testing::Values(HiddenCase{"ParentInactive", [](SceneObject& p, SceneObject&, MeshRenderer&) { p.SetActive(false); }},
                      HiddenCase{"Inactive", [](SceneObject&, SceneObject& o, MeshRenderer&) { o.SetActive(false); }},
                      // Destroyed objects linger to the end of the frame; they must not be drawn meanwhile.
                      HiddenCase{"Destroyed", [](SceneObject& p, SceneObject&, MeshRenderer&) { p.Destroy(); }},
                      HiddenCase{"Disabled", [](SceneObject&, SceneObject&, MeshRenderer& r) { r.SetEnabled(false); }},
                      HiddenCase{"NotVisible", [](SceneObject&, SceneObject&, MeshRenderer& r) { r.visible = false; }},
                      HiddenCase{"Transparent",
                                 [](SceneObject&, SceneObject&, MeshRenderer& r) { r.MakeMaterialCopy().color.a = 0; }}),
    [](const auto& c) { return std::string(c.param.name); });

// Nothing is made in its expected order, so creation order cannot pass for sorting: the meshes are
// made at heights 1, -2, 3 and expected at -2, 1, 3.
TEST(WorldDrawListTest, SeeThroughMeshesAndSpritesGoFarToNear) {
  BareScene s;
  // The camera is high above; lower objects are farther.
  for (float y : {1.0f, -2.0f, 3.0f}) s.Mesh("tetrahedron", {0, y, 0}, {1, 1, 1, 0.5f});
  // Full alpha sends this one to the opaque list, so it must not turn up among the three sorted
  // below.
  s.Mesh("tetrahedron", {0, 9, 0}, {1, 1, 1, 1});
  // Sprites sort by sortingOrder first and by distance only within the same order. Made at heights
  // 2, -1, 5, they come out as 5 (order -1), then -1 and 2 (both order 0, the farther first).
  for (auto [y, order] : {std::pair{2.0f, 0}, {-1.0f, 0}, {5.0f, -1}}) {
    SceneObject& o = s.scene().CreateObject("Sprite");
    o.SetPosition({0, y, 0});
    o.AddComponent<SpriteRenderer>("chain-hint").sortingOrder = order;
  }
  const WorldDrawList list = CollectWorld(s.scene(), s.camera());
  ASSERT_EQ(list.opaque.size(), 1u);
  ASSERT_EQ(list.transparent.size(), 3u);
  EXPECT_EQ(list.transparent[0].model[3].y, -2.0f);
  EXPECT_EQ(list.transparent[1].model[3].y, 1.0f);
  EXPECT_EQ(list.transparent[2].model[3].y, 3.0f);
  ASSERT_EQ(list.sprites.size(), 3u);
  EXPECT_EQ(list.sprites[0].model[3].y, 5.0f);  // the lower sorting order first, however near
  EXPECT_EQ(list.sprites[1].model[3].y, -1.0f);
  EXPECT_EQ(list.sprites[2].model[3].y, 2.0f);
}

// ---- UI ---------------------------------------------------------------------------

glm::vec2 Size(const UiQuad& q) { return q.corner[2] - q.corner[0]; }

// Each quad is known by its colour: yellow from the lower canvas, then red, its green child, and
// blue, the red panel's later sibling.
TEST(UiDrawListTest, StacksCanvasesByOrderAndElementsDepthFirst) {
  BareScene s;
  SceneObject& parent = s.Panel({100, 100}, {50, 50}, {1, 0, 0, 1});
  s.Panel({10, 0}, {20, 20}, {0, 1, 0, 1}, &parent);
  s.Panel({300, 300}, {50, 50}, {0, 0, 1, 1});
  // A second canvas made later but ordered below the first.
  SceneObject& under = s.scene().CreateObject("Under");
  // Sorting order outweighs creation order, so this canvas's panel comes first although it is made
  // last.
  under.AddComponent<UiCanvas>().sortingOrder = -1;
  s.Panel({500, 500}, {50, 50}, {1, 1, 0, 1}, &under);
  s.events().LayoutCanvases(s.scene(), testing::WINDOW_WIDTH, testing::WINDOW_HEIGHT);

  const std::vector<UiQuad> quads = CollectUi(s.scene(), nullptr);
  ASSERT_EQ(quads.size(), 4u);
  EXPECT_EQ(quads[0].color, Color(1, 1, 0, 1));
  EXPECT_EQ(quads[1].color, Color(1, 0, 0, 1));
  EXPECT_EQ(quads[2].color, Color(0, 1, 0, 1));  // the child over its parent
  EXPECT_EQ(quads[3].color, Color(0, 0, 1, 1));
  // Panels are placed by their centre: 100 - 50 / 2 = 75 on both axes.
  EXPECT_EQ(quads[1].corner[0], glm::vec2(75, 75));
  // The child's centre is its parent's plus its own offset, (110, 100); less half its size of 20
  // that gives (100, 90).
  EXPECT_EQ(quads[2].corner[0], glm::vec2(100, 90));  // placed in its parent's space
}

TEST(UiDrawListTest, GroupsMultiplyTheirAlpha) {
  BareScene s;
  SceneObject& outer = s.Panel({200, 200}, {100, 100}, {1, 1, 1, 0.8f});
  outer.AddComponent<UiGroup>().alpha = 0.5f;
  SceneObject& inner = s.Panel({0, 0}, {50, 50}, {1, 1, 1, 1}, &outer);
  UiGroup& innerGroup = inner.AddComponent<UiGroup>();
  innerGroup.alpha = 0.5f;
  std::vector<UiQuad> quads = CollectUi(s.scene(), nullptr);
  ASSERT_EQ(quads.size(), 2u);
  // The image's own 0.8 times its group's 0.5.
  EXPECT_FLOAT_EQ(quads[0].color.a, 0.4f);
  // 1 x 0.5 x 0.5: both groups count, but the outer image's own alpha of 0.8 is not handed down,
  // or this would be 0.2.
  EXPECT_FLOAT_EQ(quads[1].color.a, 0.25f);

  innerGroup.SetEnabled(false);  // a disabled group does not count
  EXPECT_FLOAT_EQ(CollectUi(s.scene(), nullptr)[1].color.a, 0.5f);
  outer.GetComponent<UiGroup>()->alpha = 0;  // nothing under an invisible group shows
  EXPECT_TRUE(CollectUi(s.scene(), nullptr).empty());
}

TEST(UiDrawListTest, FillsFromTheLeft) {
  BareScene s;
  UiImage& image = *s.Panel({200, 200}, {100, 40}, {1, 1, 1, 1}).GetComponent<UiImage>();
  // Fill is held to 0..1 before it scales the width: 0.25 of 100 gives 25, 1.7 gives the full 100
  // and -1 gives nothing.
  for (auto [fill, width] : {std::pair{1.0f, 100.0f}, {0.25f, 25.0f}, {1.7f, 100.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}}) {
    image.fillAmount = fill;
    const std::vector<UiQuad> quads = CollectUi(s.scene(), nullptr);
    // An empty fill gives no quad at all, not one of zero width.
    if (width == 0) {
      EXPECT_TRUE(quads.empty()) << fill;
      continue;
    }
    ASSERT_EQ(quads.size(), 1u) << fill;
    // The left edge stays at 200 - 100 / 2 = 150 for every fill; only the right edge moves, and
    // the height stays 40.
    EXPECT_EQ(quads[0].corner[0], glm::vec2(150, 180)) << fill;
    EXPECT_EQ(Size(quads[0]), glm::vec2(width, 40)) << fill;
  }
}

TEST(UiDrawListTest, ButtonsShowPressedAndUnavailable) {
  BareScene s;
  SceneObject& o = s.Panel({200, 200}, {100, 100}, {1, 0.5f, 0.25f, 1});
  UiButton& button = o.AddComponent<UiButton>();
  EXPECT_EQ(CollectUi(s.scene(), nullptr)[0].color, Color(1, 0.5f, 0.25f, 1));

  // Pressed through the event system, as a finger does (canvas units are
  // screen pixels times 1080 / 540 here).
  s.events().PointerDown(s.scene(), {100, 100}, testing::WINDOW_WIDTH, testing::WINDOW_HEIGHT);
  // The press at screen point 100 lands on canvas point 200, the button's centre. Checking that it
  // took hold keeps a missed press from looking like a missing tint.
  ASSERT_TRUE(button.Pressed());
  const Color pressed = CollectUi(s.scene(), nullptr)[0].color;
  EXPECT_LT(pressed.r, 0.8f);
  // The tint darkens the channels by the same factor, so green stays half of red, and alpha is
  // left alone. The factor itself is not fixed here beyond bringing red under 0.8.
  EXPECT_NEAR(pressed.g / pressed.r, 0.5f, 1e-5f);
  EXPECT_EQ(pressed.a, 1);
  // Released first, so that the next colour shows the unavailable state without a press still
  // held.
  s.events().PointerUp(s.scene(), {100, 100}, testing::WINDOW_WIDTH, testing::WINDOW_HEIGHT);

  button.interactable = false;
  const Color unavailable = CollectUi(s.scene(), nullptr)[0].color;
  EXPECT_LT(unavailable.r, 0.8f);
  EXPECT_EQ(unavailable.a, 0.5f);
  button.interactable = true;
  // A group that is not interactable must give its button the same look as the button's own flag,
  // which is set back to true just before.
  o.AddComponent<UiGroup>().interactable = false;
  EXPECT_EQ(CollectUi(s.scene(), nullptr)[0].color, unavailable);
}

// Everything but the first panel lacks one condition for being drawn, so a single quad must
// remain.
TEST(UiDrawListTest, WhatIsNotDrawn) {
  BareScene s;
  SceneObject& shown = s.Panel({200, 200}, {100, 100}, {1, 1, 1, 1});
  SceneObject& hidden = s.Panel({400, 200}, {100, 100}, {1, 1, 1, 1});
  hidden.SetActive(false);
  s.Panel({0, 0}, {10, 10}, {1, 1, 1, 1}, &hidden);  // under an inactive element
  s.Panel({600, 200}, {100, 100}, {1, 1, 1, 0});     // fully transparent
  SceneObject& noRect = s.scene().CreateObject("No rectangle", &s.canvas());
  // An image with no UiRect has no place or size to draw.
  noRect.AddComponent<UiImage>();
  SceneObject& loose = s.scene().CreateObject("Not under a canvas");
  loose.AddComponent<UiRect>();
  loose.AddComponent<UiImage>();
  ASSERT_EQ(CollectUi(s.scene(), nullptr).size(), 1u);

  shown.GetComponent<UiImage>()->SetEnabled(false);
  EXPECT_TRUE(CollectUi(s.scene(), nullptr).empty());
  // Shown again, so the second empty list can only be the canvas's doing.
  shown.GetComponent<UiImage>()->SetEnabled(true);
  s.canvas().GetComponent<UiCanvas>()->SetEnabled(false);
  EXPECT_TRUE(CollectUi(s.scene(), nullptr).empty());
}

TEST(UiDrawListTest, TextsBecomeGlyphsInsideTheirRectangle) {
  BareScene s;
  FontAtlas font;
  ASSERT_TRUE(font.Load(testing::BuildAssets() / "fonts" / "DejaVuSans.ttf", nullptr));
  SceneObject& o = s.Panel({540, 900}, {600, 120}, {0, 0, 0, 0.5f});
  UiText& text = o.AddComponent<UiText>();
  text.text = "Best 0:42";
  text.fontSize = 60;
  text.color = {1, 1, 1, 0.5f};
  o.AddComponent<UiGroup>().alpha = 0.5f;

  const std::vector<UiQuad> quads = CollectUi(s.scene(), &font);
  // "Best 0:42" has nine characters, but the space gives no quad.
  ASSERT_EQ(quads.size(), 1u + 8u);  // the image, then a glyph per visible character
  EXPECT_EQ(quads[0].kind, UiQuadKind::Solid);
  for (size_t i = 1; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].kind, UiQuadKind::Text);
    // The text's own 0.5 times the group's 0.5.
    EXPECT_FLOAT_EQ(quads[i].color.a, 0.25f);
    // The rectangle spans 540 - 300 = 240 to 840 across and 900 - 60 = 840 to 960 down. Sideways a
    // glyph's quad may overhang by the atlas padding; up and down it must stay inside.
    EXPECT_GT(quads[i].corner[0].x, 240 - FontAtlas::PADDING);
    EXPECT_LT(quads[i].corner[2].x, 840 + FontAtlas::PADDING);
    EXPECT_GT(quads[i].corner[0].y, 840);
    EXPECT_LT(quads[i].corner[2].y, 960);
  }
  // Without a font the texts are left out and the rest still drawn.
  EXPECT_EQ(CollectUi(s.scene(), nullptr).size(), 1u);
}

TEST(UiDrawListTest, IconsComeFromTheIconFontAndAreLeftOutWithoutIt) {
  BareScene s;
  FontAtlas text, icons;
  ASSERT_TRUE(text.Load(testing::BuildAssets() / "fonts" / "DejaVuSans.ttf", nullptr));
  ASSERT_TRUE(icons.Load(testing::BuildAssets() / "fonts" / "MaterialIcons-Regular.ttf", nullptr));
  SceneObject& label = s.scene().CreateObject("Label", &s.canvas());
  label.AddComponent<UiRect>().size = {400, 120};
  label.AddComponent<UiText>().text = "Music";
  SceneObject& symbol = s.scene().CreateObject("Symbol", &s.canvas());
  symbol.AddComponent<UiRect>().size = {120, 120};
  UiText& note = symbol.AddComponent<UiText>();
  note.text = "\uE405\uE5CD";  // a note of music, a cross
  note.font = UI_ICON_FONT;

  const std::vector<UiQuad> both = CollectUi(s.scene(), UiFonts{&text, &icons});
  // Five letters of "Music", then two icons. The label was created first, so its glyphs lead and
  // the loops can tell the kinds apart by index.
  ASSERT_EQ(both.size(), 5u + 2u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(both[i].kind, UiQuadKind::Text) << i;
  for (size_t i = 5; i < 7; ++i) EXPECT_EQ(both[i].kind, UiQuadKind::Icon) << i;
  // Without the icon font the icons are left out rather than drawn as the text face's "?".
  EXPECT_EQ(CollectUi(s.scene(), UiFonts{&text, nullptr}).size(), 5u);
  // The reverse holds too: a missing text font drops only the letters.
  EXPECT_EQ(CollectUi(s.scene(), UiFonts{nullptr, &icons}).size(), 2u);

  // A text that changes face is a new picture.
  FramePicture before, after;
  // Only the font differs between the two pictures. No atlas is passed, so the comparison must
  // notice the face even where no glyph is laid out.
  CollectPicture(s.scene(), nullptr, PictureDefaults{}, 540, 960, 540, 960, &before);
  note.font = UI_TEXT_FONT;
  CollectPicture(s.scene(), nullptr, PictureDefaults{}, 540, 960, 540, 960, &after);
  EXPECT_FALSE(after.SameAs(before));
}

}  // namespace
}  // namespace zorvane
