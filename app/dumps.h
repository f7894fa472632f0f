// The driver's JSON dumps: the board's layout after start-up, and the game's state at the end of a run.
#pragma once

#include <cstdint>
#include <string>

namespace zorvane {

class HeadlessPlatform;

// What the run's drawing came to: the post-processing of the last frame, how
// many frames had a new picture, and the size the scene was drawn at.
struct RenderState {
  float bloom = 0;
  bool postProcessing = false;
  uint64_t framesDrawn = 0;
  int renderWidth = 0, renderHeight = 0;
};

// screenWidth x screenHeight is the screen the replay's pixels refer to.
// Both end in a newline.
std::string LayoutDump(HeadlessPlatform& platform, int screenWidth, int screenHeight);
std::string StateDump(HeadlessPlatform& platform, const RenderState& render = {});

}  // namespace zorvane
