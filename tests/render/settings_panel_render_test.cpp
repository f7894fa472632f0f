// The settings panel as the renderer draws it: every icon it names is in
// the icon font, and the open panel shows each row's symbol, label and
// switch in their colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "features/menu_script.h"
#include "platform/gles/font_atlas.h"
#include "platform/gles/text_layout.h"
#include "render/render_fixture.h"

namespace zorvane {
namespace {

using testing::PixelAt;
using testing::SettledBoard;
using testing::WINDOW_HEIGHT;
using testing::WINDOW_WIDTH;

TEST(SettingsPanelIcons, EveryIconThePanelShowsIsInTheIconFont) {
  FontAtlas icons;
  std::string error;
  ASSERT_TRUE(icons.Load(testing::BuildAssets() / "fonts" / "MaterialIcons-Regular.ttf", &error)) << error;
  SettledBoard b("EasyScene");
  int seen = 0;
  for (const auto& o : b.scene().Objects()) {
    const auto* text = o->GetComponent<UiText>();
    if (!text || text->font != UI_ICON_FONT) continue;
    for (const char32_t cp : DecodeUtf8(text->text)) {
      ++seen;
      EXPECT_GT(icons.Find(cp).width, 0) << o->Name() << " U+" << std::hex << static_cast<uint32_t>(cp);
    }
  }
  // Each row's symbol and the two states of its switch, the close button, the
  // chrome's reference button and its fan of four, the start overlay's disc,
  // arrow and two focus rings, and the back button's arrow.
  EXPECT_EQ(seen, 7 * 3 + 1 + 5 + 2 + 2 + 1);
}

class SettingsPanelRender : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(testing::SharedContext(), nullptr); }
};

// The ink of one element's rectangle: the pixels that stand out from the
// row behind them, and how near the nearest comes to `want`.
struct Ink {
  int pixels = 0;
  float nearest = 10;
};

Ink InkOf(const Image& frame, const SceneObject& element, const Color& want) {
  glm::vec3 c[4];
  element.GetComponent<UiRect>()->WorldCorners(c);
  const float toPixels = static_cast<float>(frame.width) / CANVAS_REFERENCE_WIDTH;
  const int x0 = static_cast<int>(c[0].x * toPixels), x1 = static_cast<int>(c[2].x * toPixels);
  const int y0 = frame.height - 1 - static_cast<int>(c[2].y * toPixels);
  const int y1 = frame.height - 1 - static_cast<int>(c[0].y * toPixels);
  Ink ink;
  for (int y = std::max(y0, 0); y <= std::min(y1, frame.height - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, frame.width - 1); ++x) {
      const Color p = PixelAt(frame, x, y);
      if (p.r + p.g + p.b < 1.0f) continue;  // the dark card
      ++ink.pixels;
      ink.nearest = std::min(ink.nearest, glm::length(glm::vec3(p) - glm::vec3(want)));
    }
  return ink;
}

TEST_F(SettingsPanelRender, TheOpenPanelShowsEveryRowsSymbolLabelAndSwitch) {
  SettledBoard b("EasyScene");
  b.board().ShowSettings();
  b.run().Frames(60);
  auto r = MakeGlesRenderer(testing::BuildSettings());
  ASSERT_NE(r, nullptr);
  UiEventSystem ui;
  ui.LayoutCanvases(b.scene(), WINDOW_WIDTH, WINDOW_HEIGHT);
  r->Render(b.scene(), b.camera(), WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_WIDTH, WINDOW_HEIGHT);
  const Image frame = r->ReadFrame();
  ASSERT_EQ(frame.width, WINDOW_WIDTH);
  for (const char* name : {"BgmMenuItem", "SfxMenuItem", "TimerMenuItem", "HintMenuItem", "VfxMenuItem", "FpsMenuItem",
                           "SymbolsMenuItem"}) {
    SCOPED_TRACE(name);
    const SceneObject& row = *b.scene().Find(name);
    const auto& item = *row.GetComponent<MenuItemScript>();
    const bool on = item.Icon->ActiveSelf();
    const Ink symbol = InkOf(frame, *row.FindChild("Symbol"), row.FindChild("Symbol")->GetComponent<UiText>()->color);
    EXPECT_GT(symbol.pixels, 150);
    EXPECT_LT(symbol.nearest, 0.1f);
    const Ink label = InkOf(frame, *row.FindChild("Label"), item.Text->color);
    EXPECT_GT(label.pixels, 100);
    EXPECT_LT(label.nearest, 0.1f);
    const SceneObject& toggle = *row.FindChild("Switch");
    const Color shown = on ? item.Icon->GetComponent<UiText>()->color : toggle.GetComponent<UiText>()->color;
    const Ink mark = InkOf(frame, toggle, shown);
    EXPECT_GT(mark.pixels, 200);
    EXPECT_LT(mark.nearest, 0.1f);
  }
}

}  // namespace
}  // namespace zorvane
