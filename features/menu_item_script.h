// One toggle row of the settings menu: a press on the row reports itself,
// and the row shows whether its setting is on.
#pragma once

#include "platform/core/color.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

class MenuItemScript final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  UiEventTrigger* Trigger = nullptr;  // hears the row's pointer-down
  UiText* Text = nullptr;             // the label
  SceneObject* Icon = nullptr;        // the mark shown while the setting is on
  Color DisabledTextColor{0.5f, 0.5f, 0.5f, 1};

  // A row acts on the pointer-down, so a switch answers as the finger lands.
  Event<> OnPressed;

  void Created() override;
  void UpdateValue(bool isOn);
};

}  // namespace zorvane
