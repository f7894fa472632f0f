// A button for a command that cannot be taken back: the first press only
// arms it, and its text asks for a second press; a second press while it is
// armed confirms. It disarms by itself after ARM_SECONDS of game time, and
// whoever wires it disarms it when the player presses anything else.
#pragma once

#include <string>

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

class ArmedButtonScript final : public Component {
 public:
  static constexpr double ARM_SECONDS = 3.0;
  static constexpr const char* DISARM = "Disarm";

  // ---- set in the scene -------------------------------------------------
  UiButton* Button = nullptr;
  UiText* Text = nullptr;
  std::string IdleText;
  std::string ArmedText;

  // The second press, within ARM_SECONDS of the first.
  Event<> OnConfirmed;

  void Created() override;
  // A click: arms, or confirms when armed.
  void Press();
  void Disarm();
  bool Armed() const { return armed; }

 private:
  bool armed = false;
};

}  // namespace zorvane
