// The driver's JSON dumps: the board's layout after start-up, and the game's state at the end of a run.
#pragma once

#include <string>

namespace zorvane {

class HeadlessPlatform;

// screenWidth x screenHeight is the screen the replay's pixels refer to.
// Both end in a newline.
std::string LayoutDump(HeadlessPlatform& platform, int screenWidth, int screenHeight);
std::string StateDump(HeadlessPlatform& platform);

}  // namespace zorvane
