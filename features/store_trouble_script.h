// The one line that says, while it is so, what of the player's progress the
// store cannot keep right now. It shows when the store says so, once, and
// stays until the trouble clears.
#pragma once

#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class PreferenceStore;
class UiText;

class StoreTroubleScript final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  PreferenceStore* Store = nullptr;
  UiText* Text = nullptr;
  // Shown while there is trouble: the text and what lies behind it.
  SceneObject* Line = nullptr;

  void Created() override;
  void OnDestroy() override;

 private:
  void Follow();

  Subscription changed_;
};

}  // namespace zorvane
