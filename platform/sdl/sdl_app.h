// The desktop back end: the game in an SDL window, played with mouse or touch.
//
// It draws with OpenGL ES and paces frames to the display's target frame rate;
// a frame whose picture is the one already on the screen is neither drawn
// nor presented.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/datetime.h"
#include "platform/core/display.h"
#include "platform/core/event.h"
#include "platform/core/frame_shell.h"
#include "platform/core/game_time.h"
#include "platform/core/picture_tracker.h"
#include "platform/core/prefs.h"
#include "platform/core/runtime.h"
#include "platform/core/thread_mailbox.h"
#include "platform/render/renderer.h"
#include "platform/sdl/gl_context.h"
#include "platform/sdl/sdl_pointer.h"

namespace zorvane {

struct SdlAppOptions {
  // The window, in screen coordinates; a high-density screen draws it with
  // more pixels.
  int windowWidth = 540;
  int windowHeight = 960;
  bool visible = true;
  uint64_t seed = 1;
  // The store the game plays on; the caller's, and it must outlive the app.
  PreferenceStore* prefs = nullptr;
  RenderSettings render;
  // The locale whose decimal separator the game writes numbers with; empty:
  // the player's own, as LC_ALL, LC_NUMERIC or LANG name it.
  std::string locale;
};

class SdlApp {
 public:
  // nullptr with the reason in `error` when there is no window, context or
  // renderer to be had.
  static std::unique_ptr<SdlApp> Create(const SdlAppOptions& options, std::string* error);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  Runtime& GetRuntime() { return *runtime_; }
  Display& GetDisplay() { return display_; }
  Renderer& GetRenderer() { return *renderer_; }
  GlContext& Context() { return *gl_; }

  // One frame: the game's frame (input arrives at its start, the scene is
  // drawn in its render step if its picture changed), then the frame is
  // shown if it was drawn and the loop waits for the next frame's turn.
  // False once the player has closed the window, or a signal asked the game
  // to end (SIGINT, SIGTERM, SIGHUP, SIGQUIT).
  bool RunFrame();
  // Frames until the window is closed or `stop` returns true after a frame.
  void Run(const std::function<bool()>& stop = {});
  bool QuitRequested() const { return quit_; }
  // Pointer input from elsewhere than the window (a replay), taken as if the
  // player had made it: in drawable pixels from the bottom-left corner. A
  // press still held when the game ends or loses the focus is let go there,
  // as the mouse's is.
  void Inject(const PointerInput& input);
  // A key from elsewhere than the window, likewise.
  void InjectKey(const KeyInput& key) { DeliverKey(key); }

  // Each pointer input as it is delivered to the game, in drawable pixels
  // from the bottom-left corner; the frame's game time is Runtime::Now().
  Event<PointerInput> OnPointer;
  // Each key press and release as it is delivered to the game (repeats of a
  // held key are not), by SDL's name for the key.
  Event<KeyInput> OnKey;
  // After the scene is drawn and before it is shown: the time to read it back.
  Event<> OnFrameDrawn;
  // Asked before each frame's picture is compared; a handler that returns
  // true has the frame drawn even if nothing changed (a screenshot is due).
  std::function<bool()> wantsFrame;
  // Draws the next frame whatever its picture (the window was exposed).
  void ForceDraw() { pictures_.ForceDraw(); }
  uint64_t FramesDrawn() const { return pictures_.FramesDrawn(); }
  // Calls from the back end's other threads: each post wakes the loop with
  // an event of its own, and the calls run as the next frame takes its events.
  ThreadMailbox& Mailbox() { return mailbox_; }

 private:
  void DeliverKey(const KeyInput& key);
  // Ends the held pointer and keys where they are: the window will not hear
  // their releases.
  void LetGo();
  explicit SdlApp(const SdlAppOptions& options);
  void FrameBegin();
  void Render();
  void Deliver(const PointerInput& input);
  WindowMetrics Metrics() const;
  void FollowDrawableSize();
  void ApplySwapInterval();
  // SIGHUP and SIGQUIT close the game as the window's close does, while the
  // app lives; what was there before comes back after.
  void CatchQuitSignals();
  void ReleaseQuitSignals();

  PreferenceStore& prefs_;
  RealClock clock_;
  FramePacer pacer_;
  SystemUtcClock utc_;
  Display display_;
  std::unique_ptr<GlContext> gl_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<FrameShell> shell_;
  PictureTracker pictures_;
  SdlPointer pointer_;
  // Where an injected press is held, if one is.
  std::optional<glm::vec2> injectedHeld_;
  ThreadMailbox mailbox_;
  uint32_t wakeEvent_ = 0;
  bool drawn_ = false;  // this frame was drawn and is to be shown
  bool quit_ = false;
  int swapInterval_ = -1;
  bool caughtSignals_[2] = {false, false};
  Subscription frameBegin_, render_;
};

}  // namespace zorvane
