// Test scaffolding for drawing: one offscreen window and GL context for the
// whole test program, a renderer over the build's assets, and board scenes
// whose pieces have reached their colours.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "board/board_script.h"
#include "board/slot_script.h"
#include "board/tetra_script.h"
#include "board/board_fixture.h"
#include "platform/core/camera.h"
#include "platform/core/color.h"
#include "platform/core/renderers.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/renderer.h"
#include "platform/sdl/gl_context.h"
#include "tests/support/ui_taps.h"

namespace zorvane::testing {

inline constexpr int WINDOW_WIDTH = 540;
inline constexpr int WINDOW_HEIGHT = 960;

inline std::filesystem::path BuildAssets() { return ZORVANE_ASSETS_DIR; }

// Made on first use and kept to the end: SDL offers one video subsystem a
// process, and every test draws into the same hidden window. nullptr (with
// the reason logged) when no GL ES 3 context can be had.
inline GlContext* SharedContext() {
  static std::unique_ptr<GlContext> context = [] {
    // No display here: Mesa's software rasteriser behind SDL's offscreen driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto gl = CreateGlContext(WINDOW_WIDTH, WINDOW_HEIGHT, false, &error);
    if (!gl) ADD_FAILURE() << "no GL context: " << error;
    return gl;
  }();
  if (context) context->MakeCurrent();
  return context.get();
}

inline RenderSettings BuildSettings() {
  RenderSettings s;
  s.assetsFolder = BuildAssets();
  return s;
}

// The pixel at (x, y) from the top-left, as floats in [0, 1].
inline Color PixelAt(const Image& image, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
  return {image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f, image.rgba[i + 3] / 255.0f};
}

// How far apart two hues are, around the circle, in [0, 0.5].
inline float HueDistance(const Color& a, const Color& b) {
  const float d = std::abs(RgbToHsv(a).h - RgbToHsv(b).h);
  return std::min(d, 1 - d);
}

// A board scene with its start overlay pressed away, run long enough for
// every piece to show its colour and the start's effects to end.
class SettledBoard {
 public:
  explicit SettledBoard(const std::string& sceneName) : run_(sceneName) {
    run_.Frames(2);
    const Display& display = run_.rt().GetDisplay();
    UiTaps(scene(), display.Width(), display.Height()).Tap("StartButton");
    run_.Frames(150);
  }
  BoardRun& run() { return run_; }
  BoardScript& board() { return run_.board(); }
  Scene& scene() { return *run_.rt().Scenes().ActiveScene(); }
  Camera* camera() {
    SceneObject* o = scene().Find("Main Camera");
    return o ? o->GetComponent<Camera>() : nullptr;
  }

 private:
  BoardRun run_;
};

// An empty scene on a headless platform with the board scenes' camera (high
// above, looking straight down, +z up on screen) and one canvas laid out
// for the test window, for tests to add their own objects to.
class BareScene {
 public:
  BareScene() {
    HeadlessOptions o;
    o.screenWidth = WINDOW_WIDTH;
    o.screenHeight = WINDOW_HEIGHT;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    Runtime& rt = platform_->GetRuntime();
    rt.Scenes().Register("Bare", [this](Scene& s) {
      SceneObject& cameraObject = s.CreateObject("Main Camera");
      cameraObject.SetPosition({0, 50, 0});
      cameraObject.LookAlong({0, -1, 0}, {0, 0, 1});
      camera_ = &cameraObject.AddComponent<Camera>();
      camera_->aspect = static_cast<float>(WINDOW_WIDTH) / static_cast<float>(WINDOW_HEIGHT);
      canvas_ = &s.CreateObject("Canvas");
      canvas_->AddComponent<UiCanvas>();
    });
    rt.Scenes().LoadScene("Bare");
    rt.RunFrame();
    scene_ = rt.Scenes().ActiveScene();
    events_.LayoutCanvases(*scene_, WINDOW_WIDTH, WINDOW_HEIGHT);
  }
  Scene& scene() { return *scene_; }
  Camera& camera() { return *camera_; }
  SceneObject& canvas() { return *canvas_; }
  UiEventSystem& events() { return events_; }
  std::shared_ptr<const Material> material(const Color& c) {
    materials_.push_back(std::make_shared<const Material>(Material{"test", c}));
    return materials_.back();
  }

  // A mesh of the build's models at a scene position.
  SceneObject& Mesh(const std::string& mesh, const glm::vec3& at, const Color& color, SceneObject* parent = nullptr) {
    SceneObject& o = scene_->CreateObject(mesh, parent);
    o.SetPosition(at);
    o.AddComponent<MeshRenderer>(mesh, material(color));
    return o;
  }
  // A UI element with an image, its pivot at its centre, at a canvas position.
  SceneObject& Panel(const glm::vec2& at, const glm::vec2& size, const Color& color, SceneObject* parent = nullptr) {
    SceneObject& o = scene_->CreateObject("Image", parent ? parent : canvas_);
    o.AddComponent<UiRect>().size = size;
    o.AddComponent<UiImage>().color = color;
    o.SetLocalPosition({at, 0});
    return o;
  }

 private:
  std::unique_ptr<HeadlessPlatform> platform_;
  Scene* scene_ = nullptr;
  Camera* camera_ = nullptr;
  SceneObject* canvas_ = nullptr;
  UiEventSystem events_;
  std::vector<std::shared_ptr<const Material>> materials_;
};

}  // namespace zorvane::testing
