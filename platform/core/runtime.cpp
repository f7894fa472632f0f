// The frame loop.
#include "platform/core/runtime.h"

#include "platform/core/prefs.h"

namespace zorvane {

Runtime::Runtime(FrameClock& clock, PreferenceStore& prefs, UtcClock& utc, Display& display, uint64_t seed)
    : clock_(clock), prefs_(prefs), utc_(utc), display_(display), random_(seed) {}

Runtime::~Runtime() {
  scenes_.UnloadAll();
  claim_.Unshare();
}

void Runtime::SetDecimalSeparator(std::string_view separator) {
  decimalSeparator_ = UsableDecimalSeparator(separator);
}

void Runtime::RunFrame() {
  const Nanos now = clock_.NextFrameTime(framesRun_);
  time_.delta = framesRun_ == 0 ? clock_.FirstDelta() : now - time_.now;
  time_.now = now;
  ++framesRun_;
  time_.frame = framesRun_;

  OnFrameBegin.Raise();
  if (Scene* scene = scenes_.ActiveScene()) {
    scene->StartPending();
    scene->UpdatePass();
  }
  delayed_.RunDue();
  sequences_.ResumeAfterUpdate();
  // A delayed call or a sequence may have loaded a scene; the late pass
  // still runs over the scene that ran this frame's update.
  if (Scene* scene = scenes_.ActiveScene()) scene->LatePass();
  OnRender.Raise();
  sequences_.ResumeAtEndOfFrame();
  scenes_.EndOfFrame();
  prefs_.CatchUp();
}

void Runtime::RunFor(double seconds) {
  const Nanos end = time_.now + SecondsToNanos(seconds);
  do RunFrame();
  while (time_.now < end);
}

}  // namespace zorvane
