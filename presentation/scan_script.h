// The scan: a three-second sweep of two flickering lines, one across the
// board and one across an image of the reference button, with its sound.
// The tutorial runs it as its opening.
#pragma once

#include "platform/core/curve.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace zorvane {

class ScanLineScript;
class SoundPlayer;

class ScanScript final : public Component {
 public:
  // The sweep's length; the last update is the first one past it.
  static constexpr double SCAN_SECONDS = 3.0;

  // ---- set in the scene -------------------------------------------------
  ScanLineScript* MainScanLine = nullptr;  // across the board
  ScanLineScript* RefScanLine = nullptr;   // across the reference button's image
  // The reference button's image, shown from the scan's start until HideFakeReference.
  SceneObject* FakeReference = nullptr;
  // Seconds since the scan began to each line's progress (0: at its start, 1: at its end).
  AnimationCurve LineCurve;
  AnimationCurve RefCurve;
  SoundPlayer* AudioScript = nullptr;

  // The scan sequence; the tutorial starts it and waits for its end.
  Sequence Animation();
  void UpdateAnimation(float elapsedTime);
  void HideFakeReference();
};

}  // namespace zorvane
