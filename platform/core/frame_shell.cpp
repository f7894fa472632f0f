// Scene changes, layout and pointer routing at the start of a frame.
#include "platform/core/frame_shell.h"

#include "platform/core/runtime.h"

namespace zorvane {

FrameShell::FrameShell(Runtime& runtime) : runtime_(runtime) {
  screenResized_ = runtime_.GetDisplay().OnScreenSizeChanged.Subscribe([this](int, int) { RequestLayout(); });
}

FrameShell::~FrameShell() { runtime_.GetDisplay().OnScreenSizeChanged.Unsubscribe(screenResized_); }

Scene* FrameShell::BeginFrame() {
  Scene* scene = runtime_.Scenes().ActiveScene();
  if (scene != laidOut_) {
    // Whatever the pointer pressed belonged to the scene that went.
    ui_.Cancel();
    laidOut_ = scene;
    relayout_ = true;
  }
  if (scene && relayout_) Layout(*scene);
  return scene;
}

void FrameShell::RequestLayout() {
  relayout_ = true;
  // A resize reported between frames lands before the next input does.
  if (laidOut_ && laidOut_ == runtime_.Scenes().ActiveScene()) Layout(*laidOut_);
}

void FrameShell::Layout(Scene& scene) {
  relayout_ = false;
  const Display& display = runtime_.GetDisplay();
  ui_.LayoutCanvases(scene, display.Width(), display.Height());
}

void FrameShell::Deliver(const PointerInput& input) {
  Scene* scene = runtime_.Scenes().ActiveScene();
  if (!scene) return;
  // Input that reaches a scene the shell has not seen begin a frame yet
  // still finds its canvases laid out.
  if (scene != laidOut_) BeginFrame();
  const Display& display = runtime_.GetDisplay();
  const int w = display.Width(), h = display.Height();
  switch (input.phase) {
    case PointerPhase::Down: ui_.PointerDown(*scene, input.position, w, h); break;
    case PointerPhase::Move: ui_.PointerMove(*scene, input.position, w, h); break;
    case PointerPhase::Up: ui_.PointerUp(*scene, input.position, w, h); break;
  }
}

}  // namespace zorvane
