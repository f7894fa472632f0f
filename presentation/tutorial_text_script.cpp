// Which line each stage of the tutorial shows.
#include "presentation/tutorial_text_script.h"

#include <string>

#include "board/board_script.h"
#include "board/tutorial_manager.h"
#include "platform/core/ui.h"

namespace zorvane {
namespace {

std::string_view LineFor(const TutorialManager* tutorial, BoardScript::State state) {
  if (!tutorial || state != BoardScript::State::Tutorial) return {};
  // Only once the stage waits for the player; while the game turns a chain or
  // dims the board, the player watches.
  if (!tutorial->AwaitingPlayer()) return {};
  switch (tutorial->GetStage()) {
    case TutorialManager::Stage::Step1:
    case TutorialManager::Stage::Step2:
    case TutorialManager::Stage::Step3:
      return TutorialTextScript::DRAG_TEXT;
    case TutorialManager::Stage::Reference:
      return TutorialTextScript::MENU_TEXT;
    case TutorialManager::Stage::MenuOpen:
    case TutorialManager::Stage::Shuffling:
      return TutorialTextScript::SHUFFLE_TEXT;
    default:
      return {};
  }
}

}  // namespace

void TutorialTextScript::LateUpdate() {
  if (!Board || !Text) return;
  const std::string_view line = LineFor(Board->GetTutorialManager(), Board->GetState());
  SceneObject& object = Text->Owner();
  if (line.empty()) {
    if (object.ActiveSelf()) object.SetActive(false);
    return;
  }
  if (Text->text != line) Text->text = std::string(line);
  if (!object.ActiveSelf()) object.SetActive(true);
}

}  // namespace zorvane
