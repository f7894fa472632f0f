// Hold-to-shuffle. While the shuffle button is held the gauge fills and the
// haptic ticks come faster; once the hold has lasted a second the shuffle
// plays random moves on the board's chains, each faster than the one before,
// until the button is up and at least MOVES_AFTER_RELEASE moves are made.
#pragma once

#include <vector>

#include "board/board_chrome.h"
#include "board/move_executor.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace zorvane {

class ChainScript;
class SoundPlayer;

class ShuffleScript final : public Component, public BoardShuffler {
 public:
  // How long the button must be held before the moves begin.
  static constexpr double SHUFFLE_HOLD_DURATION = 1.0;

  // The charging ticks: the first pause, and each next one a tenth shorter within these bounds.
  static constexpr double FIRST_TICK_INTERVAL = 0.1;
  static constexpr double TICK_FACTOR = 0.9;
  static constexpr double MIN_TICK_INTERVAL = 0.02;
  static constexpr double MAX_TICK_INTERVAL = 0.25;
  // The moves: seconds per step of the first, and each next one a tenth faster within these bounds.
  static constexpr float FIRST_STEP_TIME = 0.15f;
  static constexpr float STEP_TIME_FACTOR = 0.9f;
  static constexpr float MIN_STEP_TIME = 0.01f;
  static constexpr float MAX_STEP_TIME = 0.25f;
  static constexpr int MAX_STEPS_PER_MOVE = 3;  // 1 to this many, either way
  // A released shuffle runs on until it has made this many moves in all.
  static constexpr int MOVES_AFTER_RELEASE = 50;
  static constexpr float SHUFFLE_MOVE_SPEED = 7.3f;  // the slots' roll rate for shuffle steps
  // The board jolts when the hold begins and settles; it settles too at release.
  static constexpr float JOLT_INTENSITY = 2.0f;
  static constexpr float SETTLE_RATE = 8.0f;

  enum class Phase { Idle, Charging, Shuffling };

  // ---- set in the scene -------------------------------------------------
  // The chains the shuffle moves; the first move is always on the first.
  std::vector<ChainScript*> AllChains;
  SoundPlayer* AudioScript = nullptr;

  void Init(const MoveExecutor& executor, ShuffleGauge* holdFill) override;
  // The button went down: the charge begins.
  void StartShuffle() override;
  // The button went up; the run notices at its next tick or after its current move.
  void StopShuffle() override;
  const Component* AsComponent() const override { return this; }
  // The hold and the moves, as one sequence on the component's object.
  Sequence Shuffle();

  // -1 or +1, each as likely.
  int GetRandomSign();
  // Any index of AllChains but `current` (0 when there are fewer than two).
  int GetRandomIndex(int current);
  void HapticSelection();
  void HapticSuccess();
  void HapticHeavy();

  // ---- read-outs ------------------------------------------------------------
  Phase GetPhase() const { return phase; }
  // Moves made by the latest run; 0 for a press let go before the charge was complete.
  int MovesMade() const { return movesMade; }
  // Seconds per step of the move under way (or of the last one).
  float MoveTime() const { return moveTime; }

 private:
  // The run ends without a shuffle: the charging sound stops and input comes back.
  void Abort();

  const MoveExecutor* executor = nullptr;
  ShuffleGauge* holdFillScript = nullptr;
  bool shuffleStopped = true;
  Phase phase = Phase::Idle;
  int movesMade = 0;
  float moveTime = FIRST_STEP_TIME;
  SequenceId run;
};

// "Idle", "Charging", "Shuffling".
const char* ShufflePhaseName(ShuffleScript::Phase phase);

}  // namespace zorvane
