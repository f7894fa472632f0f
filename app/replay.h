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

struct ReplayEvent {
  double time = 0;  // seconds of game time from the start of the run
  PointerAction action = PointerAction::Down;
  // Screen pixels from the bottom-left corner, y up, as the event system takes them.
  glm::vec2 position{0};
  int line = 0;  // where the event stands in its file
};

struct ParsedReplay {
  std::optional<std::vector<ReplayEvent>> events;  // sorted by time, file order within a time
  std::string error;                               // "replay NAME line N: ..." when events is empty
};

// One event a line, "T down|move|up X Y", X and Y from the top-left corner
// with y down; '#' starts a comment. `name` is what messages call the file.
ParsedReplay ParseReplay(std::string_view text, std::string_view name, int screenHeight);
ParsedReplay LoadReplay(const std::filesystem::path& file, int screenHeight);

}  // namespace zorvane
