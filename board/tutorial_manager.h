// The first-run tutorial: a scan, three chain lessons (one per chain family)
// in which the game turns a chain one step and the player turns it back, and
// a reference lesson in which the player opens the reference menu and holds
// shuffle. The board constructs it at start-up, starts its opening when the
// start button is pressed on a first run, and tells it of every step and move
// the chains report; it reports back through its four events.
#pragma once

#include <functional>
#include <vector>

#include "board/board_chrome.h"
#include "board/board_effects.h"
#include "board/board_tutorial.h"
#include "board/chain_script.h"
#include "board/move.h"
#include "board/move_executor.h"
#include "platform/core/event.h"
#include "platform/core/sequence.h"

namespace zorvane {

class TutorialManager {
 public:
  // Where the tutorial is; the lessons' stages last from their first wait to
  // the next lesson's start.
  enum class Stage { NotStarted, Opening, Step1, Step2, Step3, Reference, MenuOpen, Shuffling, Finished };

  // ---- timing (game seconds) ---------------------------------------------
  static constexpr double OPENING_DELAY = 1.0;          // start press to the scan
  static constexpr double FIRST_FOCUS_DELAY = 0.1;      // scan's end to the first lesson's chain
  static constexpr double NEXT_FOCUS_DELAY = 1.0;       // finger lifted to the next lesson's chain
  static constexpr double AUTO_MOVE_DELAY = 0.1;        // chain singled out to the game's step
  static constexpr float AUTO_MOVE_TIME = 1.0f;         // the game's step takes this long
  static constexpr float AUTO_MOVE_SPEED = 3.0f;        // its roll rate
  static constexpr double HAND_DELAY = 1.5;             // chain draggable to the hand, if no step yet
  static constexpr double REFERENCE_FADE_DELAY = 1.5;   // last lesson's finger lifted to the board dimming
  static constexpr double REFERENCE_FOCUS_DELAY = 0.1;  // dimming to the rings on the reference button
  static constexpr float SHUFFLE_FOCUS_DELAY = 0.5f;    // menu open to the rings on the shuffle button

  // The tutorial's shuffle completed; raised once.
  Event<> OnTutorialFinished;
  // The chrome's input off / on.
  Event<> OnDisableInput;
  Event<> OnEnableInput;
  // true: every piece faded; false: normal colours. Raised only with a
  // subscriber.
  Event<bool> OnToggleFade;

  // `allChains` is every chain of the board: the tutorial blocks them all, not
  // only its three, so that no drag changes the board or passes for a lesson's
  // step.
  TutorialManager(const MoveExecutor& executor, HandTrail& trailScript, ChainScript& lrChain, ChainScript& tlbrChain,
                  ChainScript& trblChain, TutorialChrome& uiScript, BoardShuffler& shuffleScript,
                  SolveEffects* solveEffectScript, std::vector<ChainScript*> allChains = {});
  TutorialManager(const TutorialManager&) = delete;
  TutorialManager& operator=(const TutorialManager&) = delete;
  ~TutorialManager() = default;

  // The opening; the board starts it when the start button is pressed in the
  // tutorial state.
  Sequence StartTutorial();
  // A drag left a chain with a move: the next lesson, for the board to start,
  // once the player's lesson step is in; an invalid sequence at any other time.
  Sequence MoveMade(const Move& move);
  // A chain made a step (the player's or the game's): the hand and the hints
  // go.
  void StepMade();

  // Handlers the tutorial subscribes itself.
  void ReferenceClicked();
  void ShuffleStarted();
  void ShuffleCompleted();

  // ---- read-outs ------------------------------------------------------------
  Stage GetStage() const { return stage; }
  // The current chain lesson's chain; nullptr outside the chain lessons.
  ChainScript* LessonChain() const;
  // The player's step of the current lesson is awaited (the lesson's chain
  // takes its one drag).
  bool AwaitingMove() const { return awaitingMove; }
  // The current stage waits for the player: a lesson's chain takes its drag,
  // the rings are on the reference button, or the menu is open.
  bool AwaitingPlayer() const;

 private:
  struct Lesson {
    Stage stage;
    ChainScript* chain;
    ChainScript* previous;  // whose focus it ends; nullptr for the first
    int32_t count;          // the game's step; the player's is the other way
  };

  Sequence Step1();
  Sequence Step2();
  Sequence Step3();
  Sequence ChainLesson(Lesson lesson);
  Sequence ReferenceStep();
  void InputBlockAll();
  void ClearAllBlocks();

  const MoveExecutor& executor;
  HandTrail& trailScript;
  ChainScript& chain1;
  ChainScript& chain2;
  ChainScript& chain3;
  TutorialChrome& uiScript;
  BoardShuffler& shuffleScript;
  SolveEffects* solveEffectScript;
  const SceneObject* referenceTarget;
  const SceneObject* shuffleTarget;
  std::vector<ChainScript*> otherChains;  // the board's chains besides the three
  std::function<Sequence()> NextStep;
  bool stepMade = false;

  Stage stage = Stage::NotStarted;
  bool awaitingMove = false;
  bool referenceReady = false;
  Subscription referenceClicked, shuffleStarted, shuffleCompleted;
};

const char* TutorialStageName(TutorialManager::Stage stage);

}  // namespace zorvane
