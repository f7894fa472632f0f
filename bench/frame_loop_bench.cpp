// Cost of the frame loop itself: a frame over a scene of many objects, and
// resuming many waiting sequences.
#include <benchmark/benchmark.h>

#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// Times whole RunFrame calls on a headless platform, first with many components that each turn
// their object, then with many sequences that each wait a frame. Both benchmarks run one frame
// before the timed loop, which keeps the scene's loading out of the figures. Items are frames
// times objects or sequences, so the runs of 64 and 512 can be compared per item.
class Spinner final : public Component {
 public:
  void LateUpdate() override {
    Owner().SetLocalRotation(Owner().LocalRotation() * glm::quat(0.9999f, 0, 0.0141f, 0));
  }
};

// Never finishes, so the number of waiting sequences stays the same however long the benchmark
// runs.
Sequence Ticker(int* counter) {
  for (;;) {
    ++*counter;
    co_await WaitFrame{};
  }
}

void BM_FrameWithObjects(benchmark::State& state) {
  HeadlessPlatform platform;
  Runtime& rt = platform.GetRuntime();
  rt.Scenes().Register("Bench", [&](Scene& scene) {
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("o").AddComponent<Spinner>();
  });
  rt.Scenes().LoadScene(0);
  rt.RunFrame();
  for (auto _ : state) rt.RunFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(64)->Arg(512);

void BM_FrameWithSequences(benchmark::State& state) {
  HeadlessPlatform platform;
  Runtime& rt = platform.GetRuntime();
  int counter = 0;
  rt.Scenes().Register("Bench", [&](Scene& scene) {
    SceneObject& o = scene.CreateObject("o");
    for (int i = 0; i < state.range(0); ++i) o.StartSequence(Ticker(&counter));
  });
  rt.Scenes().LoadScene(0);
  rt.RunFrame();
  for (auto _ : state) rt.RunFrame();
  // Makes the count an observed result, so the increments cannot be optimised away.
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithSequences)->Arg(64)->Arg(512);

}  // namespace
}  // namespace zorvane
