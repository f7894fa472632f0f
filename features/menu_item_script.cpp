// The settings menu's toggle row.
#include "features/menu_item_script.h"

namespace zorvane {

// Forwards the row's pointer-down as OnPressed and paints the on or off state; flipping the
// setting is left to subscribers.
void MenuItemScript::Created() {
  if (Trigger) Trigger->Add(UiEventType::PointerDown, [this](const PointerData&) { OnPressed.Raise(); });
}

void MenuItemScript::UpdateValue(bool isOn) {
  if (Text) Text->color = isOn ? Color(1, 1, 1, 1) : DisabledTextColor;
  if (Icon) Icon->SetActive(isOn);
}

}  // namespace zorvane
