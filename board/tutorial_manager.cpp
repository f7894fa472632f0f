// The tutorial's script. Every wait is in game time; the board runs the
// sequences on its own scene object, so they end with the scene.
//
// The board's handlers run before the tutorial's when a chain reports (the
// board subscribes to the chains, and passes reports on), and before the
// tutorial's shuffle handlers (the board subscribes to the shuffler at
// start-up, the tutorial only when its opening runs): when the shuffle
// completes, the board has saved the new arrangement before the tutorial
// reports that it has finished.
#include "board/tutorial_manager.h"

namespace zorvane {

TutorialManager::TutorialManager(const MoveExecutor& moveExecutor, HandTrail& trail, ChainScript& lrChain,
                                 ChainScript& tlbrChain, ChainScript& trblChain, TutorialChrome& chrome,
                                 BoardShuffler& shuffler, SolveEffects* solveEffect,
                                 std::vector<ChainScript*> allChains)
    : executor(moveExecutor),
      trailScript(trail),
      chain1(lrChain),
      chain2(tlbrChain),
      chain3(trblChain),
      uiScript(chrome),
      shuffleScript(shuffler),
      solveEffectScript(solveEffect),
      referenceTarget(chrome.ReferenceTarget()),
      shuffleTarget(chrome.ShuffleTarget()) {
  for (ChainScript* chain : allChains)
    if (chain && chain != &chain1 && chain != &chain2 && chain != &chain3) otherChains.push_back(chain);
}

ChainScript* TutorialManager::LessonChain() const {
  switch (stage) {
    case Stage::Step1:
      return &chain1;
    case Stage::Step2:
      return &chain2;
    case Stage::Step3:
      return &chain3;
    default:
      return nullptr;
  }
}

bool TutorialManager::AwaitingPlayer() const {
  switch (stage) {
    case Stage::Step1:
    case Stage::Step2:
    case Stage::Step3:
      return awaitingMove;
    case Stage::Reference:
      return referenceReady;
    case Stage::MenuOpen:
    case Stage::Shuffling:
      return true;
    default:
      return false;
  }
}

void TutorialManager::InputBlockAll() {
  chain1.SetInputBlock();
  chain2.SetInputBlock();
  chain3.SetInputBlock();
  for (ChainScript* chain : otherChains) chain->SetInputBlock();
}

void TutorialManager::ClearAllBlocks() {
  chain1.ClearBlocks();
  chain2.ClearBlocks();
  chain3.ClearBlocks();
  for (ChainScript* chain : otherChains) chain->ClearBlocks();
}

Sequence TutorialManager::StartTutorial() {
  // A second start would subscribe everything twice; the opening runs once per
  // scene.
  if (stage != Stage::NotStarted) co_return;
  stage = Stage::Opening;
  OnDisableInput.Raise();
  uiScript.SetReferenceInteractable(false);
  referenceClicked = uiScript.OnReferenceClicked().Subscribe([this] { ReferenceClicked(); });
  shuffleStarted = shuffleScript.OnShuffleStarted.Subscribe([this] { ShuffleStarted(); });
  shuffleCompleted = shuffleScript.OnShuffleCompleted.Subscribe([this] { ShuffleCompleted(); });
  // Only the shuffle button opens with the fan.
  uiScript.BlockUndo(true);
  uiScript.BlockRedo(true);
  uiScript.BlockSettings(true);
  chain1.SetTutorialMode(true);
  chain2.SetTutorialMode(true);
  chain3.SetTutorialMode(true);
  uiScript.UiTapBlock(true);
  // No drag may change the board while the scan runs: the first lesson starts
  // from the solved board.
  InputBlockAll();
  co_await WaitSeconds(OPENING_DELAY);
  co_await uiScript.ScanAnimation();
  co_await Step1();
}

Sequence TutorialManager::Step1() { return ChainLesson({Stage::Step1, &chain1, nullptr, +1}); }
Sequence TutorialManager::Step2() { return ChainLesson({Stage::Step2, &chain2, &chain1, -1}); }
Sequence TutorialManager::Step3() { return ChainLesson({Stage::Step3, &chain3, &chain2, +1}); }

Sequence TutorialManager::ChainLesson(Lesson lesson) {
  const Move move{lesson.chain, lesson.count};
  stage = lesson.stage;
  awaitingMove = false;
  InputBlockAll();
  if (lesson.stage == Stage::Step1) {
    NextStep = [this] { return Step2(); };
    co_await WaitSeconds(FIRST_FOCUS_DELAY);
    lesson.chain->Focus();
    // The real reference button takes the place of the image the scan showed.
    uiScript.HideFakeReference();
    uiScript.ActivateReferenceMenu();
  } else {
    if (lesson.stage == Stage::Step2) {
      NextStep = [this] { return Step3(); };
    } else {
      NextStep = nullptr;
    }
    OnDisableInput.Raise();
    lesson.previous->StopFocus();
    co_await WaitSeconds(NEXT_FOCUS_DELAY);
    lesson.chain->Focus();
  }
  co_await WaitSeconds(AUTO_MOVE_DELAY);
  co_await executor.ExecuteMove(move, AUTO_MOVE_TIME, nullptr, true, AUTO_MOVE_SPEED, true);
  // The chain takes one step the other way, and nothing else.
  lesson.chain->SetDirectionBlock(move);
  awaitingMove = true;
  OnEnableInput.Raise();
  // The game's own step set the flag; only the player's count from here.
  stepMade = false;
  co_await WaitSeconds(HAND_DELAY);
  if (!stepMade) {
    trailScript.PlayMove(move.Reverse());
    lesson.chain->ForceHint();
  }
}

Sequence TutorialManager::MoveMade(const Move& move) {
  // Only the player's step back on the lesson's chain ends a lesson. The blocks
  // let no other move through; should one come all the same, it must neither
  // skip a lesson nor start a second copy of the script.
  if (!awaitingMove || move.Chain != LessonChain()) return {};
  awaitingMove = false;
  if (NextStep) return NextStep();
  return ReferenceStep();
}

void TutorialManager::StepMade() {
  stepMade = true;
  trailScript.StopMove();
  chain1.StopHint();
  chain2.StopHint();
  chain3.StopHint();
}

Sequence TutorialManager::ReferenceStep() {
  stage = Stage::Reference;
  InputBlockAll();
  if (solveEffectScript) solveEffectScript->Block(true);
  chain3.StopFocus();
  co_await WaitSeconds(REFERENCE_FADE_DELAY);
  if (OnToggleFade.HasSubscribers()) OnToggleFade.Raise(true);
  co_await WaitSeconds(REFERENCE_FOCUS_DELAY);
  uiScript.SetReferenceInteractable(true);
  uiScript.FocusButton(referenceTarget, 0);
  referenceReady = true;
}

void TutorialManager::ReferenceClicked() {
  // Only a press in the reference lesson opens the lesson's menu; the button
  // takes none before it.
  if (stage != Stage::Reference) return;
  stage = Stage::MenuOpen;
  uiScript.StopFocus();
  // The menu stays open until the tutorial ends.
  uiScript.SetReferenceInteractable(false);
  uiScript.OnReferenceClicked().Unsubscribe(referenceClicked);
  referenceClicked = {};
  uiScript.FocusButton(shuffleTarget, SHUFFLE_FOCUS_DELAY);
}

void TutorialManager::ShuffleStarted() {
  // The shuffle button is out only once the menu is open.
  if (stage != Stage::MenuOpen) return;
  stage = Stage::Shuffling;
  uiScript.StopFocus();
  if (OnToggleFade.HasSubscribers()) OnToggleFade.Raise(false);
}

void TutorialManager::ShuffleCompleted() {
  if (stage != Stage::Shuffling) return;
  stage = Stage::Finished;
  ClearAllBlocks();
  chain1.SetTutorialMode(false);
  chain2.SetTutorialMode(false);
  chain3.SetTutorialMode(false);
  uiScript.SetReferenceInteractable(true);
  if (solveEffectScript) solveEffectScript->Block(false);
  // The fan is open: unblocking unfolds these three, and the close folds every
  // button again in the same call, before any frame shows them, so the player
  // sees the menu collapse and hears it close.
  uiScript.BlockUndo(false);
  uiScript.BlockRedo(false);
  uiScript.BlockSettings(false);
  uiScript.CloseReferenceMenu();
  uiScript.UiTapBlock(false);
  shuffleScript.OnShuffleStarted.Unsubscribe(shuffleStarted);
  shuffleScript.OnShuffleCompleted.Unsubscribe(shuffleCompleted);
  shuffleStarted = shuffleCompleted = {};
  OnTutorialFinished.Raise();
}

const char* TutorialStageName(TutorialManager::Stage stage) {
  switch (stage) {
    case TutorialManager::Stage::NotStarted:
      return "NotStarted";
    case TutorialManager::Stage::Opening:
      return "Opening";
    case TutorialManager::Stage::Step1:
      return "Step1";
    case TutorialManager::Stage::Step2:
      return "Step2";
    case TutorialManager::Stage::Step3:
      return "Step3";
    case TutorialManager::Stage::Reference:
      return "Reference";
    case TutorialManager::Stage::MenuOpen:
      return "MenuOpen";
    case TutorialManager::Stage::Shuffling:
      return "Shuffling";
    case TutorialManager::Stage::Finished:
      return "Finished";
  }
  return "";
}

}  // namespace zorvane
