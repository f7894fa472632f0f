// Fuzzes the replay file reader: any text is either refused with a readable
// message or gives events the driver can play as they stand.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/driver_options.h"
#include "app/replay.h"
#include "app/replay_recorder.h"
#include "fuzz/fuzz_check.h"

using namespace zorvane;

namespace {

constexpr int SCREEN_HEIGHT = 1920;

int LineCount(std::string_view text) {
  int lines = 0;
  for (size_t start = 0; start < text.size(); ++lines) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return lines + 1;
    start = end + 1;
  }
  return lines;
}

// The recorder keeps microseconds and hundredths of a pixel.
bool Near(double a, double b, double step) { return std::fabs(a - b) <= step / 2 + 1e-6 * std::fabs(a); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = fuzz::AsText(data, size);
  const ParsedReplay replay = ParseReplay(text, "fuzz.txt", SCREEN_HEIGHT);
  if (!replay.events) {
    // The message reaches a terminal: nothing from the file may arrive raw.
    FUZZ_CHECK(!replay.error.empty());
    FUZZ_CHECK(fuzz::SafeForTerminal(replay.error));
    return 0;
  }
  FUZZ_CHECK(replay.error.empty());
  const int lines = LineCount(text);
  const ReplayEvent* previous = nullptr;
  bool fileOrder = true;
  for (const ReplayEvent& e : *replay.events) {
    FUZZ_CHECK(std::isfinite(e.time) && e.time >= 0 && e.time <= MAX_RUN_SECONDS);
    FUZZ_CHECK(e.line >= 1 && e.line <= lines);
    if (e.kind == ReplayEventKind::Resize)
      FUZZ_CHECK(e.screen.x >= 1 && e.screen.x <= MAX_SCREEN_SIDE && e.screen.y >= 1 && e.screen.y <= MAX_SCREEN_SIDE);
    else
      FUZZ_CHECK(std::fabs(e.position.x) <= MAX_REPLAY_COORDINATE &&
                 std::fabs(e.position.y) <= MAX_REPLAY_COORDINATE + MAX_SCREEN_SIDE);
    // The driver delivers events in this order: by time, in file order within a time.
    if (previous) {
      FUZZ_CHECK(previous->time < e.time || (previous->time == e.time && previous->line < e.line));
      fileOrder = fileOrder && previous->line < e.line;
    }
    previous = &e;
  }
  // Each position flips on the screen in force at its line, so only a file
  // already in time order reads the same when written out again in time order.
  if (!fileOrder) return 0;

  // The same events recorded from the window play back as they were.
  std::string recorded;
  int height = SCREEN_HEIGHT;
  for (const ReplayEvent& e : *replay.events) {
    if (e.kind == ReplayEventKind::Resize) {
      // The recorder writes the time as it does for a pointer line.
      const std::string line = FormatReplayLine(e.time, PointerAction::Down, {0, 0});
      recorded += line.substr(0, line.find(' ')) + " resize " + std::to_string(e.screen.x) + " " +
                  std::to_string(e.screen.y) + "\n";
      height = e.screen.y;
      continue;
    }
    recorded += FormatReplayLine(e.time, e.action, {e.position.x, static_cast<float>(height) - e.position.y}) + "\n";
  }
  const ParsedReplay again = ParseReplay(recorded, "recorded.txt", SCREEN_HEIGHT);
  FUZZ_CHECK(again.events && again.events->size() == replay.events->size());
  for (size_t i = 0; i < again.events->size(); ++i) {
    const ReplayEvent& a = (*replay.events)[i];
    const ReplayEvent& b = (*again.events)[i];
    FUZZ_CHECK(a.kind == b.kind && Near(a.time, b.time, 1e-6));
    if (a.kind == ReplayEventKind::Resize) {
      FUZZ_CHECK(a.screen == b.screen);
    } else {
      FUZZ_CHECK(a.action == b.action);
      FUZZ_CHECK(Near(a.position.x, b.position.x, 0.01) && Near(a.position.y, b.position.y, 0.01));
    }
  }
  return 0;
}
