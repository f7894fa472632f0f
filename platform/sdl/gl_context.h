// An SDL window with an OpenGL ES 3.0 context: what the renderer draws into.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace zorvane {

class GlContext {
 public:
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* Window() const { return window_; }
  // Makes the context current on the calling thread; false with a logged
  // reason when the driver refuses.
  bool MakeCurrent();
  // Shows the frame drawn since the last swap. Read the frame back before
  // this: the back buffer's content is undefined after it.
  void Swap();
  // Resizes the window, in screen coordinates (not pixels on a dense screen).
  void Resize(int width, int height);
  // The window's size in screen coordinates, and the drawable's in pixels.
  void WindowSize(int* width, int* height) const;
  void DrawableSize(int* width, int* height) const;
  // 0 off, 1 vertical sync; false when the driver cannot.
  bool SetSwapInterval(int interval);
  // Waits until everything drawn so far is done, so a measurement of a
  // frame's cost includes the rasteriser's own threads.
  void Finish();

 private:
  friend std::unique_ptr<GlContext> CreateGlContext(int, int, bool, std::string*);
  GlContext() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool videoStarted_ = false;
};

// A resizable, high-density aware window titled "Zorvane", `width` x `height`
// screen coordinates, hidden unless `visible`, with its context current.
// Works without a display under SDL_VIDEODRIVER=offscreen. nullptr with the
// reason in `error` (when given) if SDL or the driver cannot provide it.
std::unique_ptr<GlContext> CreateGlContext(int width, int height, bool visible, std::string* error);

}  // namespace zorvane
