// Replays: the pointer events of a play session, as the driver reads them from a text file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace zorvane {

enum class PointerAction { Down, Move, Up };

// What a replay line does: move the pointer, change the screen's size (the
// window resized, the phone turned), or press or release a key.
enum class ReplayEventKind { Pointer, Resize, Key };

struct ReplayEvent {
  double time = 0;  // seconds of game time from the start of the run
  ReplayEventKind kind = ReplayEventKind::Pointer;
  PointerAction action = PointerAction::Down;
  // Screen pixels from the bottom-left corner, y up, as the event system
  // takes them, on the screen in force at the event's time.
  glm::vec2 position{0};
  glm::ivec2 screen{0};  // Resize: the new screen size in pixels
  std::string key;       // Key: its name as the desktop names it ("Escape", "Left Shift")
  bool keyDown = true;   // Key: pressed, or released
  int line = 0;          // where the event stands in its file
};

struct ParsedReplay {
  std::optional<std::vector<ReplayEvent>> events;  // in file order, which is time order
  std::string error;                               // "replay 'NAME' line N: ..." when events is empty
};

// The largest replay file read: hours of recorded play fit many times over,
// and an endless input (a device, a pipe) stops here with an error.
inline constexpr size_t MAX_REPLAY_BYTES = size_t{64} << 20;
// Pointer coordinates reach this far from the screen's corner either way:
// far past the largest screen, and small enough that the arithmetic of
// canvases and rays on them stays finite.
inline constexpr float MAX_REPLAY_COORDINATE = 1e6f;

// One event a line, "T down|move|up X Y", X and Y from the top-left corner
// with y down, or "T resize W H", the screen's new size in pixels (later
// positions are on that screen), or "T key NAME down|up", a key pressed or
// released, NAME as the desktop names keys; '#' starts a comment (so the
// key named "#" cannot be replayed). Times never go back:
// an event before the one above it is refused, events at one time play in
// file order. `name` is what messages call the file; `screenHeight` is the
// screen's height at the start.
ParsedReplay ParseReplay(std::string_view text, std::string_view name, int screenHeight);
ParsedReplay LoadReplay(const std::filesystem::path& file, int screenHeight);

}  // namespace zorvane
