// The browser back end: the game on a page's canvas, played by touch or mouse.
//
// It runs on the browser's animation frames, paced to the display's target
// frame rate by skipping frames (never by waiting); a hidden page gets no
// animation frames, so nothing runs. It draws with WebGL2 through the GLES
// renderer, only when the picture changed, into a canvas kept at its CSS
// size times devicePixelRatio. The preference store is the page's
// localStorage, which one page of the game plays on at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/claimed_store.h"
#include "platform/core/datetime.h"
#include "platform/core/display.h"
#include "platform/core/event.h"
#include "platform/core/frame_shell.h"
#include "platform/core/game_time.h"
#include "platform/core/haptics.h"
#include "platform/core/keyboard.h"
#include "platform/core/picture_tracker.h"
#include "platform/core/prefs.h"
#include "platform/core/runtime.h"
#include "platform/render/renderer.h"
#include "platform/web/frame_skipper.h"
#include "platform/web/web_store_lock.h"
#include "platform/web/web_pointer.h"

namespace zorvane {

struct WebAppOptions {
  // The canvas, as a CSS selector.
  std::string canvas = "#canvas";
  uint64_t seed = 1;
  RenderSettings render;
};

// Haptic requests counted (the test hook reports them) on their way to the
// device's own haptics, if the page has any.
class CountingHaptics final : public Haptics {
 public:
  void Request(HapticKind kind) override {
    ++count_;
    if (device_) device_->Request(kind);
  }
  void SetDevice(Haptics* device) { device_ = device; }
  uint64_t Count() const { return count_; }

 private:
  Haptics* device_ = nullptr;
  uint64_t count_ = 0;
};

class WebApp {
 public:
  // nullptr with the reason in `error` (also shown on the page) when there
  // is no WebGL2 context or no renderer to be had.
  static std::unique_ptr<WebApp> Create(const WebAppOptions& options, std::string* error);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  Runtime& GetRuntime() { return *runtime_; }
  Display& GetDisplay() { return display_; }
  PreferenceStore& Prefs() { return prefs_; }
  // nullptr while the browser has taken the GPU context away.
  Renderer* GetRenderer() { return renderer_.get(); }
  CountingHaptics& Haptic() { return haptics_; }
  uint64_t FramesDrawn() const { return pictures_.FramesDrawn(); }
  const PictureTracker& Pictures() const { return pictures_; }
  // The canvas as the page lays it out, in CSS pixels.
  double CssWidth() const { return metrics_.cssWidth; }
  double CssHeight() const { return metrics_.cssHeight; }

  // Starts the frames; the app must then live as long as the page.
  void Start();

  // After a frame drawn, with the renderer's frame still readable.
  Event<> OnFrameDrawn;
  // The page was hidden (another tab, the home screen) or is going away.
  Event<> OnPageHidden;

  // For the page's event callbacks.
  void QueuePointer(const std::optional<PointerInput>& input);
  // Told to the game at the next frame's start, as pointers are.
  void QueueKey(KeyInput key) { queuedKeys_.push_back(std::move(key)); }
  // The browser's back gesture or key: the game hears Escape, pressed and let go.
  void BackGesture();
  // The window lost the keyboard: no key held will hear its release.
  void ReleaseKeys();
  void PageHidden();
  void PageShown();
  void CanvasMayHaveResized() { pictures_.ForceDraw(); }
  void ContextLost();
  void ContextRestored();
  void RunAnimationFrame(double nowMs);
  WebPointer& Pointer() { return pointer_; }
  const CanvasMetrics& Metrics() const { return metrics_; }

 private:
  explicit WebApp(const WebAppOptions& options);
  void FrameBegin();
  // Hands the game the input queued since the last frame, in order.
  void DeliverQueued();
  void Render();
  void FollowCanvasSize();
  bool ListenToPage();

  std::string canvas_;
  RenderSettings renderSettings_;
  PictureDefaults pictureDefaults_;
  // What the game plays on: the page's storage while this page holds it, a
  // look at it while another page does (the claim decides).
  ClaimedStore prefs_;
  RealClock clock_;
  SystemUtcClock utc_;
  Display display_;
  FrameSkipper skipper_;
  CountingHaptics haptics_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<FrameShell> shell_;
  WebStoreLock lock_;
  PictureTracker pictures_;
  WebPointer pointer_;
  CanvasMetrics metrics_;
  std::vector<PointerInput> queued_;
  std::vector<KeyInput> queuedKeys_;
  bool hidden_ = false;
  bool toldFirstFrame_ = false;
  int context_ = 0;
  Subscription frameBegin_, render_;
};

}  // namespace zorvane
