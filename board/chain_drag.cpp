// The drag logic of a chain: a finger's positions become leans and steps,
// and the drag's net move is reported when it leaves the chain.
#include <algorithm>

#include "board/chain_script.h"

namespace zorvane {

glm::vec3 ChainScript::GetAveragedUiSlotPosition(const SlotScript* slot) const {
  auto p = [this](const SlotScript* x) { return x->GetUiPosition(ChainType); };
  const SlotScript* next = GetSlotWithOffset(slot, 1);
  const SlotScript* prev = GetSlotWithOffset(slot, -1);
  if (!next) next = slot;
  if (!prev) prev = slot;
  return (0.2f * p(next) + 0.6f * p(slot)) + 0.2f * p(prev);
}

void ChainScript::InitMove(const glm::vec3& originPosition) {
  move.Count = 0;
  targetChainAlpha = 1;
  nextMoveTime = Now() + MOVE_COOLDOWN;
  if (Slots.empty()) return;
  SlotScript* best = Slots[0];
  float bestDistance = glm::distance(GetFinalSlotPosition(best), originPosition);
  for (size_t i = 1; i < Slots.size(); ++i) {
    const float d = glm::distance(GetFinalSlotPosition(Slots[i]), originPosition);
    if (d < bestDistance) {
      best = Slots[i];
      bestDistance = d;
    }
  }
  SetCurrentSlot(best, GetFinalSlotPosition(best));
}

void ChainScript::SetCurrentSlot(SlotScript* slot, const glm::vec3& startPosition) {
  currentSlot = slot;
  uiStartPosition = startPosition;
}

float ChainScript::CalculateMoveAmount(const SlotScript* nextSlot, const glm::vec3& dragPosition) const {
  if (!nextSlot) return 0;
  const glm::vec2 d = glm::vec2(dragPosition - uiStartPosition);
  const glm::vec2 e = glm::vec2(GetFinalSlotPosition(nextSlot) - uiStartPosition);
  const float len = glm::length(e);
  // A neighbour on the anchor itself (a ring of one) gives no direction: NaN,
  // which the caller treats as "no clockwise preference".
  return glm::dot(d, e / len) / len;
}

bool ChainScript::ProcessMove(const glm::vec3& dragPosition, float moveDistance, bool isRelease) {
  if (isRelease && moveDistance < MIN_MOVE_DISTANCE) return false;
  if (inputBlock) return false;
  if (directionBlock && move.Count != 0) return false;
  if (moveDistance > MULTI_MOVE_DISTANCE) nextMoveTime = 0;
  const float now = Now();
  if (anyMoveMade && now < nextMoveTime) return false;
  if (!currentSlot) return false;  // only ever called between InitMove and ResetMove

  const float sinceStep = now - lastFullMoveTime;
  SlotScript* cw = GetSlotWithOffset(currentSlot, 1);
  SlotScript* ccw = GetSlotWithOffset(currentSlot, -1);
  float a = CalculateMoveAmount(cw, dragPosition);
  float b = CalculateMoveAmount(ccw, dragPosition);
  const float threshold = isRelease ? RELEASE_MOVE_THRESHOLD : MOVE_THRESHOLD;
  const int n = static_cast<int>(Slots.size());

  if (a > b) {
    if (directionBlock == ChainDirection::Clockwise) return false;
    if (directionBlock && move.Count != 0) return false;
    a = std::max(a, 0.0f);
    if (a >= threshold) {
      FullMoveClockwise(MOVE_SPEED, false);
      lastFullMoveTime = now;
      SetCurrentSlot(cw, GetFinalSlotPosition(cw));
      if (++move.Count == n) move.Count = 0;
      anyMoveMade = true;
      return true;
    }
    if (sinceStep >= FULL_MOVE_PARTIAL_PAUSE)
      PartialMoveClockwise(std::clamp(a / MOVE_THRESHOLD, 0.0f, 1.0f) * PARTIAL_MOVE_FACTOR);
    return false;
  }

  if (directionBlock == ChainDirection::CounterClockwise) return false;
  if (directionBlock && move.Count != 0) return false;
  // std::max returns its first argument when the other is NaN, so a NaN
  // amount (no direction to measure along) counts as 0 here.
  b = std::max(0.0f, b);
  if (b >= threshold) {
    FullMoveCounterClockwise(MOVE_SPEED, false);
    lastFullMoveTime = now;
    SetCurrentSlot(ccw, GetFinalSlotPosition(ccw));
    if (--move.Count == -n) move.Count = 0;
    anyMoveMade = true;
    return true;
  }
  if (sinceStep >= FULL_MOVE_PARTIAL_PAUSE)
    PartialMoveCounterClockwise(std::clamp(b / MOVE_THRESHOLD, 0.0f, 1.0f) * PARTIAL_MOVE_FACTOR);
  return false;
}

void ChainScript::ResetMove() {
  currentSlot = nullptr;
  anyMoveMade = false;
  for (SlotScript* s : Slots) s->ResetMove();
  if (!tutorialMode) targetChainAlpha = 0;
  if (move.Count != 0) OnMoveMade.Raise(move);
}

bool ChainScript::KeyStep(int direction, const std::function<void()>& finished) {
  if (direction == 0 || inputBlock || currentSlot || Slots.empty()) return false;
  const ChainDirection way = direction > 0 ? ChainDirection::Clockwise : ChainDirection::CounterClockwise;
  // The block names the way the lesson's row must not be turned.
  if (directionBlock == way) return false;
  if (way == ChainDirection::Clockwise) {
    FullMoveClockwise(MOVE_SPEED, false);
  } else {
    FullMoveCounterClockwise(MOVE_SPEED, false);
  }
  // A drag that follows at once waits before leaning, as after its own step.
  lastFullMoveTime = Now();
  if (finished) finished();
  OnMoveMade.Raise(Move{this, direction > 0 ? 1 : -1});
  return true;
}

}  // namespace zorvane
