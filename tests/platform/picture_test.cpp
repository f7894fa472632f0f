// Whether a frame needs drawing: the picture gathered from a scene, compared
// with the last one drawn, and the frame shell that routes input to the scene.
#include "platform/core/picture_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/frame_shell.h"
#include "platform/core/renderers.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// A scene with a camera, a piece, a hint sprite, a post-processing layer and
// volume, and a canvas with a label and an image.
struct PictureScene {
  PictureScene() {
    rt().Scenes().Register("Picture", [this](Scene& s) {
      SceneObject& eye = s.CreateObject("Main Camera");
      eye.SetPosition({0, 10, 0});
      eye.LookAlong({0, -1, 0}, {0, 0, 1});
      camera = &eye.AddComponent<Camera>();
      layer = &eye.AddComponent<PostProcessLayer>();
      volume = &s.CreateObject("Volume").AddComponent<PostProcessVolume>();
      volume->bloom = BloomSettings{0.3f};
      piece = &s.CreateObject("Piece");
      mesh = &piece->AddComponent<MeshRenderer>("tetrahedron", nullptr);
      sprite = &s.CreateObject("Hint").AddComponent<SpriteRenderer>("chain-hint");
      SceneObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<UiCanvas>();
      SceneObject& label = s.CreateObject("Label", &canvas);
      label.AddComponent<UiRect>();
      text = &label.AddComponent<UiText>();
      text->text = "12.50";
      SceneObject& button = s.CreateObject("Button", &canvas);
      button.AddComponent<UiRect>().size = {200, 200};
      image = &button.AddComponent<UiImage>();
    });
    rt().Scenes().LoadScene("Picture");
    rt().RunFrame();
    scene = rt().Scenes().ActiveScene();
  }

  Runtime& rt() { return platform.GetRuntime(); }
  Display& display() { return platform.GetDisplay(); }

  // Whether this frame would be drawn; a drawn frame becomes the one to compare with.
  bool Frame() {
    const bool draw = tracker.Update(scene, display(), {});
    if (draw) tracker.Drawn();
    return draw;
  }

  HeadlessPlatform platform;
  PictureTracker tracker;
  Scene* scene = nullptr;
  Camera* camera = nullptr;
  PostProcessLayer* layer = nullptr;
  PostProcessVolume* volume = nullptr;
  SceneObject* piece = nullptr;
  MeshRenderer* mesh = nullptr;
  SpriteRenderer* sprite = nullptr;
  UiText* text = nullptr;
  UiImage* image = nullptr;
};

class PictureTest : public ::testing::Test, public PictureScene {};

TEST_F(PictureTest, AnUnchangedSceneIsDrawnOnce) {
  EXPECT_TRUE(Frame());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Frame());
  EXPECT_EQ(tracker.FramesDrawn(), 1u);
  // Nothing to show draws nothing, and the picture on the screen stays.
  EXPECT_FALSE(tracker.Update(nullptr, display(), {}));
  EXPECT_FALSE(Frame());
}

TEST_F(PictureTest, EveryChangeThatShowsMakesANewPicture) {
  const struct {
    const char* what;
    void (*change)(PictureScene&);
  } cases[] = {
      {"a piece moves", [](PictureScene& t) { t.piece->SetLocalPosition({0.01f, 0, 0}); }},
      {"a piece turns", [](PictureScene& t) { t.piece->SetLocalRotation(glm::quat(glm::vec3(0, 0.01f, 0))); }},
      {"a piece recolours", [](PictureScene& t) { t.mesh->MakeMaterialCopy().color.g = 0.9f; }},
      {"a piece hides", [](PictureScene& t) { t.mesh->visible = false; }},
      {"a hint fades in", [](PictureScene& t) { t.sprite->color.a = 0.5f; }},
      {"a label changes", [](PictureScene& t) { t.text->text = "12.51"; }},
      {"an image fills", [](PictureScene& t) { t.image->fillAmount = 0.5f; }},
      {"an element fades", [](PictureScene& t) { t.image->Owner().AddComponent<UiGroup>().alpha = 0.5f; }},
      {"the camera zooms", [](PictureScene& t) { t.camera->orthographicSize = 6; }},
      {"the bloom flashes", [](PictureScene& t) { t.volume->GetBloom()->intensity = 25; }},
      {"post-processing goes off", [](PictureScene& t) { t.layer->SetEnabled(false); }},
      {"the screen turns", [](PictureScene& t) { t.display().SetScreenSize(1920, 1080); }},
      {"the resolution drops", [](PictureScene& t) { t.display().SetResolution(864, 1536, false); }},
      {"a draw is forced", [](PictureScene& t) { t.tracker.ForceDraw(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PictureScene t;
    ASSERT_TRUE(t.Frame());
    ASSERT_FALSE(t.Frame());
    c.change(t);
    EXPECT_TRUE(t.Frame());
    EXPECT_FALSE(t.Frame());
  }
}

TEST_F(PictureTest, TheBloomOfAStageThatIsOffShowsNowhere) {
  layer->SetEnabled(false);
  ASSERT_TRUE(Frame());
  volume->GetBloom()->intensity = 25;
  EXPECT_FALSE(Frame());
  EXPECT_EQ(tracker.Current().bloom, 25);
  EXPECT_FALSE(tracker.Current().postProcessing);
  // A renderer whose own stage is off draws every scene straight.
  layer->SetEnabled(true);
  tracker.Update(scene, display(), {false, 0.3f});
  EXPECT_FALSE(tracker.Current().postProcessing);
}

TEST_F(PictureTest, AnEaseCreepingBelowAPixelIsDrawnOnceItAddsUp) {
  // A colour easing toward 0 loses its last bits for hundreds of frames;
  // none of it shows, until the drift adds up against the drawn picture.
  Color& c = mesh->MakeMaterialCopy().color;
  c.b = 1e-6f;
  ASSERT_TRUE(Frame());
  for (int i = 0; i < 200; ++i) {
    c.b *= 0.8f;
    ASSERT_FALSE(Frame()) << "frame " << i;
  }
  int frames = 0;
  for (const float step = 1.0f / 6000; frames < 10; ++frames) {
    c.r += step;
    if (Frame()) break;
  }
  EXPECT_EQ(frames, 1) << "one step of 1/6000 is too small to show, two are not";
}

TEST_F(PictureTest, TheSceneWithoutACameraShowsItsUi) {
  camera->SetEnabled(false);
  camera->Owner().SetActive(false);
  ASSERT_TRUE(Frame());
  text->text = "0.00";
  EXPECT_TRUE(Frame());
}

// ---- the frame shell -------------------------------------------------------------

struct Pad {
  std::vector<std::string> heard;
};

TEST(FrameShellTest, InputIsMeasuredOnTheScreenAndANewSceneDropsThePointer) {
  HeadlessPlatform platform;  // 1080 x 1920
  Runtime& rt = platform.GetRuntime();
  Pad pad;
  auto build = [&pad](Scene& s) {
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>();
    SceneObject& o = s.CreateObject("Pad", &canvas);
    UiRect& rect = o.AddComponent<UiRect>();
    rect.SetAnchored({0, 0}, {0, 0});
    rect.pivot = {0, 0};
    rect.size = {540, 960};  // the screen's lower-left quarter, in canvas units
    o.AddComponent<UiImage>();
    auto& trigger = o.AddComponent<UiEventTrigger>();
    trigger.Add(UiEventType::PointerDown, [&pad](const PointerData&) { pad.heard.push_back("down"); });
    trigger.Add(UiEventType::PointerUp, [&pad](const PointerData&) { pad.heard.push_back("up"); });
  };
  rt.Scenes().Register("A", build);
  rt.Scenes().Register("B", build);
  FrameShell shell(rt);
  const Subscription begin = rt.OnFrameBegin.Subscribe([&] { shell.BeginFrame(); });
  rt.Scenes().LoadScene("A");
  rt.RunFrame();
  rt.RunFrame();

  // A lower rendering size moves nothing: the pad still covers the same pixels.
  platform.GetDisplay().SetResolution(648, 1152, false);
  shell.Deliver({PointerPhase::Down, {500, 900}});
  shell.Deliver({PointerPhase::Up, {500, 900}});
  EXPECT_EQ(pad.heard, (std::vector<std::string>{"down", "up"}));
  pad.heard.clear();

  // A smaller screen: the canvas is laid out anew at once. On 720 x 1280
  // pixels the pad covers the lower-left 360 x 640, which (500, 900) misses.
  platform.GetDisplay().SetScreenSize(720, 1280);
  shell.Deliver({PointerPhase::Down, {500, 900}});
  EXPECT_TRUE(pad.heard.empty());
  shell.Deliver({PointerPhase::Up, {500, 900}});
  shell.Deliver({PointerPhase::Down, {300, 600}});
  EXPECT_EQ(pad.heard, (std::vector<std::string>{"down"}));

  // The scene goes with the finger still down: the new scene never hears its release.
  rt.Scenes().LoadScene("B");
  rt.RunFrame();
  rt.RunFrame();
  shell.Deliver({PointerPhase::Up, {300, 600}});
  EXPECT_EQ(pad.heard, (std::vector<std::string>{"down"}));
  EXPECT_FALSE(shell.PointerIsDown());
  rt.OnFrameBegin.Unsubscribe(begin);
}

}  // namespace
}  // namespace zorvane
