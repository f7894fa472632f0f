// The board controller: the root component of a board scene. It restores
// the stored arrangement, wires the scene's components together at start-up,
// drives the per-frame work of the whole board from one frame tick, and
// writes the arrangement back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/board_chrome.h"
#include "board/board_color.h"
#include "board/board_effects.h"
#include "board/board_timer.h"
#include "board/board_tutorial.h"
#include "board/chain_script.h"
#include "board/move.h"
#include "board/move_executor.h"
#include "board/slot_script.h"
#include "board/start_overlay.h"
#include "board/undo_manager.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class AdaptiveResolutionManager;
class ArmedButtonScript;
class MenuScript;
class SoundPlayer;
class TutorialManager;
class TouchSurface;
class UiButton;
class UiEventTrigger;

class BoardScript final : public Component {
 public:
  static constexpr const char* VERSION_KEY = "v1.0";
  static constexpr const char* TUTORIAL_KEY = "v1.0-tutorial";

  enum class State { Tutorial = 0, Regular = 1 };

  BoardScript();
  ~BoardScript() override;

  // ---- set in the scene -------------------------------------------------
  std::string PuzzleKey;
  std::vector<SlotScript*> Slots;
  TouchSurface* UiBoardScript = nullptr;  // the board's touch surface
  std::vector<ChainScript*> Chains;
  ChainScript* LrChain = nullptr;
  ChainScript* TlbrChain = nullptr;
  ChainScript* TrblChain = nullptr;
  BoardColorObject* BoardColor = nullptr;
  HandTrail* TrailScript = nullptr;  // the tutorial's hand
  SoundPlayer* AudioScript = nullptr;  // the scene's sound player
  BoardShake* BoardShakeScript = nullptr;
  BoardGrow* BoardGrowScript = nullptr;
  BoardTimer* TimerScript = nullptr;  // the solve timer
  SolveEffects* SolveEffectScript = nullptr;  // the solve pulse, its sound and glow
  zorvane::MenuScript* MenuScript = nullptr;  // the settings panel
  StartOverlay* StartScript = nullptr;        // the cover with the start button
  // The two rarely used commands; they sit on the settings panel.
  UiButton* SolveButton = nullptr;
  // Erasing everything asks for a second press; the board hears the confirmed one.
  ArmedButtonScript* ResetButton = nullptr;
  // The chrome around the board and the command buttons of its fan.
  BoardChrome* UiScript = nullptr;
  UiButton* UndoButton = nullptr;
  UiButton* RedoButton = nullptr;
  UiButton* SettingsButton = nullptr;
  UiEventTrigger* ShuffleEventTrigger = nullptr;  // the shuffle button's press and release
  // The reference menu's object: hidden until the game is started, shown by whoever starts it.
  SceneObject* ReferenceMenu = nullptr;
  BoardShuffler* ShuffleScript = nullptr;
  ShuffleGauge* HoldFillScript = nullptr;  // the shuffle button's gauge, handed to the shuffler

  // ---- start-up and the frame tick ----------------------------------------
  void Start() override;
  void LateUpdate() override { FrameTick(); }
  void FrameTick();

  bool IsSolved() const;
  void Save();
  void Load();

  // ---- handlers -------------------------------------------------------------
  void MoveMade(const Move& move);
  void StepMade();
  void DragFinishedCallback();
  void SelectCallback(bool on);
  // A step of `chain` from a key (+1 clockwise, -1 counter-clockwise), taken
  // as a drag's step is: refused while a touch is on the board.
  bool KeyStep(ChainScript& chain, int direction);
  // The tutorial's end, and its fading of the board while it explains.
  void TutorialFinished();
  void ToggleFade(bool shouldFade);
  void Fade();
  void ClearFade();
  // The shuffler's events: it started, its last step finished, it completed.
  void ShuffleStarted();
  void ShuffleFinished();
  void ShuffleCompleted();

  // ---- commands ---------------------------------------------------------------
  void StartClicked();
  void StartShuffle();
  void StopShuffle();
  void DisableInput();
  void EnableInput();
  void Undo();
  void Redo();
  void Solve();
  void Reset();
  void ShowSettings();
  void UndoAnimationFinished();
  // The player leaves the board (for the menu). A finger still on it lets
  // go as it would on lifting, so the steps it made are recorded and saved
  // like any drag's, and the store is asked to write to storage now.
  void Leave();
  void UpdateCommandButtons();
  void RefreshFrameRate();
  void LowerFrameRate();
  void MenuChanged(bool open);
  void HintChanged(bool value);
  void PlaySolveEffects();

  // True when a touch goes down on the board, false when it ends.
  Event<bool> OnTouchChanged;

  // ---- read-outs ----------------------------------------------------------------
  State GetState() const { return state; }
  bool Touching() const { return touching; }
  const std::string& SaveKey() const { return saveKey; }
  const std::vector<int32_t>& SaveBuffer() const { return saveBuffer; }
  MoveExecutor* GetMoveExecutor() const { return moveExecutor.get(); }
  UndoManager* GetUndoManager() const { return undoManager.get(); }
  // nullptr when the scene lacks a part the tutorial needs.
  const TutorialManager* GetTutorialManager() const { return tutorialManager.get(); }
  AdaptiveResolutionManager* GetResolutionManager() const { return resolutionManager.get(); }
  // The arrangement text as Save would write it now.
  std::string ArrangementText() const;

 private:
  std::unique_ptr<MoveExecutor> moveExecutor;
  std::unique_ptr<TutorialManager> tutorialManager;
  std::unique_ptr<UndoManager> undoManager;
  State state = State::Tutorial;
  bool touching = false;
  std::unique_ptr<AdaptiveResolutionManager> resolutionManager;
  std::vector<int32_t> saveBuffer;
  std::string saveKey;
};

}  // namespace zorvane
