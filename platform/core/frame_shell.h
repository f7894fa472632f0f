// The start of every frame, as each back end runs it: follow a scene change,
// re-lay the canvases when the screen changed size, and route the pointer to
// the active scene's UI.
//
// The window, the headless driver and any later back end differ only in
// where their input comes from; what input means is decided here, once.
#pragma once

#include "platform/core/event.h"
#include "platform/core/pointer_input.h"
#include "platform/core/ui.h"

namespace zorvane {

class Runtime;
class Scene;

class FrameShell {
 public:
  // The runtime must outlive the shell.
  explicit FrameShell(Runtime& runtime);
  ~FrameShell();
  FrameShell(const FrameShell&) = delete;
  FrameShell& operator=(const FrameShell&) = delete;

  // Call at the frame's beginning, before any input of the frame: a new
  // scene drops the pointer the old one held; the canvases follow the
  // screen. Returns the active scene (nullptr when there is none).
  Scene* BeginFrame();
  // Routes one input to the active scene, in the screen's pixels (the
  // display's Width x Height, whatever the rendering size). Ignored when no
  // scene is active.
  void Deliver(const PointerInput& input);
  // Lays the canvases out again at the next BeginFrame (or now, with a scene).
  void RequestLayout();

  UiEventSystem& Ui() { return ui_; }
  bool PointerIsDown() const { return ui_.PointerIsDown(); }

 private:
  void Layout(Scene& scene);

  Runtime& runtime_;
  UiEventSystem ui_;
  Scene* laidOut_ = nullptr;
  bool relayout_ = true;
  Subscription screenResized_;
};

}  // namespace zorvane
