// Screen and application settings: screen size, orientation, full screen,
// the rendering resolution, the target frame rate, the vertical sync and
// whether the player wants less motion.
//
// Two sizes, kept apart on purpose. The screen size is the window's drawable
// in pixels: pointer positions, hit testing, the canvas and the camera's
// projection to the screen are all measured in it. The rendering size is what
// the scene is drawn at before it is scaled to the screen; the adaptive
// resolution lowers it on slow devices, and nothing but the renderer looks
// at it, so a lower resolution never moves where a touch lands.
//
// Game code writes what it wants here; the back end reads it (the desktop
// window paces frames to TargetFrameRate and renders at RenderWidth x
// RenderHeight) and reports the real screen size with SetScreenSize, and on
// phones the safe area with SetSafeArea.
#pragma once

#include "platform/core/event.h"

namespace zorvane {

// How far in from each edge of the screen the parts a notch, rounded corners
// or a system bar may hide reach, in screen pixels.
struct SafeAreaInsets {
  int top = 0, right = 0, bottom = 0, left = 0;
  friend bool operator==(const SafeAreaInsets &, const SafeAreaInsets &) = default;
};

// The part of the screen clear of every inset, in screen pixels, y up from
// the bottom-left corner like pointer positions.
struct SafeRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const SafeRect &, const SafeRect &) = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Display {
 public:
  Display(int width, int height) : width_(width), height_(height), renderWidth_(width), renderHeight_(height) {}

  // The screen (the window's drawable), in pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // A new screen size also resets the rendering size to it. Sizes below one
  // pixel become one pixel.
  void SetScreenSize(int width, int height);

  // The size the scene is drawn at, in pixels.
  int RenderWidth() const { return renderWidth_; }
  int RenderHeight() const { return renderHeight_; }
  bool FullScreen() const { return fullScreen_; }
  // Asks for a rendering size; sizes below one pixel become one pixel.
  void SetResolution(int width, int height, bool fullScreen);

  // The insets as they apply to the current screen: as the back end reported
  // them, except that a negative one counts as zero, and two facing insets
  // that would meet shrink in proportion until the safe rectangle keeps one
  // pixel that way. Zero on a desktop window and in headless runs.
  SafeAreaInsets SafeArea() const;
  SafeRect SafeAreaRect() const;
  // Kept as reported, so a screen that grows back gets the full insets again.
  void SetSafeArea(const SafeAreaInsets &insets);

  ScreenOrientation Orientation() const { return orientation_; }
  void SetOrientation(ScreenOrientation o) { orientation_ = o; }

  // <= 0: as fast as the back end can.
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int VSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

  // Whether the player asked for less motion (the browser's or the system's
  // setting, or the command line). Scenes hand the flag itself to whatever
  // shakes, flickers or flashes, so a change the page reports in play takes
  // effect from the next frame.
  const bool &ReducedMotion() const { return reducedMotion_; }
  void SetReducedMotion(bool on) { reducedMotion_ = on; }

  // Raised with the new screen size whenever it changes, after the rendering
  // size has been reset to it.
  Event<int, int> OnScreenSizeChanged;
  // Raised with the new rendering size whenever it changes.
  Event<int, int> OnResolutionChanged;
  // Raised with SafeArea() whenever it changes, by a new report or by a new
  // screen size that clamps it differently; after OnScreenSizeChanged.
  Event<SafeAreaInsets> OnSafeAreaChanged;

 private:
  int width_, height_;
  int renderWidth_, renderHeight_;
  SafeAreaInsets reportedInsets_;
  bool fullScreen_ = false;
  ScreenOrientation orientation_ = ScreenOrientation::AutoRotation;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  bool multiTouch_ = true;
  bool reducedMotion_ = false;
};

}  // namespace zorvane
