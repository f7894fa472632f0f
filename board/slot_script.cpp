// Slot: colouring its piece, the roll rig and its per-frame easing.
#include "board/slot_script.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ease.h"
#include "platform/core/rotation.h"
#include "platform/core/runtime.h"

namespace zorvane {

// Turns a chain's move requests into an eased roll of the piece. Both kinds of move pose the rig
// toward a neighbour and store angles, curve, target and speed; ExplicitLateUpdate then eases
// animTime toward the target and turns pivot and spin by the sampled curve. Progress 0 is rest on
// this slot, so a full move starts high and falls to 0, while a partial move heads for the lean it
// is given.
const glm::quat SlotScript::defaultRotation{1, 0, 0, 0};
const glm::quat SlotScript::flippedRotation = AngleAxis(180.0f, {0, 1, 0});

void SlotScript::SetChains(ChainScript* lrChain, ChainScript* tlbrChain, ChainScript* trblChain) {
  LeftRightChain = lrChain;
  TopLeftBotRightChain = tlbrChain;
  TopRightBotLeftChain = trblChain;
}

void SlotScript::Init(ElementColor loadedColor, const BoardColorObject& palette) {
  // Kept by address for Reset, so the palette must outlive the slot.
  boardColor = &palette;
  if (Tetra) {
    Tetra->SetColor(loadedColor, palette[loadedColor]);
    if (SpinTransform) Tetra->Transform().SetParent(SpinTransform, true);
    Tetra->Transform().SetLocalScale(glm::vec3(1));
  }
  auto offset = [](float degrees) {
    const float a = glm::radians(degrees);
    return CHAIN_OFFSET * glm::vec3(std::cos(a), std::sin(a), 0);
  };
  lrOffset = glm::vec3(0);
  // The two diagonals swap sides with the flip: unflipped, this one is about (-15, -26), flipped
  // (15, 26).
  tlbrOffset = offset(Flipped ? 60.0f : -120.0f);
  trblOffset = offset(Flipped ? 120.0f : -60.0f);
}

glm::vec3 SlotScript::GetUiPosition(ChainType chainType) const {
  switch (chainType) {
    case ChainType::LeftRight: return uiPosition + lrOffset;
    case ChainType::TopLeftBotRight: return uiPosition + tlbrOffset;
    case ChainType::TopRightBotLeft: return uiPosition + trblOffset;
  }
  return uiPosition;
}

glm::vec3 SlotScript::GetPosition() const { return Owner().Position(); }

glm::quat SlotScript::MakeRotation(float x, float y, float z, float t) {
  // Progress outside 0 to 1 is held at the ends, so the roll never passes its full angles; an x of
  // 109.47 at 0.5 gives about 54.7 degrees.
  const float k = std::clamp(t, 0.0f, 1.0f);
  return EulerRotation(x * k, y * k, z * k);
}

const AnimationCurve& SlotScript::DefaultCurve() {
  // Built on first use and kept until the program ends, so slots may hold its address.
  static const AnimationCurve c = AnimationCurve::Linear(0, 0, 0.5f, 0.5f);
  return c;
}

float SlotScript::SampleCurve() const {
  // The authored half is mirrored through (0.5, 0.5), so S(1 - a) = 1 - S(a).
  const float a = animTime;
  // With the default curve, 0.8 reads the curve at 0.2 and gives 1 - 0.2 = 0.8.
  return a <= 0.5f ? curve->Evaluate(a) : 1.0f - curve->Evaluate(1.0f - a);
}

RigParts SlotScript::Rig() const {
  return {&Owner(), PivotHolder, PivotTransform, SpinTransform, Tetra ? &Tetra->Transform() : nullptr};
}

void SlotScript::SetUpRig(const glm::vec3& p, const glm::vec3& v) {
  const glm::quat along = LookRotation(v, {0, 1, 0});
  if (PivotHolder) {
    // Halfway to the neighbour, which is the point the roll turns about.
    PivotHolder->SetPosition(p + 0.5f * v);
    PivotHolder->SetRotation(along);
  }
  if (PivotTransform) PivotTransform->SetLocalRotation(glm::quat(1, 0, 0, 0));
  // A world rotation, so it is set after the holder and pivot have taken theirs.
  if (SpinTransform) SpinTransform->SetRotation(along);
  // Makes the next update turn the rig even if animTime has not changed.
  rigPosed = false;
  if (Tetra) {
    SceneObject& piece = Tetra->Transform();
    // Its whole pose is set below, so the old one need not be carried over.
    if (SpinTransform) piece.SetParent(SpinTransform, false);
    piece.SetLocalScale(glm::vec3(1));
    piece.SetRotation(Flipped ? flippedRotation : defaultRotation);
    // Placed at rest while the rig is unturned; later turns of pivot and spin carry the piece away
    // from here and back.
    piece.SetPosition(p);
  }
  // Last, so that the snapshot records the finished poses.
  rigSnapshot.Take(Rig(), v, along);
}

void SlotScript::ApplyFullMove(const glm::vec3& prevPosition, float moveSpeed, TetraScript* newTetra,
                               const zorvane::RotationData& data, const AnimationCurve& easing) {
  ApplyFullMove(GetPosition(), prevPosition, moveSpeed, newTetra, data, easing);
}

void SlotScript::ApplyPartialMove(const glm::vec3& nextPosition, const zorvane::RotationData& data,
                                  const AnimationCurve& easing, float moveAmount) {
  ApplyPartialMove(GetPosition(), nextPosition, data, easing, moveAmount);
}

void SlotScript::ApplyFullMove(const glm::vec3& p, const glm::vec3& prevPosition, float moveSpeed,
                               TetraScript* newTetra, const zorvane::RotationData& data,
                               const AnimationCurve& easing) {
  // Assigned before the set-up, which parents and poses this piece.
  Tetra = newTetra;
  SetUpRig(p, prevPosition - p);
  targetAnimTime = 0;
  rotationData = data;
  curve = &easing;
  // The rig now faces back to where the piece came from, so a lean of 0.3 continues as 0.7;
  // without a preceding partial move the roll starts at 0.8. This must read lastMoveType before it
  // is overwritten below.
  animTime = lastMoveType == MoveType::Partial ? 1.0f - animTime : 0.8f;
  speed = moveSpeed;
  lastMoveType = MoveType::Full;
}

void SlotScript::ApplyPartialMove(const glm::vec3& p, const glm::vec3& nextPosition,
                                  const zorvane::RotationData& data, const AnimationCurve& easing,
                                  float moveAmount) {
  const glm::vec3 v = nextPosition - p;
  if (rigSnapshot.Matches(Rig(), v)) {
    // Leaning on toward the same neighbour: the rig stands as the set-up would
    // leave it, but for the pivot's reset and the spin's facing.
    PivotTransform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    SpinTransform->SetRotation(rigSnapshot.Along());
    rigPosed = false;
  } else {
    SetUpRig(p, v);
  }
  // animTime is left alone, so a changed lean eases on from the current one.
  targetAnimTime = moveAmount;
  rotationData = data;
  curve = &easing;
  lastMoveType = MoveType::Partial;
  speed = DEFAULT_SPEED;
}

// The rig and lastMoveType stay, so the piece eases back along the same edge, and a full move that
// follows still mirrors the remaining lean.
void SlotScript::ResetMove() { targetAnimTime = 0; }

void SlotScript::ExplicitLateUpdate() {
  animTime = Ease(animTime, targetAnimTime, GetRuntime().DeltaTime(), speed);
  // A slot neither rolling nor leaning would turn its rig to where it is.
  if (!rigPosed || !SameBits(animTime, posedAnimTime)) {
    const float s = SampleCurve();
    const zorvane::RotationData& r = rotationData;
    if (PivotTransform) PivotTransform->SetLocalRotation(MakeRotation(r.PivotAngleX, r.PivotAngleY, r.PivotAngleZ, s));
    if (SpinTransform) SpinTransform->SetLocalRotation(MakeRotation(r.SpinAngleX, r.SpinAngleY, r.SpinAngleZ, s));
    posedAnimTime = animTime;
    rigPosed = true;
  }
  // Outside the check above, since colour and scale may still be easing when the roll is at rest.
  if (Tetra) Tetra->ExplicitLateUpdate();
}

void SlotScript::Reset() {
  if (Tetra && boardColor) Tetra->SetColor(DefaultColor, (*boardColor)[DefaultColor]);
}

// Compares the assigned colour, which fading leaves alone; an empty slot counts as unsolved.
bool SlotScript::IsSolved() const { return Tetra && Tetra->ElementColor == DefaultColor; }

void SlotScript::FadeColor() {
  if (Tetra) Tetra->FadeColor();
}
void SlotScript::ResetColor() {
  if (Tetra) Tetra->ResetColor();
}
void SlotScript::HighlightColor() {
  if (Tetra) Tetra->HighlightColor();
}

}  // namespace zorvane
