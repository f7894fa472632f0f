// Chain: whole steps, leans, blocks, focus and the hint graphic.
#include "board/chain_script.h"

#include "platform/core/ease.h"
#include "platform/core/haptics.h"
#include "platform/core/runtime.h"
#include "presentation/sound_player.h"

namespace zorvane {

// Turns the ring by handing each slot's piece to its neighbour, and leans the pieces toward a
// neighbour without handing them on. Init has to run before ring look-ups and drags, because
// GetSlotWithOffset finds nothing until the index map is filled. Each whole step of a non-empty
// ring ends in PostFullMove, which tells listeners and then plays the snap. The block setters
// leave state that the drag and key code reads before stepping and that also decides which
// rotation data a step uses.
void ChainScript::Init(SoundPlayer* audio) {
  // Clearing both containers first lets a repeated Init rebuild them instead of keeping old
  // entries.
  slotIndexDictionary.clear();
  for (size_t i = 0; i < Slots.size(); ++i) slotIndexDictionary[Slots[i]] = static_cast<int>(i);
  OtherSlots.clear();
  for (SlotScript* s : AllSlots)
    if (!slotIndexDictionary.count(s)) OtherSlots.push_back(s);
  audioScript = audio;
  move = {this, 0};
}

float ChainScript::Now() const { return static_cast<float>(GetRuntime().Now()); }

int ChainScript::RingIndex(const SlotScript* slot) const {
  auto it = slotIndexDictionary.find(slot);
  return it == slotIndexDictionary.end() ? -1 : it->second;
}

SlotScript* ChainScript::GetSlotWithOffset(const SlotScript* slot, int offset) const {
  const int i = RingIndex(slot);
  const int n = static_cast<int>(Slots.size());
  if (i < 0 || n == 0) return nullptr;
  // The remainder is taken twice because C++ keeps the sign of a negative one: in a ring of 5,
  // index 0 with offset -1 gives -1, then 4, then 4.
  if (LoopInput) return Slots[static_cast<size_t>(((i + offset) % n + n) % n)];
  const int j = i + offset;
  // An open chain has no neighbour past its ends, so callers must expect null here.
  return j < 0 || j >= n ? nullptr : Slots[static_cast<size_t>(j)];
}

const RotationDataObject& ChainScript::GetRotationData(int index) const {
  // Static, since the method returns a reference that has to outlive the call when no default data
  // is set.
  static const RotationDataObject fallback;
  const RotationDataObject& def = DefaultRotationData ? *DefaultRotationData : fallback;
  // Under a direction block the one allowed step looks the same everywhere.
  if (directionBlock) return def;
  if (index >= 0 && static_cast<size_t>(index) < RotationData.size() && RotationData[static_cast<size_t>(index)])
    return *RotationData[static_cast<size_t>(index)];
  return def;
}

ChainDirection ChainScript::FlipDirection(ChainDirection direction) {
  return direction == ChainDirection::Clockwise ? ChainDirection::CounterClockwise : ChainDirection::Clockwise;
}

// ---- moves ------------------------------------------------------------------

void ChainScript::FullMoveClockwise(float speed, bool tutorialAutoMove) {
  const size_t n = Slots.size();
  if (n == 0) return;
  // Slots stay where they are while their rigs turn: each position is worked out once.
  SlotScript* prev = Slots[n - 1];
  // The last slot's piece is picked up before the loop reaches that slot, as it goes to slot 0.
  // Pieces A, B, C become C, A, B.
  TetraScript* carried = prev->Tetra;
  glm::vec3 prevPosition = prev->GetPosition();
  for (size_t i = 0; i < n; ++i) {
    SlotScript* s = Slots[i];
    // Read before ApplyFullMove receives the incoming piece, so the next slot gets what stood here
    // before the step.
    TetraScript* old = s->Tetra;
    const RotationDataObject& rd = GetRotationData(static_cast<int>(i));
    const glm::vec3 position = s->GetPosition();
    s->ApplyFullMove(position, prevPosition, speed, carried, rd.ClockwiseData, rd.AnimCurve);
    carried = old;
    prevPosition = position;
  }
  PostFullMove(tutorialAutoMove);
}

void ChainScript::FullMoveCounterClockwise(float speed, bool tutorialAutoMove) {
  const size_t n = Slots.size();
  if (n == 0) return;
  SlotScript* prev = Slots[0];
  TetraScript* carried = prev->Tetra;
  glm::vec3 prevPosition = prev->GetPosition();
  // Walks the ring downward, so slot 0's piece lands in the last slot: A, B, C become B, C, A. The
  // test runs before the decrement, so the body sees n-1 down to 0 and the unsigned index never
  // wraps inside it.
  for (size_t k = n; k-- > 0;) {
    SlotScript* s = Slots[k];
    TetraScript* old = s->Tetra;
    const RotationDataObject& rd = GetRotationData(static_cast<int>(k));
    const glm::vec3 position = s->GetPosition();
    s->ApplyFullMove(position, prevPosition, speed, carried, rd.CounterClockwiseData, rd.AnimCurve);
    carried = old;
    prevPosition = position;
  }
  PostFullMove(tutorialAutoMove);
}

void ChainScript::PartialMoveClockwise(float moveAmount) {
  const size_t n = Slots.size();
  if (n == 0) return;
  // The last slot leans toward slot 0, which closes the ring. Going downward, each later slot
  // finds its clockwise neighbour's position already worked out.
  glm::vec3 nextPosition = Slots[0]->GetPosition();
  for (size_t k = n; k-- > 0;) {
    SlotScript* s = Slots[k];
    const RotationDataObject& rd = GetRotationData(static_cast<int>(k));
    const glm::vec3 position = s->GetPosition();
    s->ApplyPartialMove(position, nextPosition, rd.ClockwiseData, rd.AnimCurve, moveAmount);
    nextPosition = position;
  }
}

void ChainScript::PartialMoveCounterClockwise(float moveAmount) {
  const size_t n = Slots.size();
  if (n == 0) return;
  glm::vec3 nextPosition = Slots[n - 1]->GetPosition();
  for (size_t i = 0; i < n; ++i) {
    SlotScript* s = Slots[i];
    // Leans both ways use the clockwise angles: the rig already points the
    // roll toward whichever neighbour the piece leans to.
    const RotationDataObject& rd = GetRotationData(static_cast<int>(i));
    const glm::vec3 position = s->GetPosition();
    s->ApplyPartialMove(position, nextPosition, rd.ClockwiseData, rd.AnimCurve, moveAmount);
    nextPosition = position;
  }
}

void ChainScript::PostFullMove(bool tutorialAutoMove) {
  // Raised after the loop has gone through every slot, and before any sound or vibration.
  OnStepMade.Raise();
  if (tutorialAutoMove) {
    // A demonstration shows the step first and lets the snap follow it.
    Owner().Invoke("PlayMoveEffects", 0.1, [this] { PlayMoveEffects(); });
  } else {
    PlayMoveEffects();
  }
}

void ChainScript::PlayMoveEffects() {
  if (audioScript) audioScript->PlaySnap();
  HapticVibrate();
}

void ChainScript::HapticVibrate() { Haptics::Instance().Request(HapticKind::Vibrate); }

// ---- per frame ------------------------------------------------------------------

void ChainScript::ExplicitLateUpdate() {
  if (!ChainRenderer) return;
  float& alpha = ChainRenderer->color.a;
  // The factor multiplies the target, so a disabled hint fades to 0 while the requested target is
  // kept for when hints are enabled again.
  alpha = Ease(alpha, chainAlphaFactor * targetChainAlpha, GetRuntime().DeltaTime(), HINT_RATE);
}

// ---- blocks and focus -------------------------------------------------------------

void ChainScript::SetInputBlock() {
  inputBlock = true;
  directionBlock.reset();
}

void ChainScript::SetDirectionBlock(const Move& targetMove) {
  inputBlock = false;
  // The stored way is the one refused: a Count of 2 stores Clockwise and leaves only
  // counter-clockwise steps. Zero counts as negative.
  directionBlock = targetMove.Count > 0 ? ChainDirection::Clockwise : ChainDirection::CounterClockwise;
}

void ChainScript::ClearBlocks() {
  inputBlock = false;
  directionBlock.reset();
}

void ChainScript::Focus() {
  for (SlotScript* s : Slots) s->HighlightColor();
  for (SlotScript* s : OtherSlots) s->FadeColor();
}

void ChainScript::StopFocus() {
  // Resets the whole board's slots, since Focus changes the ring and the others alike.
  for (SlotScript* s : AllSlots) s->ResetColor();
}

}  // namespace zorvane
