// Test scaffolding for touch input: a small started board with a camera
// looking down on it, a board canvas, axis markers on the board's corners
// and a touch surface, all on a headless platform.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "board/board_script.h"
#include "features/game_settings.h"
#include "input/ui_board_script.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "scenes/board_geometry.h"
#include "scenes/board_scene.h"

namespace zorvane::testing {

// The layout the swipe input reads, straight from the board's geometry.
// A board of side 3 (nine slots, nine chains) seen from above on a 540 x 960
// screen whose canvas is 1080 units wide, so a canvas unit is half a pixel.
// The surface is not initialised until the test calls Init().
class TouchBoard {
 public:
  static constexpr int SIDE = 3;
  static constexpr float CAMERA_SIZE = 3;  // half the visible height, scene units

  explicit TouchBoard(int screenWidth = 540, int screenHeight = 960) : geometry(MakeBoardGeometry(SIDE, 1.0f)) {
    GameSettings::ResetForTests();
    layout = LayoutOf(geometry);
    HeadlessOptions o;
    o.screenWidth = screenWidth;
    o.screenHeight = screenHeight;
    platform = std::make_unique<HeadlessPlatform>(o);
    rt().Scenes().Register("Touch", [this](Scene& s) { Build(s); });
    rt().Scenes().LoadScene(0);
    rt().RunFrame();  // loads
    rt().RunFrame();  // the board starts
    for (ChainScript* c : board->Chains)
      // The rows are straight: joining a ring's ends for neighbour look-ups
      // would smooth an end slot's input position towards the far end of the
      // row, onto or past its neighbour's, and send drags near the ends the
      // wrong way.
      c->LoopInput = false;
    for (ChainScript* c : board->Chains)
      c->OnMoveMade.Subscribe([this](const Move& m) {
        log.push_back("move " + std::to_string(m.Chain->Id) + " " + std::to_string(m.Count));
      });
  }

  Runtime& rt() { return platform->GetRuntime(); }
  Display& display() { return platform->GetDisplay(); }
  DragHandler& handler() { return *surface->GetDragHandler(); }
  ChainScript& chain(int id) { return *board->Chains.at(static_cast<size_t>(id)); }
  SlotScript& slot(int id) { return *board->Slots.at(static_cast<size_t>(id)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt().RunFrame();
  }

  // What the board would pass: the calls are logged in order.
  void Init() {
    surface->Init(
        *board, [this](bool on) { log.push_back(on ? "select on" : "select off"); },
        [this] { log.push_back("finished"); });
  }

  // Canvas units per screen pixel, as the canvas is laid out now.
  glm::vec2 CanvasPerPixel() {
    return canvasRect->size / glm::vec2(static_cast<float>(display().Width()), static_cast<float>(display().Height()));
  }
  // Where the camera shows a scene point, in canvas units.
  glm::vec2 CanvasOf(const glm::vec3& world) {
    return glm::vec2(camera->WorldToScreenPoint(world, display().Width(), display().Height())) * CanvasPerPixel();
  }
  glm::vec2 ScreenOf(const glm::vec2& canvas) { return canvas / CanvasPerPixel(); }
  // Where slot `id`'s triangle is drawn, in canvas units.
  glm::vec2 SlotCanvas(int id) { return CanvasOf(geometry.slots.at(static_cast<size_t>(id)).position); }

  // Lays the canvas out for the current screen (1080 units wide, as tall as
  // the screen's aspect makes it), fits the camera to it, and puts the
  // markers where the camera now shows the board's corners and centre.
  void LayOut() {
    const auto W = static_cast<float>(display().Width());
    const auto H = static_cast<float>(display().Height());
    canvasRect->size = {CANVAS_REFERENCE_WIDTH, CANVAS_REFERENCE_WIDTH * H / W};
    camera->aspect = W / H;
    auto place = [this](SceneObject* marker, const glm::vec3& world) {
      marker->SetPosition(glm::vec3(CanvasOf(world), 0));
    };
    place(axis->TopOrigin, geometry.topCorner);
    place(axis->LeftOrigin, geometry.leftCorner);
    place(axis->RightOrigin, geometry.rightCorner);
    place(axis->Origin, geometry.centre);
  }

  // Pointer events in canvas units; the handler gets screen pixels.
  PointerData At(const glm::vec2& canvas) {
    PointerData d;
    d.position = ScreenOf(canvas);
    d.pressPosition = pressed;
    return d;
  }
  void Down(const glm::vec2& canvas) {
    pressed = ScreenOf(canvas);
    handler().PointerDown(At(canvas));
  }
  void DragTo(const glm::vec2& canvas) { handler().Drag(At(canvas)); }
  void Up(const glm::vec2& canvas) { handler().PointerUp(At(canvas)); }

  std::unique_ptr<HeadlessPlatform> platform;
  BoardGeometry geometry;
  InputLayoutData layout;
  BoardScript* board = nullptr;
  Camera* camera = nullptr;
  UiRect* canvasRect = nullptr;
  UiRect* boardRect = nullptr;
  UiAxisScript* axis = nullptr;
  UiEventTrigger* trigger = nullptr;
  UiBoardScript* surface = nullptr;
  std::vector<std::string> log;
  glm::vec2 pressed{0};

 private:
  void Build(Scene& s) {
    board = &BuildBoardScene(s, {"Touch", SIDE, 1.0f});
    // The tests drive a surface of their own, laid out by hand: the scene's
    // own surface and its view layout stand aside.
    board->UiBoardScript = nullptr;
    s.Find("Canvas")->SetActive(false);

    SceneObject& cameraObject = s.CreateObject("Touch Camera");
    cameraObject.SetPosition({0, 50, 0});
    cameraObject.LookAlong({0, -1, 0}, {0, 0, 1});
    camera = &cameraObject.AddComponent<Camera>();
    camera->orthographicSize = CAMERA_SIZE;

    SceneObject& canvas = s.CreateObject("Touch Canvas");
    canvas.AddComponent<UiCanvas>();
    canvasRect = &canvas.AddComponent<UiRect>();
    canvasRect->pivot = {0, 0};
    SceneObject& boardRectObject = s.CreateObject("Board Rect", &canvas);
    boardRect = &boardRectObject.AddComponent<UiRect>();
    trigger = &boardRectObject.AddComponent<UiEventTrigger>();

    axis = &canvas.AddComponent<UiAxisScript>();
    axis->TopOrigin = &s.CreateObject("Top", &canvas);
    axis->LeftOrigin = &s.CreateObject("Left", &canvas);
    axis->RightOrigin = &s.CreateObject("Right", &canvas);
    axis->Origin = &s.CreateObject("Centre", &canvas);
    // A row is one small triangle's height; the corner-to-centre distance is
    // two thirds of the board's height, n of those.
    axis->OriginDistanceFactor = 3.0f / (2.0f * SIDE);
    axis->MinValue = 0;
    axis->MaxValue = SIDE - 1;

    surface = &boardRectObject.AddComponent<UiBoardScript>();
    surface->CanvasRect = canvasRect;
    surface->BoardRect = boardRect;
    surface->AxisScript = axis;
    surface->EventTrigger = trigger;
    surface->InputLayoutData = &layout;
    surface->MainCamera = camera;
    LayOut();
  }
};

}  // namespace zorvane::testing
