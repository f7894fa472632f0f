// The instruction figures of the frame's hot paths, measured under
// callgrind: scripts/instructions.sh runs this with collection off and the
// probe switches it on around each measured region only, then dumps the
// region's counts under its name. Outside valgrind the requests do nothing
// and the probe still prints the heap allocations each region made.
//
// The hard board at rest: the tutorial is done, the start button has been
// pressed and every opening ease has settled.
#include <cstdio>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZORVANE_HAVE_CALLGRIND 1
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name) ((void)(name))
#endif

#include "bench/heap_count.h"
#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/frame_shell.h"
#include "platform/core/prefs.h"
#include "platform/headless/headless_platform.h"
#include "scenes/board_scene.h"

namespace zorvane {
namespace {

// Runs `region` `times` times with collection on, then dumps its counts
// under `name`; prints the name, the repeat count and the allocations made.
template <typename F>
void Measure(const char* name, int times, F&& region) {
  const long before = ThreadHeapAllocations();
  CALLGRIND_ZERO_STATS;
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < times; ++i) region(i);
  CALLGRIND_TOGGLE_COLLECT;
  const long allocations = ThreadHeapAllocations() - before;
  CALLGRIND_DUMP_STATS_AT(name);
  std::printf("%s\t%d\t%ld\n", name, times, allocations);
}

struct HardBoard {
  HardBoard() {
    GameSettings::ResetForTests();
    platform.Prefs().SetInt(BoardScript::TUTORIAL_KEY, 1);
    Runtime& rt = platform.GetRuntime();
    rt.Scenes().Register("HardScene", [this](Scene& s) { board = &BuildBoardScene(s, HardBoardSettings()); });
    rt.Scenes().LoadScene(0);
    frameBegin = rt.OnFrameBegin.Subscribe([this] { shell.BeginFrame(); });
    rt.RunFor(0.5);
    // The start button sits in the middle of the screen.
    const Display& d = platform.GetDisplay();
    const glm::vec2 middle(static_cast<float>(d.Width()) / 2, static_cast<float>(d.Height()) / 2);
    shell.Deliver({PointerPhase::Down, middle});
    rt.RunFrame();
    shell.Deliver({PointerPhase::Up, middle});
    rt.RunFor(4.0);
  }
  ~HardBoard() { platform.GetRuntime().OnFrameBegin.Unsubscribe(frameBegin); }

  // The longest row.
  ChainScript& LongestRing() const {
    ChainScript* best = board->Chains.front();
    for (ChainScript* c : board->Chains)
      if (c->ChainType == ChainType::LeftRight && c->Slots.size() > best->Slots.size()) best = c;
    return *best;
  }

  HeadlessPlatform platform;
  FrameShell shell{platform.GetRuntime()};
  BoardScript* board = nullptr;
  Subscription frameBegin;
};

int Run() {
  {
    HardBoard b;
    if (b.board->GetState() != BoardScript::State::Regular) {
      std::fprintf(stderr, "instruction_probe: the hard board did not reach regular play\n");
      return 1;
    }
    Runtime& rt = b.platform.GetRuntime();
    Measure("board frame tick at rest", 100, [&](int) { b.board->FrameTick(); });
    Measure("headless frame at rest", 100, [&](int) { rt.RunFrame(); });

    ChainScript& ring = b.LongestRing();
    // Every step is followed by 20 ticks of its roll, settled again before the next one.
    for (int k = 0; k < 5; ++k) {
      ring.FullMoveClockwise(ChainScript::MOVE_SPEED, false);
      Measure("board frame tick mid-roll", 20, [&](int) { b.board->FrameTick(); });
      rt.RunFor(1.0);
    }
    // Back and forth, so the row ends where it began.
    Measure("one step", 20, [&](int i) {
      if (i % 2 == 0)
        ring.FullMoveClockwise(ChainScript::MOVE_SPEED, false);
      else
        ring.FullMoveCounterClockwise(ChainScript::MOVE_SPEED, false);
    });
    rt.RunFor(1.0);

    // A finger on the middle slot of the row, wavering within a lean toward
    // its clockwise neighbour and never reaching a step.
    SlotScript* from = ring.Slots[ring.Slots.size() / 2];
    const glm::vec3 start = ring.GetFinalSlotPosition(from);
    const glm::vec3 toward = ring.GetFinalSlotPosition(ring.GetClockwiseSlot(from)) - start;
    ring.InitMove(start);
    rt.RunFor(0.5);  // past the take-up cooldown
    Measure("drag sample while a row leans", 40, [&](int i) {
      const float f = 0.2f + 0.02f * static_cast<float>(i % 40);
      ring.ProcessMove(start + f * toward, f * glm::length(toward), false);
    });
    ring.ResetMove();
  }
  return 0;
}

}  // namespace
}  // namespace zorvane

int main() { return zorvane::Run(); }
