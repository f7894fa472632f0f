// The camera fit and zoom of the board scene: the screen shapes, the easing, and when the fit is redone.
#include "presentation/scaler_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <memory>
#include <vector>

#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/camera.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "scenes/board_scene.h"

namespace zorvane {
namespace {

constexpr float kBaseHeight = 6.3849773f;

// A camera and its scaler on a headless screen, the scaler's hook counted.
class ScalerRig {
 public:
  ScalerRig(int width, int height, int fps = 60) {
    HeadlessOptions o;
    o.screenWidth = width;
    o.screenHeight = height;
    o.framesPerSecond = fps;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    rt().Scenes().Register("Scaler", [this](Scene& s) { Build(s); });
    rt().Scenes().LoadScene(0);
    rt().RunFrame();  // builds and creates the scene: the scaler fits the camera here
    builtHooks = hooks.size();
    rt().RunFrame();  // the scaler's first tick
  }
  Runtime& rt() { return platform_->GetRuntime(); }
  Display& display() { return platform_->GetDisplay(); }
  ScalerScript& scaler() { return *scaler_; }
  Camera& camera() { return *camera_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt().RunFrame();
  }
  float HalfWidth() const { return camera_->orthographicSize * camera_->aspect; }

  std::vector<glm::vec3> hooks;  // the scale of every UpdateScale call
  size_t builtHooks = 0;

 private:
  void Build(Scene& s) {
    SceneObject& cameraObject = s.CreateObject("Main Camera");
    cameraObject.SetPosition({3, 4, 5});  // anywhere: the fit puts it in place
    camera_ = &cameraObject.AddComponent<Camera>();
    scaler_ = &s.CreateObject("Scaler").AddComponent<ScalerScript>();
    scaler_->CameraTransform = &cameraObject;
    scaler_->MainCamera = camera_;
    scaler_->UpdateScale = [this](const glm::vec3& scale) { hooks.push_back(scale); };
  }

  std::unique_ptr<HeadlessPlatform> platform_;
  ScalerScript* scaler_ = nullptr;
  Camera* camera_ = nullptr;
};

struct ScreenCase {
  const char* name;
  int width, height;
  float aspect, size, halfWidth;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class ScalerScreens : public ::testing::TestWithParam<ScreenCase> {};

// Narrower than 9:16 the width binds, wider the height: the design region
// of 2 x 3.59 by 2 x 6.38 units is always in view, never cut.
TEST_P(ScalerScreens, FitTheDesignRegion) {
  const ScreenCase& c = GetParam();
  ScalerRig rig(c.width, c.height);
  EXPECT_FLOAT_EQ(rig.camera().aspect, c.aspect);
  EXPECT_NEAR(rig.camera().orthographicSize, c.size, 1e-4f);
  EXPECT_NEAR(rig.HalfWidth(), c.halfWidth, 1e-4f);
  EXPECT_GE(rig.HalfWidth(), ScalerScript::BASE_WIDTH - 1e-5f);
  EXPECT_GE(rig.camera().orthographicSize, ScalerScript::BASE_HEIGHT - 1e-5f);
  EXPECT_EQ(rig.camera().Owner().Position(), glm::vec3(0, 50, 0));
  // The layout is scaled 4/3 whatever the aspect.
  ASSERT_FALSE(rig.hooks.empty());
  EXPECT_NEAR(rig.hooks.back().x, 4.0f / 3.0f, 1e-6f);
  EXPECT_EQ(rig.hooks.back().x, rig.hooks.back().y);
  EXPECT_EQ(rig.hooks.back().x, rig.hooks.back().z);
}

INSTANTIATE_TEST_SUITE_P(Aspects, ScalerScreens,
                         ::testing::Values(ScreenCase{"TallPhone", 486, 1080, 0.45f, 7.98122f, 3.5915499f},
                                           ScreenCase{"Design", 1080, 1920, 0.5625f, 6.3849773f, 3.5915499f},
                                           ScreenCase{"Tablet", 1080, 1440, 0.75f, 6.3849773f, 4.78873f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(ScalerScript, FitsTheCameraWhenCreatedBeforeAnyFrameIsDrawn) {
  ScalerRig rig(1080, 1440);
  ASSERT_EQ(rig.builtHooks, 1u);
  // Nothing changed between the build and the first tick: no second fit.
  EXPECT_EQ(rig.hooks.size(), 1u);
  EXPECT_TRUE(rig.scaler().PreviousAspect().has_value());
  EXPECT_EQ(rig.scaler().PreviousWidth(), 1080);
}

TEST(ScalerScript, ZoomEasesFifteenPercentOfTheRemainingWayPerFrameAtSixty) {
  ScalerRig rig(1080, 1920, 60);
  const float target = 0.4f * kBaseHeight;
  rig.scaler().SetZoom(2.5f);
  EXPECT_FLOAT_EQ(rig.scaler().TargetResizeFactor(), 0.4f);
  float before = rig.camera().orthographicSize;
  for (int frame = 0; frame < 10; ++frame) {
    rig.Frames(1);
    const float now = rig.camera().orthographicSize;
    EXPECT_NEAR((now - target) / (before - target), 0.85f, 1e-4f) << "frame " << frame;
    before = now;
  }
  rig.Frames(200);
  EXPECT_NEAR(rig.camera().orthographicSize, 2.55399f, 1e-4f);
  // At rest the camera and the layout are left alone.
  const size_t resting = rig.hooks.size();
  rig.Frames(5);
  EXPECT_EQ(rig.hooks.size(), resting);

  // Closing the menu eases back to the plain fit.
  rig.scaler().SetZoom(1);
  rig.Frames(1);
  EXPECT_NEAR(rig.camera().orthographicSize, target + 0.15f * (kBaseHeight - target), 1e-4f);
  rig.Frames(200);
  EXPECT_NEAR(rig.camera().orthographicSize, kBaseHeight, 1e-4f);
}

TEST(ScalerScript, ALongFrameReachesTheTargetWithoutOvershooting) {
  // At 5 frames a second, 9 x 0.2 s is past the whole way: the factor lands
  // on its target instead of swinging beyond it.
  ScalerRig rig(1080, 1920, 5);
  rig.scaler().SetZoom(2.5f);
  rig.Frames(1);
  EXPECT_FLOAT_EQ(rig.scaler().ResizeFactor(), 0.4f);
  EXPECT_NEAR(rig.camera().orthographicSize, 0.4f * kBaseHeight, 1e-5f);
}

TEST(ScalerScript, AZoomFactorThatShowsNothingIsIgnored) {
  ScalerRig rig(1080, 1920);
  rig.scaler().SetZoom(2);
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    rig.scaler().SetZoom(bad);
    EXPECT_FLOAT_EQ(rig.scaler().TargetResizeFactor(), 0.5f) << bad;
  }
}

struct ScreenChange {
  const char* name;
  int width, height;
  bool refits;
};

void PrintTo(const ScreenChange& c, std::ostream* os) { *os << "to " << c.width << "x" << c.height; }

class ScalerScreenChanges : public ::testing::TestWithParam<ScreenChange> {};

// A resolution change keeps the aspect but not the width, and the touch
// surface has to re-measure: one fit, on the next frame, then rest.
TEST_P(ScalerScreenChanges, RefitOnceWhenTheWidthOrAspectChanges) {
  const ScreenChange& c = GetParam();
  ScalerRig rig(1080, 1920);
  const size_t before = rig.hooks.size();
  rig.display().SetScreenSize(c.width, c.height);
  rig.Frames(3);
  EXPECT_EQ(rig.hooks.size(), before + (c.refits ? 1 : 0));
  EXPECT_FLOAT_EQ(rig.camera().aspect, static_cast<float>(c.width) / static_cast<float>(c.height));
  EXPECT_EQ(rig.scaler().PreviousWidth(), c.width);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScalerScreenChanges,
                         ::testing::Values(ScreenChange{"SameScreen", 1080, 1920, false},
                                           ScreenChange{"LowerResolution", 864, 1536, true},
                                           ScreenChange{"Wider", 1080, 1440, true},
                                           // Same width, taller: the aspect alone changed.
                                           ScreenChange{"Taller", 1080, 2400, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the board scene ----------------------------------------------------------

// Where the touch surface expects a slot on the canvas against where the
// camera draws it.
float WorstSlotOffset(Runtime& rt, const BoardScript& board, const Camera& camera) {
  const Display& d = rt.GetDisplay();
  float worst = 0;
  for (const SlotScript* slot : board.Slots) {
    const glm::vec3 screen = camera.WorldToScreenPoint(slot->GetPosition(), d.Width(), d.Height());
    const glm::vec2 canvas = UiEventSystem::ScreenToCanvas({screen.x, screen.y}, d.Width(), d.Height());
    worst = std::max(worst, std::abs(canvas.x - slot->GetUiPosition().x));
  }
  return worst;
}

TEST(BoardSceneScaler, TheTouchSurfaceFollowsTheCameraAcrossScreenChanges) {
  GameSettings::ResetForTests();
  HeadlessOptions o;
  o.screenWidth = 1080;
  o.screenHeight = 1920;
  HeadlessPlatform platform(o);
  Runtime& rt = platform.GetRuntime();
  rt.Scenes().Register("EasyScene", [](Scene& s) { BuildBoardScene(s, EasyBoardSettings()); });
  rt.Scenes().LoadScene(0);
  rt.RunFrame();
  Scene& scene = *rt.Scenes().ActiveScene();
  const Camera& camera = *scene.Find("Main Camera")->GetComponent<Camera>();
  // Fitted as the scene was built, before its first frame.
  EXPECT_NEAR(camera.orthographicSize, kBaseHeight, 1e-4f);
  rt.RunFrame();
  const BoardScript& board = *scene.Find("Board")->GetComponent<BoardScript>();
  EXPECT_LT(WorstSlotOffset(rt, board, camera), 0.01f);

  for (const glm::ivec2 screen : {glm::ivec2(1080, 1440), glm::ivec2(486, 1080), glm::ivec2(720, 1280)}) {
    platform.GetDisplay().SetScreenSize(screen.x, screen.y);
    rt.RunFrame();
    EXPECT_FLOAT_EQ(camera.aspect, static_cast<float>(screen.x) / static_cast<float>(screen.y));
    EXPECT_LT(WorstSlotOffset(rt, board, camera), 0.01f) << screen.x << "x" << screen.y;
  }
}

}  // namespace
}  // namespace zorvane
