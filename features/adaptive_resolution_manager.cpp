// Frame-rate driven resolution steps for the board.
#include "features/adaptive_resolution_manager.h"

#include <algorithm>

#include "features/game_settings.h"
#include "platform/core/runtime.h"

namespace zorvane {

AdaptiveResolutionManager::AdaptiveResolutionManager(Display& display, const FrameTime& time)
    : display_(display), time_(time), initialWidth(display.RenderWidth()), initialHeight(display.RenderHeight()) {
  screenResized_ = display_.OnScreenSizeChanged.Subscribe([this](int w, int h) { ScreenResized(w, h); });
}

AdaptiveResolutionManager::~AdaptiveResolutionManager() { display_.OnScreenSizeChanged.Unsubscribe(screenResized_); }

AdaptiveResolutionManager::AdaptiveResolutionManager(Runtime& runtime)
    : AdaptiveResolutionManager(runtime.GetDisplay(), runtime.Time()) {}

void AdaptiveResolutionManager::FrameFinished() {
  const float delta = time_.DeltaSeconds();
  cycleTime += delta;
  frameCount += 1;
  longCycleTime += delta;
  longFrameCount += 1;

  int32_t level = scaleLevel;
  if (cycleTime > CYCLE_DURATION) {
    level = ComputeDownscaleLevel();
    ResetCounters();
  }
  // When both cycles end on one frame the long one has the say: it has seen
  // five times as many frames.
  if (longCycleTime > LONG_CYCLE_DURATION) {
    level = ComputeUpscaleLevel();
    ResetLongCounters();
  }
  if (level != scaleLevel) {
    scaleLevel = level;
    UpdateResolution();
  }
}

int32_t AdaptiveResolutionManager::ComputeDownscaleLevel() const {
  // No time measured yet says nothing about speed.
  if (!(cycleTime > 0)) return scaleLevel;
  const float fps = static_cast<float>(frameCount) / cycleTime;
  const int32_t candidate = fps < DOWNSCALE_FPS ? scaleLevel - 1 : scaleLevel;
  return std::clamp(candidate, 0, MAX_SCALE_LEVEL);
}

int32_t AdaptiveResolutionManager::ComputeUpscaleLevel() const {
  if (!(longCycleTime > 0)) return scaleLevel;
  const float fps = static_cast<float>(longFrameCount) / longCycleTime;
  const float threshold = UPSCALE_SHARE * static_cast<float>(GameSettings::ACTIVE_MAX_FRAME_RATE);
  const int32_t candidate = fps > threshold ? scaleLevel + 1 : scaleLevel;
  return std::clamp(candidate, 0, MAX_SCALE_LEVEL);
}

void AdaptiveResolutionManager::ResetCounters() {
  cycleTime = 0;
  frameCount = 0;
}

void AdaptiveResolutionManager::ResetLongCounters() {
  longCycleTime = 0;
  longFrameCount = 0;
}

void AdaptiveResolutionManager::ScreenResized(int width, int height) {
  // The display has just reset the rendering size to the new screen; a
  // lowered level is put back on top of the new size and aspect.
  initialWidth = width;
  initialHeight = height;
  if (scaleLevel != MAX_SCALE_LEVEL) UpdateResolution();
}

void AdaptiveResolutionManager::UpdateResolution() {
  // In double: f then truncates to the exact whole pixel for every positive
  // 32-bit size, so 1080 gives 864 at level 1 and 648 at level 0. A float f
  // does as well on phone screens but loses a pixel on sizes from about
  // 3.5 million up, where a float no longer holds the tenths.
  const double f = 0.2 * scaleLevel + 0.6;
  const auto width = static_cast<int32_t>(f * initialWidth);
  const auto height = static_cast<int32_t>(f * initialHeight);
  display_.SetResolution(width, height, display_.FullScreen());
}

}  // namespace zorvane
