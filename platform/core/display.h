// Screen and application settings: screen size, orientation, full screen,
// the rendering resolution, the target frame rate and the vertical sync.
//
// Game code writes what it wants here; the back end reads it (the desktop
// window paces frames to TargetFrameRate and renders at the resolution set
// here) and reports the real screen size with SetScreenSize.
#pragma once

#include "platform/core/event.h"

namespace zorvane {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Display {
 public:
  Display(int width, int height) : width_(width), height_(height), windowWidth_(width), windowHeight_(height) {}

  // The size the game renders at, in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool FullScreen() const { return fullScreen_; }
  // Asks for a rendering size; sizes below one pixel become one pixel.
  void SetResolution(int width, int height, bool fullScreen);

  // The size of the window or screen itself, as the back end reports it.
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  // A new window size also resets the rendering size to it.
  void SetScreenSize(int width, int height);

  ScreenOrientation Orientation() const { return orientation_; }
  void SetOrientation(ScreenOrientation o) { orientation_ = o; }

  // <= 0: as fast as the back end can.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int VSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

  // Raised with the new rendering size whenever it changes.
  Event<int, int> OnResolutionChanged;

 private:
  int width_, height_;
  int windowWidth_, windowHeight_;
  bool fullScreen_ = false;
  ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  bool multiTouch_ = true;
};

}  // namespace zorvane
