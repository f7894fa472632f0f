// Cost of the board's per-frame work on the hard board, at rest and with a
// ring mid-roll, of gathering and comparing its picture, and of one drag
// sample on its longest ring.
#include <benchmark/benchmark.h>

#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/picture_tracker.h"
#include "platform/headless/headless_platform.h"
#include "scenes/board_scene.h"

namespace zorvane {
namespace {

struct HardBoard {
  HardBoard() {
    GameSettings::ResetForTests();
    platform.GetRuntime().Scenes().Register("HardScene", [this](Scene& s) {
      board = &BuildBoardScene(s, HardBoardSettings());
    });
    platform.GetRuntime().Scenes().LoadScene(0);
    platform.GetRuntime().RunFrame();
    platform.GetRuntime().RunFrame();
  }
  // The longest ring: the bottom row.
  ChainScript& LongestRing() {
    ChainScript* best = board->Chains.front();
    for (ChainScript* c : board->Chains)
      if (c->Slots.size() > best->Slots.size()) best = c;
    return *best;
  }
  HeadlessPlatform platform;
  BoardScript* board = nullptr;
};

void BM_HardBoardFrameTickAtRest(benchmark::State& state) {
  HardBoard b;
  for (auto _ : state) b.board->FrameTick();
}
BENCHMARK(BM_HardBoardFrameTickAtRest);

void BM_HardBoardFrameTickMidRoll(benchmark::State& state) {
  HardBoard b;
  ChainScript& ring = b.LongestRing();
  int frames = 0;
  for (auto _ : state) {
    // Start a fresh step every 20 ticks so the ring is always rolling.
    if (frames++ % 20 == 0) {
      state.PauseTiming();
      ring.FullMoveClockwise(ChainScript::MOVE_SPEED, false);
      state.ResumeTiming();
    }
    b.board->FrameTick();
  }
}
BENCHMARK(BM_HardBoardFrameTickMidRoll);

// What every frame costs the back end before it may skip the GPU: gathering
// the hard board's picture and comparing it with the last one drawn.
void BM_HardBoardPictureAtRest(benchmark::State& state) {
  HardBoard b;
  b.platform.GetRuntime().RunFor(3.0);  // the opening eases settle
  PictureTracker pictures;
  Scene* scene = b.platform.GetRuntime().Scenes().ActiveScene();
  if (pictures.Update(scene, b.platform.GetDisplay(), {})) pictures.Drawn();
  for (auto _ : state) benchmark::DoNotOptimize(pictures.Update(scene, b.platform.GetDisplay(), {}));
}
BENCHMARK(BM_HardBoardPictureAtRest);

void BM_DragSample(benchmark::State& state) {
  HardBoard b;
  ChainScript& ring = b.LongestRing();
  // Input positions as the touch surface would lay them: 100 canvas units apart.
  for (size_t i = 0; i < ring.Slots.size(); ++i) ring.Slots[i]->SetUiPosition({100.0f * static_cast<float>(i), 0, 0});
  // Past the pause after the last step, so every sample leans the ring.
  b.platform.GetRuntime().RunFor(1.0);
  ring.InitMove({500, 0, 0});
  float x = 500;
  for (auto _ : state) {
    // A finger wavering within a lean, never reaching a step.
    x = x > 560 ? 500 : x + 3;
    benchmark::DoNotOptimize(ring.ProcessMove({x, 4, 0}, x - 480, false));
  }
}
BENCHMARK(BM_DragSample);

}  // namespace
}  // namespace zorvane
