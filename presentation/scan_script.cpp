// The scan sequence.
#include "presentation/scan_script.h"

#include "platform/core/runtime.h"
#include "presentation/scan_line_script.h"
#include "presentation/sound_player.h"

namespace zorvane {

Sequence ScanScript::Animation() {
  if (FakeReference) FakeReference->SetActive(true);
  if (AudioScript) AudioScript->PlaySfx(SfxType::Scan);
  Runtime& rt = GetRuntime();
  const double t0 = rt.Now();
  double e = 0;
  // Once a frame, at its end; the last update is the first one past the sweep's length.
  do {
    e = rt.Now() - t0;
    UpdateAnimation(static_cast<float>(e));
    co_await WaitEndOfFrame{};
  } while (e <= SCAN_SECONDS);
}

void ScanScript::UpdateAnimation(float elapsedTime) {
  if (MainScanLine) MainScanLine->UpdateAnimation(LineCurve(elapsedTime));
  if (RefScanLine) RefScanLine->UpdateAnimation(RefCurve(elapsedTime));
}

void ScanScript::HideFakeReference() {
  if (FakeReference) FakeReference->SetActive(false);
}

}  // namespace zorvane
