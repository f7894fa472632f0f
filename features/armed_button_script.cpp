// Arming, confirming and disarming.
#include "features/armed_button_script.h"

namespace zorvane {

void ArmedButtonScript::Created() {
  if (Text) Text->text = IdleText;
  if (Button) Button->onClick.Subscribe([this] { Press(); });
}

void ArmedButtonScript::Press() {
  if (armed) {
    // Disarmed before the command runs: it may well load another scene.
    Disarm();
    OnConfirmed.Raise();
    return;
  }
  armed = true;
  if (Text) Text->text = ArmedText;
  Owner().CancelInvoke(DISARM);
  Owner().Invoke(DISARM, ARM_SECONDS, [this] { Disarm(); });
}

void ArmedButtonScript::Disarm() {
  Owner().CancelInvoke(DISARM);
  if (!armed) return;
  armed = false;
  if (Text) Text->text = IdleText;
}

}  // namespace zorvane
