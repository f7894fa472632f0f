// Replays: the pointer events of a play session, as the driver reads them from a text file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace zorvane {

enum class PointerAction { Down, Move, Up };

// What a replay line does: move the pointer, or change the screen's size
// (the window resized, the phone turned).
enum class ReplayEventKind { Pointer, Resize };

struct ReplayEvent {
  double time = 0;  // seconds of game time from the start of the run
  ReplayEventKind kind = ReplayEventKind::Pointer;
  PointerAction action = PointerAction::Down;
  // Screen pixels from the bottom-left corner, y up, as the event system
  // takes them, on the screen in force at the event's time.
  glm::vec2 position{0};
  glm::ivec2 screen{0};  // Resize: the new screen size in pixels
  int line = 0;          // where the event stands in its file
};

struct ParsedReplay {
  std::optional<std::vector<ReplayEvent>> events;  // sorted by time, file order within a time
  std::string error;                               // "replay NAME line N: ..." when events is empty
};

// One event a line, "T down|move|up X Y", X and Y from the top-left corner
// with y down, or "T resize W H", the screen's new size in pixels (later
// positions are on that screen); '#' starts a comment. `name` is what
// messages call the file; `screenHeight` is the screen's height at the start.
ParsedReplay ParseReplay(std::string_view text, std::string_view name, int screenHeight);
ParsedReplay LoadReplay(const std::filesystem::path& file, int screenHeight);

}  // namespace zorvane
