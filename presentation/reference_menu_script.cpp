// The reference menu's fan and its block flags.
#include "presentation/reference_menu_script.h"

#include "presentation/sound_player.h"

namespace zorvane {

// The handler captures this, so the component must outlive any click the button can still raise.
void ReferenceMenuScript::Created() {
  if (ReferenceButton) ReferenceButton->onClick.Subscribe([this] { ReferenceClicked(); });
}

void ReferenceMenuScript::ExplicitLateUpdate() {
  for (UiButtonScript* button : UiButtons)
    if (button) button->ExplicitLateUpdate();
}

void ReferenceMenuScript::ReferenceClicked() {
  const bool wasExpanded = expanded;
  // Flipped before the fan moves and the event is raised, so a subscriber reading Expanded() gets
  // the new state.
  expanded = !expanded;
  wasExpanded ? Hide() : Show();
  OnReferenceClicked.Raise();
}

// Leaves expanded alone: ReferenceClicked sets it first, and Block relies on it.
void ReferenceMenuScript::Show() {
  const std::pair<UiButtonScript*, bool> named[] = {{UndoButton, undoBlocked},
                                                    {RedoButton, redoBlocked},
                                                    {ShuffleButton, shuffleBlocked},
                                                    {SettingsButton, settingsBlocked}};
  // A blocked button is skipped, not hidden; it is already folded by Hide or by Block.
  for (const auto& [button, blocked] : named)
    if (button && !blocked) button->Show();
  if (AudioScript) AudioScript->PlaySfx(SfxType::ReferenceOpen);
}

void ReferenceMenuScript::Hide() {
  for (UiButtonScript* button : UiButtons)
    if (button) button->Hide();
  if (AudioScript) AudioScript->PlaySfx(SfxType::ReferenceClose);
}

void ReferenceMenuScript::Close() {
  // Set rather than toggled, so the next press opens the fan; OnReferenceClicked is not raised.
  expanded = false;
  Hide();
}

// The flag is the member Show reads: BlockUndo(false) while folded reveals nothing until the next
// Show.
void ReferenceMenuScript::Block(bool& flag, UiButtonScript* button, bool blocked) {
  flag = blocked;
  // While folded only the flag changes; the next Show honours it.
  if (expanded) UpdateButton(button, blocked);
}

void ReferenceMenuScript::BlockUndo(bool blocked) { Block(undoBlocked, UndoButton, blocked); }
void ReferenceMenuScript::BlockRedo(bool blocked) { Block(redoBlocked, RedoButton, blocked); }
void ReferenceMenuScript::BlockShuffle(bool blocked) { Block(shuffleBlocked, ShuffleButton, blocked); }
void ReferenceMenuScript::BlockSettings(bool blocked) { Block(settingsBlocked, SettingsButton, blocked); }

// Neither checks expanded nor stores a flag; Block does both.
void ReferenceMenuScript::UpdateButton(UiButtonScript* buttonScript, bool blocked) {
  if (!buttonScript) return;
  blocked ? buttonScript->Hide() : buttonScript->Show();
}

}  // namespace zorvane
