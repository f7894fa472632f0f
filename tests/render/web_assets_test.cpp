// The web build's assets (the fonts cut to the game's glyphs, the trimmed
// models) against the game: every text a scene builds has its glyphs, the
// text lays out as with the whole font, the models shade the same, and a
// board drawn with them looks as it does on the desktop.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "features/armed_button_script.h"
#include "features/game_settings.h"
#include "platform/gles/font_atlas.h"
#include "platform/gles/obj_model.h"
#include "platform/gles/text_layout.h"
#include "render/render_fixture.h"
#include "scenes/scene_list.h"

namespace zorvane {
namespace {

using testing::PixelAt;
using testing::SettledBoard;
using testing::WINDOW_HEIGHT;
using testing::WINDOW_WIDTH;

constexpr const char* TEXT_FONT_FILE = "fonts/DejaVuSans.ttf";
constexpr const char* ICON_FONT_FILE = "fonts/MaterialIcons-Regular.ttf";

class WebAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef ZORVANE_WEB_ASSETS_DIR
    web_ = ZORVANE_WEB_ASSETS_DIR;
#else
    GTEST_SKIP() << "this build makes no web assets (no Python with fontTools)";
#endif
  }
  static std::unique_ptr<FontAtlas> Font(const std::filesystem::path& path) {
    auto font = std::make_unique<FontAtlas>();
    std::string error;
    EXPECT_TRUE(font->Load(path, &error)) << error;
    return font;
  }
  std::filesystem::path web_;
};

// One text of a scene and the face it is drawn in.
struct SceneText {
  std::string where;
  std::string text;
  bool icon = false;
};

// Every text the scene's objects hold once it has started, the hidden
// panels' included, and the texts its buttons change to when pressed.
std::vector<SceneText> TextsOf(const Scene& scene) {
  std::vector<SceneText> out;
  for (const auto& o : scene.Objects()) {
    if (const auto* text = o->GetComponent<UiText>())
      out.push_back({scene.Name() + "/" + o->Name(), text->text, text->font == UI_ICON_FONT});
    if (const auto* armed = o->GetComponent<ArmedButtonScript>()) {
      out.push_back({scene.Name() + "/" + o->Name() + " idle", armed->IdleText, false});
      out.push_back({scene.Name() + "/" + o->Name() + " armed", armed->ArmedText, false});
    }
  }
  return out;
}

TEST_F(WebAssetsTest, EveryTextTheScenesBuildHasItsGlyphsInTheCutFonts) {
  const auto text = Font(web_ / TEXT_FONT_FILE), icons = Font(web_ / ICON_FONT_FILE);
  GameSettings::ResetForTests();
  HeadlessPlatform platform;
  Runtime& rt = platform.GetRuntime();
  RegisterScenes(rt.Scenes());
  ASSERT_GT(rt.Scenes().SceneCount(), 0);
  std::set<std::pair<bool, char32_t>> seen;
  for (int i = 0; i < rt.Scenes().SceneCount(); ++i) {
    ASSERT_TRUE(rt.Scenes().LoadScene(i));
    rt.RunFrame();  // loads
    rt.RunFrame();  // starts
    const Scene& scene = *rt.Scenes().ActiveScene();
    ASSERT_EQ(scene.Name(), rt.Scenes().NameAt(i));
    for (const SceneText& t : TextsOf(scene))
      for (const char32_t cp : DecodeUtf8(t.text)) {
        seen.insert({t.icon, cp});
        EXPECT_TRUE((t.icon ? icons : text)->Has(cp))
            << t.where << " shows U+" << std::hex << static_cast<uint32_t>(cp) << " in \"" << t.text << "\", which the "
            << (t.icon ? "icon" : "text") << " font of the web build lacks";
      }
  }
  // The scenes have symbols and words; a walk that found none saw nothing.
  EXPECT_TRUE(seen.count({true, U'\uE8B8'}));  // the settings button's gear
  EXPECT_TRUE(seen.count({false, U'M'}));      // "Music"
}

TEST_F(WebAssetsTest, TheCutTextFontLaysOutAsTheWholeOne) {
  const auto wholeFont = Font(testing::BuildAssets() / TEXT_FONT_FILE), cutFont = Font(web_ / TEXT_FONT_FILE);
  FontAtlas& whole = *wholeFont;
  FontAtlas& cut = *cutFont;
  EXPECT_EQ(cut.Ascent(), whole.Ascent());
  EXPECT_EQ(cut.Descent(), whole.Descent());
  EXPECT_EQ(cut.LineGap(), whole.LineGap());
  int kerned = 0;
  for (char32_t a = 0x20; a < 0x7F; ++a) {
    ASSERT_TRUE(cut.Has(a));
    const Glyph w = whole.Find(a), c = cut.Find(a);
    EXPECT_EQ(c.advance, w.advance) << static_cast<char>(a);
    EXPECT_EQ(c.width, w.width) << static_cast<char>(a);
    EXPECT_EQ(c.height, w.height) << static_cast<char>(a);
    EXPECT_EQ(c.offsetX, w.offsetX) << static_cast<char>(a);
    EXPECT_EQ(c.offsetY, w.offsetY) << static_cast<char>(a);
    for (char32_t b = 0x20; b < 0x7F; ++b) {
      const float k = whole.Kerning(a, b);
      if (k != 0) ++kerned;
      EXPECT_EQ(cut.Kerning(a, b), k) << static_cast<char>(a) << static_cast<char>(b);
    }
  }
  EXPECT_GT(kerned, 0);  // the whole font kerns ("AV", "To"): the cut one must keep that
}

TEST_F(WebAssetsTest, TheTrimmedModelsShadeAsTheGeneratedOnes) {
  for (const char* name : {"board.obj", "tetrahedron.obj"}) {
    SCOPED_TRACE(name);
    ObjModel generated, trimmed;
    std::string error;
    ASSERT_TRUE(LoadObj(testing::BuildAssets() / "models" / name, &generated, &error)) << error;
    ASSERT_TRUE(LoadObj(web_ / "models" / name, &trimmed, &error)) << error;
    const std::vector<MeshVertex> want = FlatShaded(generated), got = FlatShaded(trimmed);
    ASSERT_EQ(got.size(), want.size());
    ASSERT_FALSE(want.empty());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_LT(glm::length(got[i].position - want[i].position), 1e-4f) << "corner " << i;
      EXPECT_GT(glm::dot(got[i].normal, want[i].normal), 0.9999f) << "corner " << i;
    }
  }
}

class WebAssetsRender : public WebAssetsTest {
 protected:
  void SetUp() override {
    WebAssetsTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NE(testing::SharedContext(), nullptr);
  }
  static Image Draw(SettledBoard& b, const std::filesystem::path& assets) {
    RenderSettings s = testing::BuildSettings();
    s.assetsFolder = assets;
    auto r = MakeGlesRenderer(s);
    EXPECT_NE(r, nullptr) << "no renderer over " << assets;
    if (!r) return {};
    UiEventSystem ui;
    ui.LayoutCanvases(b.scene(), WINDOW_WIDTH, WINDOW_HEIGHT);
    r->Render(b.scene(), b.camera(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH, WINDOW_HEIGHT);
    return r->ReadFrame();
  }
};

// The board with its settings panel open: pieces, symbols and words.
TEST_F(WebAssetsRender, ABoardDrawnWithThemLooksAsOnTheDesktop) {
  SettledBoard b("EasyScene");
  b.board().ShowSettings();
  b.run().Frames(60);
  const Image desktop = Draw(b, testing::BuildAssets()), web = Draw(b, web_);
  ASSERT_EQ(desktop.rgba.size(), static_cast<size_t>(WINDOW_WIDTH * WINDOW_HEIGHT * 4));
  ASSERT_EQ(web.rgba.size(), desktop.rgba.size());
  int differing = 0;
  for (int y = 0; y < WINDOW_HEIGHT; ++y)
    for (int x = 0; x < WINDOW_WIDTH; ++x)
      if (glm::length(glm::vec3(PixelAt(web, x, y)) - glm::vec3(PixelAt(desktop, x, y))) > 0.05f) ++differing;
  // Rounding the models' corners may move an edge pixel or two; a missing
  // glyph or a wrong kerning moves hundreds.
  EXPECT_LT(differing, 40) << "of " << WINDOW_WIDTH * WINDOW_HEIGHT << " pixels";
}

}  // namespace
}  // namespace zorvane
