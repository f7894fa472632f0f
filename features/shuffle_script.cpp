// The hold-and-shuffle sequence.
//
// Every tick and every move is a wait of game time, so the button's release
// (which may come at any frame) is noticed only at the next tick while
// charging, or after the current move while shuffling. A release between the
// last tick before the full second and the first one after it therefore still
// shuffles: the charge is judged by how long the hold had lasted at the tick.
#include "features/shuffle_script.h"

#include <algorithm>

#include "platform/core/haptics.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "presentation/sound_player.h"

namespace zorvane {

const char* ShufflePhaseName(ShuffleScript::Phase phase) {
  switch (phase) {
    case ShuffleScript::Phase::Idle: return "Idle";
    case ShuffleScript::Phase::Charging: return "Charging";
    case ShuffleScript::Phase::Shuffling: return "Shuffling";
  }
  return "Idle";
}

void ShuffleScript::Init(const MoveExecutor& moveExecutor, ShuffleGauge* holdFill) {
  executor = &moveExecutor;
  holdFillScript = holdFill;
  // A hole in the authored list would stall the moves on nothing.
  const auto holes = std::erase(AllChains, nullptr);
  if (holes > 0) LogWarn("shuffle: ", holes, " of its chains are missing; shuffling the others");
}

void ShuffleScript::StartShuffle() {
  // Input is off while the moves run, so only a direct call gets here; the
  // button counts as held again and the running shuffle goes on.
  if (phase == Phase::Shuffling) {
    shuffleStopped = false;
    return;
  }
  // A new press during a charge (let go and pressed again between two ticks)
  // starts the hold over rather than charging twice at once.
  if (phase == Phase::Charging) Owner().StopSequence(run);
  shuffleStopped = false;
  run = Owner().StartSequence(Shuffle());
  if (AudioScript) {
    AudioScript->PlaySfx(SfxType::ShuffleClick);
    AudioScript->PlaySfx(SfxType::ShuffleCharge);
  }
}

void ShuffleScript::StopShuffle() {
  OnUpdateShake.Raise(0, SETTLE_RATE);
  shuffleStopped = true;
  if (holdFillScript) holdFillScript->StopFill();
}

void ShuffleScript::Abort() {
  if (AudioScript) AudioScript->StopSfx(SfxType::ShuffleCharge);
  phase = Phase::Idle;
  OnShuffleFinished.Raise();
}

Sequence ShuffleScript::Shuffle() {
  Runtime& rt = GetRuntime();
  phase = Phase::Charging;
  movesMade = 0;
  OnUpdateShake.Raise(JOLT_INTENSITY, 0);
  OnUpdateShake.Raise(0, SETTLE_RATE);
  if (holdFillScript) holdFillScript->StartFill();
  // Whole nanoseconds, so a tick that lands on the full second counts as full.
  const Nanos startTime = rt.Time().now;
  double feedbackTime = FIRST_TICK_INTERVAL;
  co_await WaitSeconds(feedbackTime);

  // The charging ticks.
  while (rt.Time().now - startTime < SecondsToNanos(SHUFFLE_HOLD_DURATION)) {
    if (shuffleStopped) {
      Abort();
      co_return;
    }
    HapticSelection();
    feedbackTime = std::clamp(feedbackTime * TICK_FACTOR, MIN_TICK_INTERVAL, MAX_TICK_INTERVAL);
    co_await WaitSeconds(feedbackTime);
  }
  if (!executor || AllChains.empty()) {
    LogWarn("shuffle: ", executor ? "no chains to move" : "started before the board handed it the move executor",
            "; the board stays as it is");
    Abort();
    co_return;
  }

  // Fully charged: the moves.
  HapticHeavy();
  phase = Phase::Shuffling;
  OnShuffleStarted.Raise();
  moveTime = FIRST_STEP_TIME;
  int nextChain = 0;
  for (;;) {
    const int sign = GetRandomSign();
    const int steps = rt.Rand().Range(1, MAX_STEPS_PER_MOVE + 1);
    const Move move{AllChains[static_cast<size_t>(nextChain)], sign * steps};
    co_await executor->ExecuteMove(move, moveTime, nullptr, false, SHUFFLE_MOVE_SPEED, false);
    moveTime = std::clamp(moveTime * STEP_TIME_FACTOR, MIN_STEP_TIME, MAX_STEP_TIME);
    nextChain = GetRandomIndex(nextChain);
    ++movesMade;
    if (shuffleStopped && movesMade >= MOVES_AFTER_RELEASE) break;
  }
  phase = Phase::Idle;
  OnShuffleFinished.Raise();
  OnShuffleCompleted.Raise();
}

int ShuffleScript::GetRandomSign() { return GetRuntime().Rand().Range(0, 2) == 0 ? -1 : 1; }

int ShuffleScript::GetRandomIndex(int current) {
  const int n = static_cast<int>(AllChains.size());
  if (n < 2) return 0;
  const int from = ((current % n) + n) % n;
  return (from + GetRuntime().Rand().Range(1, n)) % n;
}

void ShuffleScript::HapticSelection() { Haptics::Instance().Request(HapticKind::Selection); }
void ShuffleScript::HapticSuccess() { Haptics::Instance().Request(HapticKind::Success); }
void ShuffleScript::HapticHeavy() { Haptics::Instance().Request(HapticKind::Heavy); }

}  // namespace zorvane
