// Cost of the solve timer's per-frame work while its clock runs: easing the
// two texts and showing the running time, which changes every hundredth of
// a second, so here at every call.
#include <benchmark/benchmark.h>

#include "features/timer_script.h"
#include "platform/core/datetime.h"
#include "platform/core/game_time.h"
#include "platform/core/prefs.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "scenes/timer_display.h"

namespace zorvane {
namespace {

void BM_RunningTimerTick(benchmark::State& state) {
  FixedStepClock clock(60);
  auto prefs = MakeMemoryPreferenceStore();
  ManualUtcClock utc(DateTime::FromParts(2026, 1, 1, 0, 0, 0));
  Display display(1080, 1920);
  Runtime rt(clock, *prefs, utc, display, 1);
  TimerScript* timer = nullptr;
  rt.Scenes().Register("Timer", [&](Scene& s) {
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>();
    canvas.AddComponent<UiRect>();
    timer = &BuildTimerDisplay(s, canvas);
  });
  rt.Scenes().LoadScene("Timer");
  rt.RunFrame();
  rt.RunFrame();
  timer->ToggleTimer(true);
  timer->InitPostTutorial("Bench");
  timer->StepMade();
  for (auto _ : state) {
    utc.Advance(TimeSpan{TICKS_PER_SECOND / 100});
    timer->ExplicitLateUpdate();
  }
  benchmark::DoNotOptimize(timer->ElapsedTimeText->text.data());
}
BENCHMARK(BM_RunningTimerTick);

}  // namespace
}  // namespace zorvane
