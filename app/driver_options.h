// The game binary's command line: what a run opens, how long it runs, what it replays and dumps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/prefs.h"

namespace zorvane {

// --screenshot SECONDS:PATH: the frame shown at that game time, as PNG.
struct ScreenshotRequest {
  double seconds = 0;
  std::string path;
};

// --utc-jump T:SECONDS: at game time T the UTC clock jumps by SECONDS.
struct UtcJumpRequest {
  double at = 0;
  double seconds = 0;
};

inline constexpr DateTime DEFAULT_UTC_START{639'028'224'000'000'000};  // 2026-01-01T00:00:00Z
// A clock set wrong by more than this is past any test, and the bound keeps
// every instant of a run within the years a date text can show.
inline constexpr double MAX_UTC_JUMP_SECONDS = 1e9;

struct DriverOptions {
  bool help = false;
  bool headless = false;
  std::string scene;  // empty: the first scene of the build
  int screenWidth = 1080;
  int screenHeight = 1920;
  int fps = 60;
  uint64_t seed = 1;
  // Unset: until the last replay event plus REPLAY_TAIL_SECONDS.
  std::optional<double> seconds;
  std::string prefsPath;  // empty: an empty store in memory
  // --set and --set-text, in command-line order, so a later one wins.
  std::vector<PrefEntry> prefWrites;
  std::string replayPath;
  std::string dumpLayoutPath;  // "-": stdout
  std::string dumpStatePath;   // "-": stdout
  // In command-line order; two at the same time both get that frame.
  std::vector<ScreenshotRequest> screenshots;
  // The window's pointer input, written as a replay file.
  std::string recordPath;
  // --locale: whose decimal separator numbers are shown with. Empty: "C"
  // (a point) headless, the player's own in the window.
  std::string locale;
  // Whether --screen was given: the window opens at DEFAULT_WINDOW_* otherwise.
  bool screenGiven = false;
  // --utc: the UTC instant at game time 0 of a headless run, which then
  // follows game time exactly, jumping where --utc-jump says, in command-line order.
  DateTime utcStart = DEFAULT_UTC_START;
  std::vector<UtcJumpRequest> utcJumps;
  bool utcGiven = false;  // either flag
  // --reduced-motion: less motion, as a player's system setting asks for it.
  bool reducedMotion = false;
  // --real-time: a headless run's frames keep to the wall clock, as the
  // window's do, for a run that meets another game on its store.
  bool realTime = false;
};

// The window's size, in screen coordinates, when --screen is not given.
inline constexpr int DEFAULT_WINDOW_WIDTH = 540;
inline constexpr int DEFAULT_WINDOW_HEIGHT = 960;

// The exit status of a run whose preference changes did not all reach the
// store (another program kept it locked past every wait, the disk had no
// room, another game wrote to it meanwhile, or it could not be used at all
// and they lived in memory); it outranks 1.
inline constexpr int EXIT_PREFS_NOT_SAVED = 3;

inline constexpr double REPLAY_TAIL_SECONDS = 2;
// Longer runs (and replay times past this) are refused: a day of game time
// is far beyond any test, and the bound keeps time arithmetic exact.
inline constexpr double MAX_RUN_SECONDS = 86400;
inline constexpr int MAX_FPS = 1000;
// A headless run of more frames than this (its seconds times --fps) is
// refused before it starts: it is near two days of game time at 60 frames a
// second, so a longer one is a slip of a flag, and would run for hours.
inline constexpr double MAX_RUN_FRAMES = 10'000'000;
// No phone or monitor has more pixels on a side; a screenshot of a larger
// screen would need gigabytes for its frame alone.
inline constexpr int MAX_SCREEN_SIDE = 8192;

struct ParsedOptions {
  std::optional<DriverOptions> options;
  std::string error;  // names the flag; set when options is empty
};

// `args` excludes the program name.
ParsedOptions ParseDriverOptions(std::span<const char* const> args);

const char* DriverUsage();

// A number for a message, in its shortest exact form, whatever the locale ("0.7", "86400").
std::string FormatNumber(double value);

// The end of a message about a number text that lies nearer 0 than a float
// of `bits` (32 or 64) can hold, which the readers call out of range though
// it is inside every range a flag or a replay names: "is too near 0 for a
// 32-bit float (the nearest it has is 0, and the smallest above 0 is 1e-45);
// write 0".
std::string TooNearZero(int bits);

}  // namespace zorvane
