// The keyboard's play: the highlight, its moves, and the keys' gates.
#include "input/key_play_script.h"

#include "board/board_script.h"
#include "board/chain_script.h"
#include "board/start_overlay.h"
#include "board/tutorial_manager.h"
#include "input/ui_board_script.h"
#include "platform/core/renderers.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"

namespace zorvane {
namespace {

bool TakesInput(const SceneObject& element) {
  const UiGroupState group = EffectiveGroup(element);
  return element.ActiveInHierarchy() && group.interactable && group.blocksRaycasts;
}

bool Pressable(const UiButton* button) {
  return button && button->Enabled() && button->interactable && TakesInput(button->Owner());
}

// Whether a tap at the element's centre would land on it or on a part of it.
bool Reachable(const SceneObject& element) {
  const auto* rect = element.GetComponent<UiRect>();
  if (!rect) return false;
  glm::vec3 corners[4];
  rect->WorldCorners(corners);
  const glm::vec2 centre = 0.5f * glm::vec2(corners[0] + corners[2]);
  for (const SceneObject* hit = UiEventSystem::HitTest(element.GetScene(), centre); hit; hit = hit->Parent())
    if (hit == &element) return true;
  return false;
}

}  // namespace

void KeyPlayScript::Start() {
  keySubscription = GetRuntime().Keys().OnKey.Subscribe([this](const KeyInput& key) { KeyChanged(key); });
  if (StartCover) StartCover->OnStart.Subscribe([this] { PlayStarted(); });
  if (Board) {
    Board->OnTouchChanged.Subscribe([this](bool on) {
      // The drag shows its own row's hint, and a player who plays by touch
      // has no use for the ring: it steps aside until the next key.
      if (on) ringAside = true;
      UpdateRing();
    });
    for (size_t i = 0; i < Board->Chains.size(); ++i)
      Board->Chains[i]->OnStepMade.Subscribe([this, i] { ChainStepped(i); });
  }
  if (Help) Help->SetActive(false);
  UpdateRing();
}

// The tutorial turns its lesson's row itself and waits for the player to turn
// it back: the ring goes there too, so the step keys answer the lesson.
void KeyPlayScript::ChainStepped(size_t index) {
  if (!shown || !Board || Board->GetState() != BoardScript::State::Tutorial || highlighted == index) return;
  const TutorialManager* tutorial = Board->GetTutorialManager();
  if (!tutorial || tutorial->LessonChain() != Board->Chains[index]) return;
  highlighted = index;
  PlaceRing();
}

void KeyPlayScript::OnDestroy() { GetRuntime().Keys().OnKey.Unsubscribe(keySubscription); }

KeyModifiers KeyPlayScript::Modifiers() const {
  const Keyboard& keys = GetRuntime().Keys();
  return {keys.IsDown("Left Ctrl") || keys.IsDown("Right Ctrl") || keys.IsDown("Left GUI") ||
              keys.IsDown("Right GUI"),
          keys.IsDown("Left Shift") || keys.IsDown("Right Shift")};
}

void KeyPlayScript::KeyChanged(const KeyInput& key) {
  const KeyCommand command = CommandOfKey(key.name, Modifiers());
  if (key.down && command != KeyCommand::None && ringAside && !(Board && Board->Touching())) {
    ringAside = false;
    UpdateRing();
  }
  if (!key.down) {
    // A held S lets go of the shuffle it started, whatever happened since.
    if (command == KeyCommand::Shuffle && shuffleHeld) {
      shuffleHeld = false;
      if (Board) Board->StopShuffle();
    }
    return;
  }
  switch (command) {
    case KeyCommand::HighlightLeft: MoveHighlight({-1, 0}); break;
    case KeyCommand::HighlightRight: MoveHighlight({1, 0}); break;
    case KeyCommand::HighlightUp: MoveHighlight({0, 1}); break;
    case KeyCommand::HighlightDown: MoveHighlight({0, -1}); break;
    case KeyCommand::NextFamily: CycleFamily(1); break;
    case KeyCommand::PreviousFamily: CycleFamily(-1); break;
    case KeyCommand::StepClockwise: Step(1); break;
    case KeyCommand::StepCounterClockwise: Step(-1); break;
    case KeyCommand::Undo:
      if (Board && PlayOpen()) Board->Undo();
      break;
    case KeyCommand::Redo:
      if (Board && PlayOpen()) Board->Redo();
      break;
    case KeyCommand::Shuffle:
      if (Board && !shuffleHeld && ShufflePressable()) {
        shuffleHeld = true;
        Board->StartShuffle();
      }
      break;
    case KeyCommand::Start:
      if (StartPressable()) {
        startPressedByKey = true;
        StartButton->onClick.Raise();
        startPressedByKey = false;
      }
      break;
    case KeyCommand::Help: ToggleHelp(); break;
    case KeyCommand::None: break;
  }
}

// ---- the highlight ---------------------------------------------------------------

std::vector<ChainPlace> KeyPlayScript::Places() const {
  std::vector<ChainPlace> places;
  if (!Board) return places;
  for (const ChainScript* chain : Board->Chains) {
    ChainPlace place{chain->ChainType, {0, 0}, chain->Slots.size()};
    size_t counted = 0;
    for (const SlotScript* slot : chain->Slots) {
      const std::optional<glm::vec2> at = Surface ? Surface->DrawnCanvasPosition(*slot) : std::nullopt;
      if (!at) continue;
      place.centre += *at;
      ++counted;
    }
    if (counted) place.centre /= static_cast<float>(counted);
    places.push_back(place);
  }
  return places;
}

bool KeyPlayScript::RingShown() const {
  const ChainScript* chain = Highlighted();
  return shown && !ringAside && chain && chain->ChainRenderer;
}

ChainScript* KeyPlayScript::Highlighted() const {
  if (!Board || !highlighted || *highlighted >= Board->Chains.size()) return nullptr;
  return Board->Chains[*highlighted];
}

void KeyPlayScript::PlayStarted() {
  if (!highlighted) highlighted = LongestChain(Places(), ChainType::LeftRight);
  shown = true;
  // Play started by a tap is played by touch: the ring waits for a key.
  ringAside = !startPressedByKey;
  PlaceRing();
}

void KeyPlayScript::MoveHighlight(const glm::vec2& direction) {
  if (!shown || !highlighted) return;
  if (const auto next = NearestInDirection(Places(), *highlighted, direction)) {
    highlighted = next;
    PlaceRing();
  }
}

void KeyPlayScript::CycleFamily(int step) {
  if (!shown || !highlighted) return;
  const std::vector<ChainPlace> places = Places();
  ChainType family = places[*highlighted].type;
  // A board may lack a family; the next one that has a chain is taken.
  for (int tries = 0; tries < 3; ++tries) {
    family = NextFamily(family, step);
    if (const auto next = NearestOfFamily(places, *highlighted, family)) {
      highlighted = next;
      PlaceRing();
      return;
    }
  }
}

bool KeyPlayScript::Step(int direction) {
  ChainScript* chain = Highlighted();
  if (!shown || !chain || !Board || !PlayOpen()) return false;
  return Board->KeyStep(*chain, direction);
}

void KeyPlayScript::PlaceRing() {
  const ChainScript* chain = Highlighted();
  if (Ring && chain && chain->ChainRenderer) {
    // Under the row's own hint object, so the ring shakes and grows with the board.
    SceneObject& ring = Ring->Owner();
    ring.SetParent(&chain->ChainRenderer->Owner(), false);
    ring.SetLocalPosition({0, 0, 0});
    ring.SetLocalRotation({1, 0, 0, 0});
    ring.SetLocalScale({1, 1, 1});
    const glm::vec2 hint = chain->ChainRenderer->size;
    Ring->size = {hint.x * RING_LENGTH_FACTOR, hint.y * RING_WIDTH_FACTOR};
  }
  UpdateRing();
}

void KeyPlayScript::UpdateRing() {
  if (Ring) Ring->Owner().SetActive(RingShown());
}

void KeyPlayScript::ToggleHelp() {
  if (Help) Help->SetActive(!Help->ActiveSelf());
}

// ---- gates -----------------------------------------------------------------------

bool KeyPlayScript::PlayOpen() const {
  // One finger plays at a time, and so does the keyboard beside it: nothing
  // else while a finger is on the board or S holds the shuffle.
  if (!Board || Board->Touching() || shuffleHeld) return false;
  if (!Chrome || !TakesInput(*Chrome) || !Surface) return false;
  return Reachable(Surface->Owner());
}

bool KeyPlayScript::StartPressable() const {
  return Pressable(StartButton) && Reachable(StartButton->Owner());
}

bool KeyPlayScript::ShufflePressable() const {
  if (!Board || !PlayOpen()) return false;
  // The tutorial's last lesson opens the menu on the shuffle button; before
  // that a shuffle would cut the lessons short.
  if (Board->GetState() == BoardScript::State::Tutorial) return Pressable(ShuffleButton);
  return true;
}

}  // namespace zorvane
