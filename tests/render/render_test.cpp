// Drawing through Mesa's software rasteriser into an offscreen window: the
// boards' pieces at their slots in their colours, the light that makes a
// piece read in 3D, bloom, the rendering fraction, the UI on top, and the
// renderer's refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "render/render_fixture.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

using testing::BareScene;
using testing::HueDistance;
using testing::PixelAt;
using testing::SettledBoard;
using testing::WINDOW_HEIGHT;
using testing::WINDOW_WIDTH;

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(testing::SharedContext(), nullptr); }

  static std::unique_ptr<Renderer> Make(bool postProcessing = true, float bloom = 0.3f) {
    RenderSettings s = testing::BuildSettings();
    s.postProcessing = postProcessing;
    s.bloomIntensity = bloom;
    auto r = MakeGlesRenderer(s);
    EXPECT_NE(r, nullptr);
    return r;
  }
  static Image Draw(Renderer& r, const Scene& scene, const Camera* camera, int renderWidth = WINDOW_WIDTH,
                    int renderHeight = WINDOW_HEIGHT) {
    r.Render(scene, camera, renderWidth, renderHeight, WINDOW_WIDTH, WINDOW_HEIGHT);
    return r.ReadFrame();
  }
  // The frame's pixel under a scene point.
  static Color At(const Image& frame, const Camera& camera, const glm::vec3& world) {
    const glm::vec3 p = camera.WorldToScreenPoint(world, frame.width, frame.height);
    return PixelAt(frame, static_cast<int>(p.x), frame.height - 1 - static_cast<int>(p.y));
  }
  // The frame's pixel at a canvas point.
  static Color AtCanvas(const Image& frame, const glm::vec2& canvas) {
    const float toPixels = static_cast<float>(frame.width) / CANVAS_REFERENCE_WIDTH;
    return PixelAt(frame, static_cast<int>(canvas.x * toPixels), frame.height - 1 - static_cast<int>(canvas.y * toPixels));
  }
  static float Distance(const Color& a, const Color& b) { return glm::length(glm::vec3(a) - glm::vec3(b)); }
  static float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3; }
};

struct BoardCase {
  const char* scene;
  int renderWidth, renderHeight;  // the adaptive resolution's fraction of the window
  friend void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.scene << " at " << c.renderWidth << "x" << c.renderHeight;
  }
};

class BoardColoursTest : public RenderTest, public ::testing::WithParamInterface<BoardCase> {};

// Every slot's centre shows its piece's top face, which the light leaves at
// the palette colour; so a solved board shows each slot's own colour there.
TEST_P(BoardColoursTest, EverySlotCentreShowsItsPaletteColour) {
  SettledBoard b(GetParam().scene);
  ASSERT_TRUE(b.board().IsSolved());
  const BoardColorObject& palette = *b.board().BoardColor;
  const bool full = GetParam().renderWidth == WINDOW_WIDTH;
  for (bool post : {false, true}) {
    auto r = Make(post);
    ASSERT_NE(r, nullptr);
    const Image frame = Draw(*r, b.scene(), b.camera(), GetParam().renderWidth, GetParam().renderHeight);
    ASSERT_EQ(frame.width, WINDOW_WIDTH);
    ASSERT_EQ(frame.height, WINDOW_HEIGHT);
    for (SlotScript* slot : b.board().Slots) {
      const Color want = palette[slot->DefaultColor].DefaultColor;
      const Color got = At(frame, *b.camera(), slot->Owner().Position());
      // Straight, the top face is the palette colour; bloom lifts it a little.
      if (!post && full) {
        EXPECT_LT(Distance(got, want), 0.03f) << "slot " << slot->Id;
      }
      EXPECT_LT(HueDistance(got, want), 0.02f) << "slot " << slot->Id << (post ? " with bloom" : "");
      // Nearer its own colour than any other of the palette (sky blue and
      // blue share a hue, so the hue alone would not tell them apart).
      for (const ElementColorObject& other : palette.Elements) {
        if (other.ElementColor == slot->DefaultColor) continue;
        EXPECT_LT(Distance(got, want), Distance(got, other.DefaultColor))
            << "slot " << slot->Id << " looks " << static_cast<int>(other.ElementColor);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardColoursTest,
                         ::testing::Values(BoardCase{"EasyScene", WINDOW_WIDTH, WINDOW_HEIGHT},
                                           BoardCase{"HardScene", WINDOW_WIDTH, WINDOW_HEIGHT},
                                           BoardCase{"HardScene", WINDOW_WIDTH / 2, WINDOW_HEIGHT / 2},
                                           BoardCase{"EasyScene", 400, 711}),
                         [](const auto& c) {
                           return std::string(c.param.scene) + "_" + std::to_string(c.param.renderWidth);
                         });

TEST_F(RenderTest, PiecesAreShadedSoTheirFacesReadApart) {
  BareScene s;
  const Color grey{0.6f, 0.6f, 0.6f, 1};
  SceneObject& piece = s.Mesh("tetrahedron", {0, 0, 0}, grey);
  piece.SetLocalScale(glm::vec3(2.5f));
  auto r = Make(false);
  const Image frame = Draw(*r, s.scene(), &s.camera());
  const Color top = At(frame, s.camera(), {0, 0, 0});
  EXPECT_LT(Distance(top, grey), 0.03f);
  // Halfway out on the three slanted faces: toward the bottom edge and the
  // two upper ones (the piece's corner points up the screen).
  std::vector<float> faces;
  for (const glm::vec3 out : {glm::vec3(0, 0, -1), glm::vec3(-0.866f, 0, 0.5f), glm::vec3(0.866f, 0, 0.5f)})
    faces.push_back(Brightness(At(frame, s.camera(), out * (0.27f * 2.5f))));
  for (size_t i = 0; i < faces.size(); ++i) {
    EXPECT_GT(std::abs(faces[i] - Brightness(top)), 0.02f) << "face " << i;
    for (size_t j = i + 1; j < faces.size(); ++j) EXPECT_GT(std::abs(faces[i] - faces[j]), 0.04f) << i << " " << j;
  }
  // Beside the piece, the background.
  EXPECT_LT(Distance(At(frame, s.camera(), {2.5f, 0, 0}), s.camera().background), 0.02f);
}

TEST_F(RenderTest, MirroredAndTurnedPiecesStillShow) {
  BareScene s;
  const Color red{0.8f, 0.1f, 0.1f, 1};
  s.Mesh("tetrahedron", {-1.5f, 0, 0}, red).SetLocalScale({-1, 1, 1});
  s.Mesh("tetrahedron", {1.5f, 0, 0}, red).SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0)));
  auto r = Make(false);
  const Image frame = Draw(*r, s.scene(), &s.camera());
  // Face culling must follow the mirror, or the nearer faces would vanish
  // and the far ones show through (darker, lit from below).
  EXPECT_LT(Distance(At(frame, s.camera(), {-1.5f, 0, 0}), red), 0.03f);
  EXPECT_LT(Distance(At(frame, s.camera(), {1.5f, 0, 0}), red), 0.03f);
}

TEST_F(RenderTest, BloomGlowsAroundBrightPiecesAndIsOffWithoutPostProcessing) {
  SettledBoard b("EasyScene");
  const Color background = b.camera()->background;
  // The glow is the scene's: its volume sets it, its camera's layer switches it.
  BloomSettings* bloom = b.scene().Find("Post-process Volume")->GetComponent<PostProcessVolume>()->GetBloom();
  PostProcessLayer* layer = b.camera()->Owner().GetComponent<PostProcessLayer>();
  ASSERT_NE(bloom, nullptr);
  ASSERT_NE(layer, nullptr);
  auto renderer = Make(true, 0.3f);
  layer->SetEnabled(false);
  bloom->intensity = 25;
  const Image straight = Draw(*renderer, b.scene(), b.camera());
  layer->SetEnabled(true);
  bloom->intensity = 0.3f;
  const Image resting = Draw(*renderer, b.scene(), b.camera());
  bloom->intensity = 25;
  const Image flashing = Draw(*renderer, b.scene(), b.camera());
  bloom->intensity = 0;
  EXPECT_EQ(Draw(*renderer, b.scene(), b.camera()).rgba, straight.rgba);
  bloom->intensity = 0.3f;

  // Background pixels that the glow reaches, and how much light it adds.
  int haloRest = 0, haloFlash = 0;
  double addedRest = 0, addedFlash = 0;
  for (int y = 0; y < WINDOW_HEIGHT; ++y)
    for (int x = 0; x < WINDOW_WIDTH; ++x) {
      const float base = Brightness(PixelAt(straight, x, y));
      const float r = Brightness(PixelAt(resting, x, y)) - base;
      const float f = Brightness(PixelAt(flashing, x, y)) - base;
      EXPECT_GE(r, -1e-3f);
      ASSERT_GE(f, r - 1e-3f);
      addedRest += r;
      addedFlash += f;
      if (Distance(PixelAt(straight, x, y), background) > 0.01f) continue;
      haloRest += r > 1.5f / 255;
      haloFlash += f > 0.1f;
    }
  EXPECT_GT(haloRest, 2000);   // a soft halo at rest
  EXPECT_GT(haloFlash, 20000);  // the flash floods the board's surroundings
  EXPECT_GT(addedFlash, 5 * addedRest);  // short of 25 / 0.3: the brightest pixels clip at white
  // The screen's corner is far from anything bright.
  EXPECT_LT(Distance(PixelAt(resting, 2, 2), background), 0.01f);
  // The renderer's own switch is the last word: a scene cannot turn the stage back on.
  renderer->settings.postProcessing = false;
  EXPECT_EQ(Draw(*renderer, b.scene(), b.camera()).rgba, straight.rgba);
}

TEST_F(RenderTest, HintBarsShowAlongTheirRowAndFadeWithAlpha) {
  SettledBoard b("HardScene");
  ChainScript& chain = *b.board().Chains[2];
  SpriteRenderer& hint = *chain.ChainRenderer;
  auto r = Make(false);
  const Image hidden = Draw(*r, b.scene(), b.camera());
  hint.color.a = 1;
  const Image shown = Draw(*r, b.scene(), b.camera());
  hint.color.a = 0.5f;
  const Image half = Draw(*r, b.scene(), b.camera());

  // Only pixels on the bar change (its soft glow reaches a little past its
  // edge), they brighten, and less at half alpha; between the pieces and
  // past the row's ends enough of it shows to be seen, but as a pale glow.
  const glm::vec2 reach = hint.size * 0.5f + glm::vec2(0.35f * hint.size.y);
  int changed = 0;
  float strongest = 0;
  for (int y = 0; y < WINDOW_HEIGHT; ++y)
    for (int x = 0; x < WINDOW_WIDTH; ++x) {
      const float before = Brightness(PixelAt(hidden, x, y));
      const float full = Brightness(PixelAt(shown, x, y));
      if (std::abs(full - before) < 0.01f) continue;
      ++changed;
      strongest = std::max(strongest, full - before);
      const glm::vec3 world = b.camera()->ScreenToWorldPoint(
          {static_cast<float>(x) + 0.5f, static_cast<float>(WINDOW_HEIGHT - 1 - y) + 0.5f, 50}, WINDOW_WIDTH, WINDOW_HEIGHT);
      const glm::vec3 local = hint.Owner().InverseTransformPoint(world);
      ASSERT_LE(std::abs(local.x), reach.x) << x << "," << y;
      ASSERT_LE(std::abs(local.z), reach.y) << x << "," << y;
      EXPECT_GT(full, before) << x << "," << y;
      EXPECT_LE(Brightness(PixelAt(half, x, y)), full + 1e-3f) << x << "," << y;
    }
  EXPECT_GT(changed, 300);
  EXPECT_GT(strongest, 0.15f);
  EXPECT_LT(strongest, 0.6f);
}

TEST_F(RenderTest, UiImagesFillAndFadeOverTheScene) {
  BareScene s;
  s.camera().background = {0, 0, 0, 1};
  SceneObject& bar = s.Panel({540, 400}, {400, 100}, {1, 0, 0, 1});
  SceneObject& faded = s.Panel({540, 800}, {400, 100}, {0, 1, 0, 1});
  faded.AddComponent<UiGroup>().alpha = 0.5f;
  bar.GetComponent<UiImage>()->fillAmount = 0.5f;
  // The UI lies over the scene: a mesh under the green panel is hidden.
  s.Mesh("tetrahedron", s.camera().ScreenToWorldPoint({270, 400, 50}, WINDOW_WIDTH, WINDOW_HEIGHT), {1, 1, 1, 1});
  auto r = Make();
  for (int renderWidth : {WINDOW_WIDTH, WINDOW_WIDTH / 3}) {
    const Image frame = Draw(*r, s.scene(), &s.camera(), renderWidth, renderWidth * WINDOW_HEIGHT / WINDOW_WIDTH);
    EXPECT_LT(Distance(AtCanvas(frame, {400, 400}), {1, 0, 0, 1}), 0.02f);  // the filled left half
    EXPECT_LT(Distance(AtCanvas(frame, {680, 400}), {0, 0, 0, 1}), 0.02f);  // the empty right half
    // Half the green over the white piece.
    EXPECT_LT(Distance(AtCanvas(frame, {540, 800}), {0.5f, 1, 0.5f, 1}), 0.05f) << renderWidth;
  }
}

TEST_F(RenderTest, TextsDrawInsideTheirRectangle) {
  BareScene s;
  s.camera().background = {0, 0, 0, 1};
  SceneObject& o = s.scene().CreateObject("Label", &s.canvas());
  o.SetLocalPosition({540, 1000, 0});
  o.AddComponent<UiRect>().size = {800, 200};
  UiText& text = o.AddComponent<UiText>();
  text.text = "Zorvane";
  text.fontSize = 120;
  text.color = {1, 1, 0, 1};
  auto r = Make(false);
  const Image frame = Draw(*r, s.scene(), &s.camera());
  // Ink inside the rectangle, in the text's colour; none outside it.
  int inside = 0, outside = 0;
  float fullest = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const Color c = PixelAt(frame, x, y);
      if (c.r + c.g + c.b < 0.1f) continue;
      const float cx = static_cast<float>(x) * 2, cy = static_cast<float>(frame.height - 1 - y) * 2;
      const bool in = cx >= 140 && cx <= 940 && cy >= 900 && cy <= 1100;
      (in ? inside : outside)++;
      if (in) {
        EXPECT_LT(c.b, 0.05f);
        EXPECT_NEAR(c.r, c.g, 0.02f);
        fullest = std::max(fullest, c.r);
      }
    }
  EXPECT_GT(inside, 2000);  // seven letters at 60 pixels
  EXPECT_EQ(outside, 0);
  EXPECT_GT(fullest, 0.99f);
}

TEST_F(RenderTest, NothingToReadUntilAFrameIsDrawn) {
  BareScene s;
  auto r = Make();
  EXPECT_EQ(r->ReadFrame().width, 0);
  r->Render(s.scene(), &s.camera(), 0, 960, WINDOW_WIDTH, WINDOW_HEIGHT);
  EXPECT_TRUE(r->ReadFrame().rgba.empty());
  r->Render(s.scene(), &s.camera(), WINDOW_WIDTH, WINDOW_HEIGHT, -1, WINDOW_HEIGHT);
  EXPECT_TRUE(r->ReadFrame().rgba.empty());
  // Without a camera there is still the UI, over black.
  s.Panel({540, 960}, {200, 200}, {0, 0, 1, 1});
  const Image frame = Draw(*r, s.scene(), nullptr);
  ASSERT_EQ(frame.rgba.size(), static_cast<size_t>(WINDOW_WIDTH * WINDOW_HEIGHT * 4));
  EXPECT_LT(Distance(PixelAt(frame, 2, 2), {0, 0, 0, 1}), 0.01f);
  EXPECT_LT(Distance(AtCanvas(frame, {540, 960}), {0, 0, 1, 1}), 0.01f);
}

TEST_F(RenderTest, AMeshWithoutAModelIsLeftOutAndTheRestDrawn) {
  BareScene s;
  const Color red{0.8f, 0.1f, 0.1f, 1};
  s.Mesh("teapot", {-1.5f, 0, 0}, red);
  s.Mesh("../models/tetrahedron", {0, 0, 0}, red);
  s.Mesh("tetrahedron", {1.5f, 0, 0}, red);
  auto r = Make(false);
  for (int i = 0; i < 2; ++i) {  // asked again, the missing model is not looked for again
    const Image frame = Draw(*r, s.scene(), &s.camera());
    EXPECT_LT(Distance(At(frame, s.camera(), {-1.5f, 0, 0}), s.camera().background), 0.01f);
    EXPECT_LT(Distance(At(frame, s.camera(), {0, 0, 0}), s.camera().background), 0.01f);
    EXPECT_LT(Distance(At(frame, s.camera(), {1.5f, 0, 0}), red), 0.03f);
  }
}

TEST_F(RenderTest, RefusesToStartWithoutItsAssets) {
  const testing::TestFolder folder;
  const std::filesystem::path dir = folder / "assets";
  RenderSettings s = testing::BuildSettings();
  s.assetsFolder = dir;
  EXPECT_EQ(MakeGlesRenderer(s), nullptr);  // nothing there
  std::filesystem::create_directories(dir / "models");
  for (const char* model : {"board.obj", "tetrahedron.obj"})
    std::filesystem::copy_file(testing::BuildAssets() / "models" / model, dir / "models" / model);
  EXPECT_EQ(MakeGlesRenderer(s), nullptr);  // no font
  std::filesystem::create_directories(dir / "fonts");
  std::filesystem::copy_file(testing::BuildAssets() / "fonts" / "DejaVuSans.ttf", dir / "fonts" / "DejaVuSans.ttf");
  EXPECT_NE(MakeGlesRenderer(s), nullptr);
  std::ofstream(dir / "models" / "board.obj") << "v 0 0 0\nf 1 2 3\n";  // a damaged model
  EXPECT_EQ(MakeGlesRenderer(s), nullptr);
}

// ---- PNG files ---------------------------------------------------------------------

class PngTest : public ::testing::Test {
 protected:
  const testing::TestFolder folder_;
  const std::filesystem::path path_ = folder_ / "shot.png";
};

TEST_F(PngTest, WritesAPngThatReadsBackTheSame) {
  Image image;
  image.width = 3;
  image.height = 2;
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 128, 0, 0, 0, 0};
  ASSERT_TRUE(WritePng(image, path_));
  std::ifstream in(path_, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  Image back;
  ASSERT_TRUE(ReadPng(path_, &back));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, image.rgba);  // rows from the top, as written
}

TEST_F(PngTest, RefusesWhatItCannotWriteOrRead) {
  Image empty;
  EXPECT_FALSE(WritePng(empty, path_));
  Image wrong;
  wrong.width = 4;
  wrong.height = 4;
  wrong.rgba.assign(10, 0);
  EXPECT_FALSE(WritePng(wrong, path_));
  EXPECT_FALSE(std::filesystem::exists(path_));
  Image one;
  one.width = one.height = 1;
  one.rgba = {1, 2, 3, 4};
  EXPECT_FALSE(WritePng(one, "/nonexistent/folder/shot.png"));

  Image read;
  EXPECT_FALSE(ReadPng("/nonexistent/shot.png", &read));
  std::ofstream(path_) << "not an image";
  EXPECT_FALSE(ReadPng(path_, &read));
}

TEST_F(RenderTest, AFrameSavedAsPngIsTheFrameShown) {
  SettledBoard b("EasyScene");
  auto r = Make();
  const Image frame = Draw(*r, b.scene(), b.camera());
  const testing::TestFolder folder;
  const std::filesystem::path path = folder / "frame.png";
  ASSERT_TRUE(WritePng(frame, path));
  Image back;
  ASSERT_TRUE(ReadPng(path, &back));
  EXPECT_EQ(back.width, WINDOW_WIDTH);
  EXPECT_EQ(back.height, WINDOW_HEIGHT);
  EXPECT_EQ(back.rgba, frame.rgba);
}

}  // namespace
}  // namespace zorvane
