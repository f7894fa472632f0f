// The reference menu: one button that fans the command buttons out above it
// and folds them back. Single buttons can be blocked: a blocked button stays
// folded when the fan opens (the tutorial blocks all but the shuffle).
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"
#include "presentation/ui_button_script.h"

namespace zorvane {

class SoundPlayer;

class ReferenceMenuScript final : public Component {
 public:
  // Raised after every press of the reference button.
  Event<> OnReferenceClicked;

  // ---- set in the scene -------------------------------------------------
  UiButton* ReferenceButton = nullptr;
  UiButtonScript* UndoButton = nullptr;
  UiButtonScript* RedoButton = nullptr;
  UiButtonScript* ShuffleButton = nullptr;
  UiButtonScript* SettingsButton = nullptr;
  // Every fan button: all are ticked and all fold on Hide. The four above are among them.
  std::vector<UiButtonScript*> UiButtons;
  SoundPlayer* AudioScript = nullptr;

  void Created() override;
  // From the chrome's tick.
  void ExplicitLateUpdate();
  void ReferenceClicked();
  void Show();
  void Hide();
  // Folds the fan whatever its state; the close sound plays even when it was folded.
  void Close();
  void BlockUndo(bool blocked);
  void BlockRedo(bool blocked);
  void BlockShuffle(bool blocked);
  void BlockSettings(bool blocked);
  void UpdateButton(UiButtonScript* buttonScript, bool blocked);

  // ---- read-outs ------------------------------------------------------------
  bool Expanded() const { return expanded; }

 private:
  void Block(bool& flag, UiButtonScript* button, bool blocked);

  bool expanded = false;
  bool undoBlocked = false;
  bool redoBlocked = false;
  bool shuffleBlocked = false;
  bool settingsBlocked = false;
};

}  // namespace zorvane
