// Board start-up, the frame tick, the solved test, saving and loading, and
// the handlers through which play reaches the board.
//
// The start-up order matters: the settings menu reports the stored settings
// while it initialises, so the board subscribes to it first; the slots are
// coloured before the chains learn their rings; the tutorial state is chosen
// last. Components that arrive later (shuffle, tutorial, chrome,
// effects) join where a comment names them.
#include "board/board_script.h"

#include "board/board_arrangement.h"
#include "board/touch_surface.h"
#include "board/tutorial_manager.h"
#include "features/adaptive_resolution_manager.h"
#include "features/armed_button_script.h"
#include "features/game_settings.h"
#include "features/menu_script.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/quoted.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "presentation/sound_player.h"

namespace zorvane {
namespace {

// Enough of a damaged text to recognise it: a whole arrangement of the larger board.
constexpr size_t STORED_TEXT_SHOWN = 200;

// The shuffle button hears presses through its own trigger, which fires
// whatever the button's state; a folded or disabled button must not start a
// shuffle, so the press counts only while the button would take a click.
bool TakesPresses(const UiEventTrigger& trigger) {
  const auto* button = trigger.Owner().GetComponent<UiButton>();
  return (!button || button->interactable) && EffectiveGroup(trigger.Owner()).interactable;
}

}  // namespace

BoardScript::BoardScript() = default;
BoardScript::~BoardScript() = default;

void BoardScript::Start() {
  Runtime& rt = GetRuntime();
  PreferenceStore& prefs = rt.Prefs();

  // The platform's one-time set-up; only the first scene of the process to start has it take effect.
  GameSettings::Init(rt.GetDisplay());
  // One colour index per slot, reused by every save, under this puzzle's own key.
  saveBuffer.assign(Slots.size(), 0);
  saveKey = std::string(VERSION_KEY) + PuzzleKey;
  // The version marker is written once and never changed.
  if (!prefs.HasKey(VERSION_KEY)) prefs.SetInt(VERSION_KEY, 1);
  // The board hears the settings menu first, because the menu reports the
  // stored hint switch and frame-rate limit while it applies all six
  // switches. The start overlay's press is heard next.
  if (MenuScript) {
    MenuScript->OnChange.Subscribe([this](bool open) { MenuChanged(open); });
    MenuScript->OnHintChange.Subscribe([this](bool value) { HintChanged(value); });
    MenuScript->OnRefreshFramerate.Subscribe([this] { RefreshFrameRate(); });
    MenuScript->Init(VERSION_KEY);
  }
  if (StartScript) StartScript->OnStart.Subscribe([this] { StartClicked(); });
  // The stored arrangement, then the palette's lookup, then every slot in its stored colour.
  Load();
  if (BoardColor) BoardColor->Init();
  for (SlotScript* slot : Slots) {
    const auto id = static_cast<size_t>(slot->Id);
    const int32_t color = id < saveBuffer.size() ? saveBuffer[id] : 0;
    slot->Init(static_cast<ElementColor>(color), *BoardColor);
  }
  // The resolution manager records the screen size as it is now.
  resolutionManager = std::make_unique<AdaptiveResolutionManager>(rt);
  moveExecutor = std::make_unique<MoveExecutor>(rt);
  // The tutorial, from the executor, the lesson chains and the parts it drives; the board hears its four events.
  TutorialChrome* tutorialChrome = UiScript ? UiScript->Tutorial() : nullptr;
  if (TrailScript && LrChain && TlbrChain && TrblChain && tutorialChrome && ShuffleScript) {
    tutorialManager = std::make_unique<TutorialManager>(*moveExecutor, *TrailScript, *LrChain, *TlbrChain, *TrblChain,
                                                        *tutorialChrome, *ShuffleScript, SolveEffectScript, Chains);
    tutorialManager->OnTutorialFinished.Subscribe([this] { TutorialFinished(); });
    tutorialManager->OnDisableInput.Subscribe([this] { DisableInput(); });
    tutorialManager->OnEnableInput.Subscribe([this] { EnableInput(); });
    tutorialManager->OnToggleFade.Subscribe([this](bool shouldFade) { ToggleFade(shouldFade); });
  }
  undoManager = std::make_unique<UndoManager>(*moveExecutor, AudioScript);
  undoManager->OnAnimationFinished.Subscribe([this] { UndoAnimationFinished(); });
  // The shuffler gets the executor and its fill gauge; the board hears its
  // three events, and its shake requests go straight to the board's shake.
  if (ShuffleScript) {
    ShuffleScript->Init(*moveExecutor, HoldFillScript);
    ShuffleScript->OnShuffleStarted.Subscribe([this] { ShuffleStarted(); });
    ShuffleScript->OnShuffleFinished.Subscribe([this] { ShuffleFinished(); });
    ShuffleScript->OnShuffleCompleted.Subscribe([this] { ShuffleCompleted(); });
    if (BoardShakeScript)
      ShuffleScript->OnUpdateShake.Subscribe([shake = BoardShakeScript](float intensity, float lerpSpeed) {
        shake->SetShakeIntensity(intensity, lerpSpeed);
      });
  }
  // Opening or folding the fan is interaction too.
  if (UiScript)
    if (Event<>* clicked = UiScript->ReferenceClicked()) clicked->Subscribe([this] { RefreshFrameRate(); });
  // The touch surface, then every chain; the board hears each chain's steps and drag moves.
  if (UiBoardScript)
    UiBoardScript->Init(*this, [this](bool on) { SelectCallback(on); }, [this] { DragFinishedCallback(); });
  for (ChainScript* chain : Chains) {
    chain->Init(AudioScript);
    chain->OnMoveMade.Subscribe([this](const Move& m) { MoveMade(m); });
    chain->OnStepMade.Subscribe([this] { StepMade(); });
  }
  // The shuffle button's press and release and the chrome's command buttons.
  if (ShuffleEventTrigger) {
    ShuffleEventTrigger->Add(UiEventType::PointerDown, [this](const PointerData&) {
      if (TakesPresses(*ShuffleEventTrigger)) StartShuffle();
    });
    ShuffleEventTrigger->Add(UiEventType::PointerUp, [this](const PointerData&) { StopShuffle(); });
  }
  if (UndoButton) UndoButton->onClick.Subscribe([this] { Undo(); });
  if (RedoButton) RedoButton->onClick.Subscribe([this] { Redo(); });
  if (SettingsButton) SettingsButton->onClick.Subscribe([this] { ShowSettings(); });
  if (SolveButton) SolveButton->onClick.Subscribe([this] { Solve(); });
  if (ResetButton) ResetButton->OnConfirmed.Subscribe([this] { Reset(); });
  // With both histories empty, undo and redo start switched off.
  UpdateCommandButtons();
  // The reference menu stays hidden until play starts.
  if (ReferenceMenu) ReferenceMenu->SetActive(false);
  // Last, the state: the tutorial until its marker is stored, and then regular play.
  if (!prefs.HasKey(TUTORIAL_KEY)) {
    state = State::Tutorial;
    // The tutorial starts from the solved board; the stored arrangement is left alone.
    for (SlotScript* slot : Slots) slot->Reset();
    RefreshFrameRate();
  } else {
    state = State::Regular;
  }
}

void BoardScript::FrameTick() {
  for (SlotScript* slot : Slots) slot->ExplicitLateUpdate();
  for (ChainScript* chain : Chains) chain->ExplicitLateUpdate();
  if (UiScript) UiScript->ExplicitLateUpdate();
  if (AudioScript) AudioScript->ExplicitLateUpdate();
  if (BoardShakeScript) BoardShakeScript->ExplicitLateUpdate();
  if (BoardGrowScript) BoardGrowScript->ExplicitLateUpdate();
  if (TimerScript) TimerScript->ExplicitLateUpdate();
  if (resolutionManager) resolutionManager->FrameFinished();
}

bool BoardScript::IsSolved() const {
  for (const SlotScript* slot : Slots)
    if (!slot->IsSolved()) return false;
  return true;
}

std::string BoardScript::ArrangementText() const {
  std::vector<int32_t> buffer = saveBuffer;
  buffer.resize(Slots.size(), 0);
  for (const SlotScript* slot : Slots) {
    const auto id = static_cast<size_t>(slot->Id);
    if (id < buffer.size() && slot->Tetra) buffer[id] = static_cast<int32_t>(slot->Tetra->ElementColor);
  }
  return FormatArrangement(buffer);
}

void BoardScript::Save() {
  for (const SlotScript* slot : Slots) {
    const auto id = static_cast<size_t>(slot->Id);
    if (id < saveBuffer.size() && slot->Tetra) saveBuffer[id] = static_cast<int32_t>(slot->Tetra->ElementColor);
  }
  GetRuntime().Prefs().SetString(saveKey, FormatArrangement(saveBuffer));
}

void BoardScript::Load() {
  std::vector<int32_t> solved(saveBuffer.size(), 0);
  for (const SlotScript* slot : Slots) {
    const auto id = static_cast<size_t>(slot->Id);
    if (id < solved.size()) solved[id] = static_cast<int32_t>(slot->DefaultColor);
  }
  PreferenceStore& prefs = GetRuntime().Prefs();
  if (HoldsInt(prefs, saveKey)) {
    // Read as a text it would pass for an empty one, which it is not.
    LogWarn("board '", PuzzleKey, "': the store holds the integer ", prefs.GetInt(saveKey),
            " where the arrangement belongs, not a text of colour numbers; showing the solved board (the stored "
            "value stays until the next save)");
  } else if (prefs.HasKey(saveKey)) {
    const std::string text = prefs.GetString(saveKey);
    ArrangementRead read = ReadArrangement(text, solved);
    if (read.colors) {
      saveBuffer = std::move(*read.colors);
      return;
    }
    LogWarn("board '", PuzzleKey, "': the stored arrangement ", Quoted(text, STORED_TEXT_SHOWN), " cannot be used (",
            read.problem, "); showing the solved board (the stored text stays until the next save)");
  }
  saveBuffer = std::move(solved);
}

void BoardScript::MoveMade(const Move& move) {
  RefreshFrameRate();
  if (state == State::Regular) {
    undoManager->RegisterMove(move);
    UpdateCommandButtons();
    if (TimerScript) TimerScript->MoveMade(IsSolved());
  } else if (tutorialManager) {
    if (Sequence next = tutorialManager->MoveMade(move); next.Valid()) Owner().StartSequence(std::move(next));
  }
}

void BoardScript::StepMade() {
  RefreshFrameRate();
  if (state == State::Tutorial) {
    if (tutorialManager) tutorialManager->StepMade();
  } else if (TimerScript) {
    TimerScript->StepMade();
  }
}

void BoardScript::DragFinishedCallback() {
  Save();
  if (IsSolved()) PlaySolveEffects();
}

void BoardScript::SelectCallback(bool on) {
  RefreshFrameRate();
  touching = on;
  OnTouchChanged.Raise(on);
}

void BoardScript::Leave() {
  if (UiBoardScript) UiBoardScript->Leave();
  GetRuntime().Prefs().Save();
}

bool BoardScript::KeyStep(ChainScript& chain, int direction) {
  if (touching) return false;
  RefreshFrameRate();
  // As at a drag's release, the board saves before the chain reports the move.
  return chain.KeyStep(direction, [this] { DragFinishedCallback(); });
}

void BoardScript::StartClicked() {
  if (StartScript) StartScript->Hide();
  if (state == State::Regular) {
    RefreshFrameRate();
    if (IsSolved()) {
      PlaySolveEffects();
    } else {
      // A scrambled board pops and pulses without the solve's sound and glow.
      if (BoardGrowScript) BoardGrowScript->Grow(1.1f);
      if (SolveEffectScript) SolveEffectScript->PlayAnimation(true);
      if (AudioScript) AudioScript->PlaySfx(SfxType::StartUnsolved);
    }
    if (ReferenceMenu) ReferenceMenu->SetActive(true);
    if (TimerScript) TimerScript->InitRegular(PuzzleKey);
  } else {
    if (IsSolved()) PlaySolveEffects();
    if (tutorialManager) {
      Owner().StartSequence(tutorialManager->StartTutorial());
    } else {
      // A scene without the tutorial's parts cannot teach; rather than leave the player on a board that
      // records nothing for ever, play starts as it would after the tutorial.
      LogWarn("board '", PuzzleKey, "': the scene lacks a part of the tutorial; starting regular play");
      if (ReferenceMenu) ReferenceMenu->SetActive(true);
      TutorialFinished();
    }
  }
}

void BoardScript::StartShuffle() {
  RefreshFrameRate();
  if (ShuffleScript) ShuffleScript->StartShuffle();
}

void BoardScript::StopShuffle() {
  if (ShuffleScript) ShuffleScript->StopShuffle();
}

void BoardScript::TutorialFinished() {
  state = State::Regular;
  PreferenceStore& prefs = GetRuntime().Prefs();
  prefs.SetInt(TUTORIAL_KEY, 1);
  if (TimerScript) TimerScript->InitPostTutorial(PuzzleKey);
  // A finished tutorial is worth keeping even if the game is killed next.
  prefs.Save();
}

void BoardScript::ToggleFade(bool shouldFade) {
  if (shouldFade) {
    Fade();
  } else {
    ClearFade();
  }
}

void BoardScript::Fade() {
  for (SlotScript* slot : Slots) slot->FadeColor();
}

void BoardScript::ClearFade() {
  for (SlotScript* slot : Slots) slot->ResetColor();
}

// A shuffle owns the board from its start to its last step: no commands,
// and nothing left to undo of what came before it.
void BoardScript::ShuffleStarted() {
  DisableInput();
  if (undoManager) undoManager->Reset();
  if (state != State::Tutorial && TimerScript) TimerScript->Reset();
}

void BoardScript::ShuffleFinished() { EnableInput(); }

void BoardScript::ShuffleCompleted() {
  Save();
  // Outside the tutorial the timer then waits for the first step.
  if (state != State::Tutorial && TimerScript) TimerScript->Ready();
}

void BoardScript::DisableInput() {
  if (UiScript) UiScript->DisableUi();
}

void BoardScript::EnableInput() {
  if (UiScript) UiScript->EnableUi();
  UpdateCommandButtons();
}

// The chrome takes no touches while the history plays; with nothing to play
// there is no end to wait for, so nothing is blocked.
void BoardScript::Undo() {
  if (!undoManager || !undoManager->CanUndo()) return;
  if (UiScript) UiScript->FastDisableUi();
  Owner().StartSequence(undoManager->Undo());
}

void BoardScript::Redo() {
  if (!undoManager || !undoManager->CanRedo()) return;
  if (UiScript) UiScript->FastDisableUi();
  Owner().StartSequence(undoManager->Redo());
}

void BoardScript::Solve() {
  for (SlotScript* slot : Slots) slot->Reset();
  if (undoManager) undoManager->Reset();
  UpdateCommandButtons();
  PlaySolveEffects();
  RefreshFrameRate();
}

void BoardScript::Reset() {
  // Every board's arrangement, the settings, the records and both markers go;
  // the scene then starts again as on the first run, tutorial included.
  Runtime& rt = GetRuntime();
  rt.Prefs().DeleteAll();
  rt.Scenes().LoadScene(rt.Scenes().ActiveSceneName());
}

void BoardScript::ShowSettings() {
  if (MenuScript) MenuScript->Show();
}

void BoardScript::UndoAnimationFinished() {
  Save();
  if (UiScript) UiScript->FastEnableUi();
  UpdateCommandButtons();
  if (IsSolved()) PlaySolveEffects();
}

void BoardScript::UpdateCommandButtons() {
  if (UndoButton) UndoButton->interactable = undoManager && undoManager->CanUndo();
  if (RedoButton) RedoButton->interactable = undoManager && undoManager->CanRedo();
}

void BoardScript::RefreshFrameRate() {
  GetRuntime().GetDisplay().SetTargetFrameRate(GameSettings::ACTIVE_MAX_FRAME_RATE);
  Owner().CancelInvoke("LowerFrameRate");
  Owner().Invoke("LowerFrameRate", 0.5, [this] { LowerFrameRate(); });
}

void BoardScript::LowerFrameRate() {
  GetRuntime().GetDisplay().SetTargetFrameRate(state == State::Regular ? GameSettings::MIN_FRAME_RATE
                                                                       : GameSettings::ACTIVE_MAX_FRAME_RATE);
}

void BoardScript::MenuChanged(bool open) {
  RefreshFrameRate();
  // The chrome steps back while the panel is open.
  if (!UiScript) return;
  open ? UiScript->HideUi() : UiScript->ShowUi();
}

void BoardScript::HintChanged(bool value) {
  for (ChainScript* chain : Chains) value ? chain->HintEnabled() : chain->HintDisabled();
}

void BoardScript::PlaySolveEffects() {
  if (SolveEffectScript) SolveEffectScript->PlayAnimation(false);
}

}  // namespace zorvane
