// A picture of nothing but its background (the intro's first frames) is
// drawn by clearing the window to it. It must come out as the same pixels as
// the whole way round, through the scene's target, the glow and the scaling.
#include <gtest/gtest.h>

#include "render/render_fixture.h"

namespace zorvane {
namespace {

struct BackgroundCase {
  const char* what;
  Color background;
  bool postProcessing;
  int renderWidth, renderHeight;
  bool panel;  // a UI image over it
  bool glows;  // bright enough for the glow to lift it
};

class BackgroundOnly : public ::testing::TestWithParam<BackgroundCase> {
 protected:
  void SetUp() override { ASSERT_NE(testing::SharedContext(), nullptr); }
};

TEST_P(BackgroundOnly, IsTheSamePixelsAsTheWholeWayRound) {
  const BackgroundCase& c = GetParam();
  testing::BareScene bare;
  bare.camera().background = c.background;
  if (c.panel) bare.Panel({300, 500}, {200, 120}, Color(0.9f, 0.4f, 0.2f, 0.7f));
  bare.events().LayoutCanvases(bare.scene(), testing::WINDOW_WIDTH, testing::WINDOW_HEIGHT);
  RenderSettings settings = testing::BuildSettings();
  settings.postProcessing = c.postProcessing;
  auto renderer = MakeGlesRenderer(settings);
  ASSERT_NE(renderer, nullptr);
  auto draw = [&] {
    renderer->Render(bare.scene(), &bare.camera(), c.renderWidth, c.renderHeight, testing::WINDOW_WIDTH,
                     testing::WINDOW_HEIGHT);
    return renderer->ReadFrame();
  };

  const Image alone = draw();
  // A piece behind the camera puts nothing on the screen, but it is in the
  // picture, so the frame goes the whole way round.
  bare.Mesh("tetrahedron", {0, 200, 0}, Color(1, 1, 1, 1));
  const Image roundabout = draw();
  ASSERT_EQ(alone.width, roundabout.width);
  ASSERT_EQ(alone.height, roundabout.height);
  ASSERT_FALSE(alone.rgba.empty());
  EXPECT_TRUE(alone.rgba == roundabout.rgba);
  // And it is the background, lifted by its glow where it has one: not a
  // frame left over from another test, nor a glow left out.
  const Color corner = testing::PixelAt(alone, 2, 2);
  if (c.glows) {
    EXPECT_GT(corner.b, c.background.b + 0.05f);
  } else {
    EXPECT_NEAR(corner.r, c.background.r, 1.0 / 255);
    EXPECT_NEAR(corner.b, c.background.b, 1.0 / 255);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BackgroundOnly,
    ::testing::Values(
        BackgroundCase{"Dark", Color(0.063f, 0.075f, 0.11f, 1), true, testing::WINDOW_WIDTH, testing::WINDOW_HEIGHT,
                       false, false},
        BackgroundCase{"DarkScaledUp", Color(0.063f, 0.075f, 0.11f, 1), true, 405, 720, false, false},
        BackgroundCase{"DarkUnderAPanel", Color(0.2f, 0.1f, 0.25f, 1), true, 270, 480, true, false},
        BackgroundCase{"BrightWithoutTheGlow", Color(0.95f, 0.9f, 0.8f, 1), false, testing::WINDOW_WIDTH,
                       testing::WINDOW_HEIGHT, true, false},
        BackgroundCase{"BrightEnoughToGlow", Color(0.95f, 0.9f, 0.8f, 1), true, testing::WINDOW_WIDTH,
                       testing::WINDOW_HEIGHT, false, true}),
    [](const ::testing::TestParamInfo<BackgroundCase>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace zorvane
