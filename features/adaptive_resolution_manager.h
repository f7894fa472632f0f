// Lowers the rendering resolution when the board runs slowly, and raises it
// again once the frame rate has recovered.
#pragma once

#include <cstdint>

#include "platform/core/display.h"
#include "platform/core/game_time.h"

namespace zorvane {

class Runtime;

// Each board scene makes one as it starts and calls FrameFinished as the last
// step of every frame tick. The display and frame time must outlive it.
//
// A short cycle watches for slowness, so a struggling device gets relief
// within seconds; a long one watches for recovery, so the resolution does not
// flap up again after one quiet moment.
class AdaptiveResolutionManager {
 public:
  static constexpr float CYCLE_DURATION = 2.0f;
  static constexpr float LONG_CYCLE_DURATION = 10.0f;
  static constexpr int32_t MAX_SCALE_LEVEL = 2;
  // Below this average over a short cycle the resolution steps down.
  static constexpr float DOWNSCALE_FPS = 24.0f;
  // Above this share of the frame-rate cap over a long cycle it steps up.
  static constexpr float UPSCALE_SHARE = 0.9f;

  // The display's current rendering size is taken as the full size. When
  // the screen itself changes size (a window resize, a phone turned), the
  // new screen becomes the full size and the level in force is applied to it.
  AdaptiveResolutionManager(Display& display, const FrameTime& time);
  explicit AdaptiveResolutionManager(Runtime& runtime);
  ~AdaptiveResolutionManager();
  AdaptiveResolutionManager(const AdaptiveResolutionManager&) = delete;
  AdaptiveResolutionManager& operator=(const AdaptiveResolutionManager&) = delete;

  void FrameFinished();

  // The level the last short cycle asks for, and the one the last long cycle
  // asks for; neither changes the level in force.
  int32_t ComputeDownscaleLevel() const;
  int32_t ComputeUpscaleLevel() const;

  int32_t ScaleLevel() const { return scaleLevel; }
  int32_t InitialWidth() const { return initialWidth; }
  int32_t InitialHeight() const { return initialHeight; }
  float CycleTime() const { return cycleTime; }
  int32_t FrameCount() const { return frameCount; }
  float LongCycleTime() const { return longCycleTime; }
  int32_t LongFrameCount() const { return longFrameCount; }

 private:
  void ResetCounters();
  void ResetLongCounters();
  void UpdateResolution();
  void ScreenResized(int width, int height);

  Display& display_;
  const FrameTime& time_;

  float cycleTime = 0;
  int32_t frameCount = 0;
  float longCycleTime = 0;
  int32_t longFrameCount = 0;
  // 0 renders at 0.6 of the full size in each direction, 1 at 0.8, 2 at full.
  int32_t scaleLevel = MAX_SCALE_LEVEL;
  int32_t initialWidth;
  int32_t initialHeight;
  Subscription screenResized_;
};

}  // namespace zorvane
