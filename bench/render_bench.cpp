// Cost of one rendered frame of the hard board, drawn offscreen by Mesa's
// software rasteriser, with the bloom post-process on and off. The times are
// the whole process's CPU time, since the rasteriser draws on its own threads;
// allocs_per_frame is how many heap allocations the game's side of a frame makes.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/heap_count.h"
#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/camera.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/renderer.h"
#include "platform/sdl/gl_context.h"
#include "scenes/board_scene.h"

namespace zorvane {
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

GlContext* Context() {
  static std::unique_ptr<GlContext> gl = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return CreateGlContext(WIDTH, HEIGHT, false, nullptr);
  }();
  return gl.get();
}

void BM_RenderHardBoard(benchmark::State& state) {
  GlContext* gl = Context();
  if (!gl) {
    state.SkipWithError("no OpenGL ES 3 context");
    return;
  }
  GameSettings::ResetForTests();
  HeadlessOptions options;
  options.screenWidth = WIDTH;
  options.screenHeight = HEIGHT;
  HeadlessPlatform platform(options);
  Runtime& rt = platform.GetRuntime();
  rt.Scenes().Register("HardScene", [](Scene& s) { BuildBoardScene(s, HardBoardSettings()); });
  rt.Scenes().LoadScene(0);
  rt.RunFor(2);  // the pieces take their colours
  Scene& scene = *rt.Scenes().ActiveScene();
  const Camera* camera = scene.Find("Main Camera")->GetComponent<Camera>();

  RenderSettings settings;
  settings.assetsFolder = ZORVANE_ASSETS_DIR;
  settings.postProcessing = state.range(0) != 0;
  auto renderer = MakeGlesRenderer(settings);
  if (!renderer) {
    state.SkipWithError("the renderer did not start");
    return;
  }
  // The first frame sizes the targets and compiles the driver's variants.
  renderer->Render(scene, camera, WIDTH, HEIGHT, WIDTH, HEIGHT);
  gl->Finish();
  long allocations = 0;
  for (auto _ : state) {
    const long before = ThreadHeapAllocations();
    renderer->Render(scene, camera, WIDTH, HEIGHT, WIDTH, HEIGHT);
    allocations += ThreadHeapAllocations() - before;
    gl->Finish();
  }
  // What the game's renderer takes from the heap per drawn frame, warm (the
  // driver's own threads and mallocs left out).
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.SetLabel(settings.postProcessing ? "bloom on" : "bloom off");
}
BENCHMARK(BM_RenderHardBoard)->ArgName("bloom")->Arg(1)->Arg(0)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvane
