// Slots and pieces: colouring at Init, where a roll starts, curve sampling, canvas offsets, colour easing, the roll rig.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ease.h"
#include "platform/core/rotation.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

// At 5 frames a second every roll and colour ease (rates 6.3, 8.3, 8) covers
// its whole distance in one frame, so a lean lands exactly on its amount.
constexpr int kExactFps = 5;

const RotationData kTetraRoll{SlotScript::TETRAEDRIC_ANGLE};

float ColorDistance(const Color& a, const Color& b) { return glm::length(a - b); }

float QuatAngleDegrees(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

// Puts a slot's roll progress at exactly `amount` with a lean toward the
// next slot of a Ring run at kExactFps.
void LeanTo(Ring& ring, int index, float amount, const AnimationCurve& curve = SlotScript::DefaultCurve()) {
  SlotScript& s = ring.slot(index);
  SlotScript& next = ring.slot((index + 1) % static_cast<int>(ring.slots().size()));
  s.ApplyPartialMove(next.GetPosition(), kTetraRoll, curve, amount);
  ring.Tick();
}

void FullMoveInPlace(Ring& ring, int index) {
  SlotScript& s = ring.slot(index);
  SlotScript& prev = ring.slot(index == 0 ? static_cast<int>(ring.slots().size()) - 1 : index - 1);
  s.ApplyFullMove(prev.GetPosition(), ChainScript::MOVE_SPEED, s.Tetra, kTetraRoll, SlotScript::DefaultCurve());
}

TEST(SlotInit, AStoredColourSolvesOnlyTheSlotItBelongsTo) {
  const BoardColorObject palette = MakeBoardPalette();
  Ring ring(7);  // slot i solves with colour i
  struct Case {
    int slot;
    bool solved;
  };
  for (const Case c : {Case{3, true}, Case{2, false}, Case{0, false}, Case{6, false}}) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    SlotScript& slot = ring.slot(c.slot);
    slot.Init(ElementColor::Color4, palette);
    EXPECT_EQ(slot.Tetra->ElementColor, ElementColor::Color4);
    EXPECT_EQ(slot.IsSolved(), c.solved);
    EXPECT_EQ(slot.Tetra->Transform().Parent(), slot.SpinTransform);
  }
}

// A recoloured piece blends into its new colour instead of flashing.
TEST(SlotInit, ThePieceReachesThePaletteColourGradually) {
  const BoardColorObject palette = MakeBoardPalette();
  Ring ring(7);
  SlotScript& slot = ring.slot(3);
  slot.Init(ElementColor::Color4, palette);
  const Color target = palette[ElementColor::Color4].DefaultColor;
  EXPECT_EQ(slot.Tetra->TargetColor(), target);
  const float before = ColorDistance(slot.Tetra->ShownColor(), target);
  ASSERT_GT(before, 0.1f);
  ring.Tick();
  const float afterOne = ColorDistance(slot.Tetra->ShownColor(), target);
  EXPECT_LT(afterOne, before);
  EXPECT_GT(afterOne, 0.5f * before);
  for (int i = 0; i < 120; ++i) ring.Tick();
  EXPECT_LT(ColorDistance(slot.Tetra->ShownColor(), target), 1e-4f);
}

// Every piece draws with a copy of the shared material made when it is
// created, so recolouring one leaves the others and the shared one alone;
// its colour and scale come to rest exactly on their targets, so a board at
// rest stops changing the picture.
TEST(Piece, RecoloursItsOwnMaterialAndSettlesExactlyOnItsTargets) {
  const BoardColorObject palette = MakeBoardPalette();
  Ring ring(3);
  std::vector<const Material*> materials;
  for (SlotScript* s : ring.slots()) {
    ASSERT_TRUE(s->Tetra->Renderer->HasOwnMaterial()) << s->Id;
    materials.push_back(&s->Tetra->Renderer->GetMaterial());
  }
  EXPECT_NE(materials[0], materials[1]);
  for (int i = 0; i < 120; ++i) ring.Tick();  // from white to the palette
  TetraScript& piece = *ring.slot(0).Tetra;
  const Color other = ring.slot(1).Tetra->ShownColor();
  EXPECT_EQ(other, palette[ring.slot(1).Tetra->ElementColor].DefaultColor);
  piece.FadeColor();
  piece.SetTargetScale(1.2f);
  for (int i = 0; i < 120; ++i) ring.Tick();
  EXPECT_EQ(piece.ShownColor(), palette[piece.ElementColor].FadedColor);
  EXPECT_EQ(piece.CurrentScale(), 1.2f);
  EXPECT_EQ(piece.ScaleTransform->LocalScale(), glm::vec3(1.2f));
  EXPECT_EQ(ring.slot(1).Tetra->ShownColor(), other);
  ring.Tick();
  EXPECT_EQ(piece.ShownColor(), palette[piece.ElementColor].FadedColor);
  EXPECT_EQ(piece.CurrentScale(), 1.2f);
}

struct StartCase {
  const char* name;
  int fps;
  // Brings slot 0 into the state before the full move; returns the progress
  // the full move must start at, given the slot.
  std::function<float(Ring&, SlotScript&)> before;
};

class FullMoveStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(FullMoveStart, StartsWhereTheLastMoveLeftThePiece) {
  const StartCase& c = GetParam();
  Ring ring(3, c.fps);
  SlotScript& slot = ring.slot(0);
  const float expected = c.before(ring, slot);
  FullMoveInPlace(ring, 0);
  EXPECT_NEAR(slot.AnimTime(), expected, 1e-6f);
  EXPECT_FLOAT_EQ(slot.TargetAnimTime(), 0);
  EXPECT_EQ(slot.LastMoveType(), SlotScript::MoveType::Full);
  EXPECT_FLOAT_EQ(slot.Speed(), ChainScript::MOVE_SPEED);
}

INSTANTIATE_TEST_SUITE_P(
    Slot, FullMoveStart,
    ::testing::Values(
        StartCase{"FirstMove", kExactFps, [](Ring&, SlotScript&) { return 0.8f; }},
        StartCase{"AfterAFullMoveMidRoll", 60,
                  [](Ring& ring, SlotScript&) {
                    FullMoveInPlace(ring, 0);
                    ring.Tick();
                    return 0.8f;
                  }},
        StartCase{"AfterAFullMoveAtRest", kExactFps,
                  [](Ring& ring, SlotScript&) {
                    FullMoveInPlace(ring, 0);
                    ring.Tick();
                    return 0.8f;
                  }},
        StartCase{"RightAfterALeanOf0_3", kExactFps,
                  [](Ring& ring, SlotScript& slot) {
                    LeanTo(ring, 0, 0.3f);
                    EXPECT_FLOAT_EQ(slot.AnimTime(), 0.3f);
                    return 0.7f;
                  }},
        StartCase{"AfterALeanEasedFullyBack", kExactFps,
                  [](Ring& ring, SlotScript& slot) {
                    LeanTo(ring, 0, 0.3f);
                    slot.ResetMove();
                    ring.Tick();
                    EXPECT_FLOAT_EQ(slot.AnimTime(), 0);
                    return 1.0f;
                  }},
        StartCase{"AfterALeanEasedPartlyBack", 60,
                  [](Ring& ring, SlotScript& slot) {
                    SlotScript& next = ring.slot(1);
                    slot.ApplyPartialMove(next.GetPosition(), kTetraRoll, SlotScript::DefaultCurve(), 0.3f);
                    for (int i = 0; i < 240; ++i) ring.Tick();
                    EXPECT_NEAR(slot.AnimTime(), 0.3f, 1e-5f);
                    slot.ResetMove();
                    for (int i = 0; i < 3; ++i) ring.Tick();
                    const float remaining = slot.AnimTime();
                    EXPECT_GT(remaining, 0.05f);
                    EXPECT_LT(remaining, 0.3f);
                    return 1.0f - remaining;
                  }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SlotLean, AReleasedLeanEasesBackToRest) {
  Ring ring(3);
  SlotScript& slot = ring.slot(0);
  slot.ApplyPartialMove(ring.slot(1).GetPosition(), kTetraRoll, SlotScript::DefaultCurve(), 0.3f);
  EXPECT_FLOAT_EQ(slot.Speed(), SlotScript::DEFAULT_SPEED);
  EXPECT_EQ(slot.LastMoveType(), SlotScript::MoveType::Partial);
  for (int i = 0; i < 10; ++i) ring.Tick();
  const float leaned = slot.AnimTime();
  EXPECT_GT(leaned, 0.1f);
  slot.ResetMove();
  float last = leaned;
  for (int i = 0; i < 240; ++i) {
    ring.Tick();
    EXPECT_LE(slot.AnimTime(), last);
    last = slot.AnimTime();
  }
  EXPECT_EQ(slot.AnimTime(), 0.0f);  // at rest exactly, so the rig shows no rotation at all
  EXPECT_EQ(slot.LastMoveType(), SlotScript::MoveType::Partial);
}

TEST(SlotCurve, TheDefaultCurveFollowsProgressExactly) {
  Ring ring(3, kExactFps);
  for (float a : {0.0f, 0.1f, 0.3f, 0.5f, 0.55f, 0.8f, 1.0f}) {
    LeanTo(ring, 0, a);
    ASSERT_FLOAT_EQ(ring.slot(0).AnimTime(), a);
    EXPECT_NEAR(ring.slot(0).SampleCurve(), a, 1e-6f) << a;
  }
}

// Only the first half of an authored curve is used; the second half is its
// mirror through (0.5, 0.5), so a roll looks the same played either way.
TEST(SlotCurve, AnAuthoredCurveIsMirroredThroughTheMiddle) {
  const AnimationCurve easeIn({{0, 0, 0, 0}, {0.25f, 0.05f, 0.6f, 0.6f}, {0.5f, 0.5f, 3, 3}});
  Ring ring(3, kExactFps);
  for (float a : {0.05f, 0.2f, 0.25f, 0.4f, 0.5f}) {
    LeanTo(ring, 0, a, easeIn);
    const float s = ring.slot(0).SampleCurve();
    EXPECT_NEAR(s, easeIn.Evaluate(a), 1e-6f) << a;
    LeanTo(ring, 0, 1.0f - a, easeIn);
    const float mirrored = ring.slot(0).SampleCurve();
    EXPECT_NEAR(s + mirrored, 1.0f, 1e-6f) << a;
  }
  LeanTo(ring, 0, 0.25f, easeIn);
  EXPECT_NEAR(ring.slot(0).SampleCurve(), 0.05f, 1e-6f);
}

TEST(SlotRotation, MakeRotationScalesTheAnglesByClampedProgress) {
  const float x = 40, y = -70, z = 25;
  struct Case {
    float t;
    float k;  // the share of the angles expected
  };
  for (const Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.7f, 1}, Case{40, 1}}) {
    EXPECT_LT(QuatAngleDegrees(SlotScript::MakeRotation(x, y, z, c.t), EulerRotation(x * c.k, y * c.k, z * c.k)),
              1e-3f)
        << c.t;
  }
}

// A curve that dips below 0 sends the mirrored half above 1; the rig still
// stops at the full angles rather than rolling past the slot.
TEST(SlotRotation, AnOvershootingCurveIsHeldAtTheFullAngles) {
  const AnimationCurve dip({{0, 0, 0, 0}, {0.2f, -0.2f, 0, 0}, {0.5f, 0.5f, 0, 0}});
  Ring ring(3, kExactFps);
  SlotScript& slot = ring.slot(0);
  const RotationData roll(30, 10, 0, 0, 50, 0);
  slot.ApplyPartialMove(ring.slot(1).GetPosition(), roll, dip, 0.8f);
  ring.Tick();
  ASSERT_NEAR(slot.SampleCurve(), 1.2f, 1e-5f);
  EXPECT_LT(QuatAngleDegrees(slot.PivotTransform->LocalRotation(), EulerRotation(30, 10, 0)), 1e-3f);
  EXPECT_LT(QuatAngleDegrees(slot.SpinTransform->LocalRotation(), EulerRotation(0, 50, 0)), 1e-3f);
}

TEST(SlotUiPosition, EachFamilyMeetsTheSlot30UnitsOffItsCentre) {
  Ring ring(2);  // slot 0 upright at (0, 0), slot 1 inverted at (100, 0)
  struct Case {
    int slot;
    ChainType type;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {0, ChainType::LeftRight, {0, 0, 0}},
      {0, ChainType::TopLeftBotRight, {-15, -25.98076f, 0}},
      {0, ChainType::TopRightBotLeft, {15, -25.98076f, 0}},
      {0, static_cast<ChainType>(9), {0, 0, 0}},
      {1, ChainType::LeftRight, {100, 0, 0}},
      {1, ChainType::TopLeftBotRight, {115, 25.98076f, 0}},
      {1, ChainType::TopRightBotLeft, {85, 25.98076f, 0}},
      {1, static_cast<ChainType>(-1), {100, 0, 0}},
  };
  ASSERT_FALSE(ring.slot(0).Flipped);
  ASSERT_TRUE(ring.slot(1).Flipped);
  for (const Case& c : cases) {
    const glm::vec3 p = ring.slot(c.slot).GetUiPosition(c.type);
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " family " + std::to_string(static_cast<int>(c.type)));
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
  }
  EXPECT_EQ(ring.slot(1).GetUiPosition(), glm::vec3(100, 0, 0));
}

TEST(SlotColour, AFadedPieceReturnsToItsDefaultColour) {
  Ring ring(3);
  SlotScript& slot = ring.slot(2);
  const Color normal = slot.Tetra->TargetColor();
  for (int i = 0; i < 120; ++i) ring.Tick();
  ASSERT_LT(ColorDistance(slot.Tetra->ShownColor(), normal), 1e-4f);
  const std::vector<std::pair<const char*, void (SlotScript::*)()>> undo = {
      {"HighlightColor", &SlotScript::HighlightColor}, {"ResetColor", &SlotScript::ResetColor}};
  for (const auto& [name, back] : undo) {
    SCOPED_TRACE(name);
    slot.FadeColor();
    for (int i = 0; i < 120; ++i) ring.Tick();
    EXPECT_GT(ColorDistance(slot.Tetra->ShownColor(), normal), 0.1f);
    (slot.*back)();
    EXPECT_EQ(slot.Tetra->TargetColor(), normal);
    for (int i = 0; i < 120; ++i) ring.Tick();
    EXPECT_LT(ColorDistance(slot.Tetra->ShownColor(), normal), 1e-4f);
  }
}

class SlotRig : public ::testing::TestWithParam<bool> {};

// The piece hangs off a pivot halfway to the neighbour: a lean of angle θ
// carries it (1 − cos θ)·|v|/2 along v toward the neighbour and sin θ·|v|/2
// out of the board plane, whichever way the platform turns.
TEST_P(SlotRig, ALeanTipsThePieceTowardItsNeighbourAndRestPutsItBack) {
  const bool clockwise = GetParam();
  Ring ring(3, kExactFps);
  const int n = 3;
  std::vector<glm::vec3> rest;
  for (SlotScript* s : ring.slots()) rest.push_back(s->Tetra->Transform().Position());

  const float amount = ChainScript::PARTIAL_MOVE_FACTOR;
  clockwise ? ring.chain().PartialMoveClockwise(amount) : ring.chain().PartialMoveCounterClockwise(amount);
  ring.Tick();
  const float theta = glm::radians(amount * SlotScript::TETRAEDRIC_ANGLE);
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    SlotScript& s = ring.slot(i);
    const int toward = clockwise ? (i + 1) % n : (i + n - 1) % n;
    const glm::vec3 v = ring.slot(toward).GetPosition() - s.GetPosition();
    const glm::vec3 d = s.Tetra->Transform().Position() - s.GetPosition();
    const float along = glm::dot(d, glm::normalize(v));
    EXPECT_NEAR(along, 0.5f * glm::length(v) * (1 - std::cos(theta)), 1e-4f);
    EXPECT_NEAR(glm::length(d - along * glm::normalize(v)), 0.5f * glm::length(v) * std::sin(theta), 1e-4f);
    EXPECT_LT(glm::distance(s.Tetra->Transform().Position(), ring.slot(toward).GetPosition()),
              glm::distance(rest[static_cast<size_t>(i)], ring.slot(toward).GetPosition()));
  }

  ring.chain().ResetMove();
  ring.Tick();
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE("slot " + std::to_string(i));
    SlotScript& s = ring.slot(i);
    EXPECT_FLOAT_EQ(s.AnimTime(), 0);
    const glm::vec3 p = s.Tetra->Transform().Position();
    EXPECT_NEAR(glm::distance(p, s.GetPosition()), 0, 1e-5f);
    const glm::quat resting = s.Flipped ? SlotScript::flippedRotation : SlotScript::defaultRotation;
    EXPECT_LT(QuatAngleDegrees(s.Tetra->Transform().Rotation(), resting), 1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Slot, SlotRig, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "Clockwise" : "CounterClockwise"); });

class BoardRig : public ::testing::TestWithParam<const char*> {};

// On the real boards, whose slots lie in the ground plane: a lean of a whole
// row carries every piece toward its neighbour, and after a lean or a step
// every piece comes to rest exactly on its slot, turned as its slot wants.
TEST_P(BoardRig, PiecesLeanTowardTheirNeighboursAndRestOnTheirSlots) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt("v1.0-tutorial", 1);
  BoardRun run(GetParam(), prefs.get(), kExactFps);
  BoardScript& board = run.board();
  auto expectAtRest = [&](const char* after) {
    for (const SlotScript* s : board.Slots) {
      SCOPED_TRACE(std::string(after) + ", slot " + std::to_string(s->Id));
      EXPECT_LT(glm::distance(s->Tetra->Transform().Position(), s->GetPosition()), 1e-4f);
      const glm::quat resting = s->Flipped ? SlotScript::flippedRotation : SlotScript::defaultRotation;
      EXPECT_LT(QuatAngleDegrees(s->Tetra->Transform().Rotation(), resting), 1e-2f);
    }
  };
  run.Frames(2);
  expectAtRest("start");

  for (ChainScript* chain : board.Chains) {
    if (chain->Slots.size() < 2) continue;
    chain->PartialMoveClockwise(ChainScript::PARTIAL_MOVE_FACTOR);
    run.Frames(1);
    const size_t n = chain->Slots.size();
    for (size_t i = 0; i < n; ++i) {
      const SlotScript* s = chain->Slots[i];
      const SlotScript* next = chain->Slots[(i + 1) % n];
      EXPECT_LT(glm::distance(s->Tetra->Transform().Position(), next->GetPosition()),
                glm::distance(s->GetPosition(), next->GetPosition()) - 1e-3f)
          << "chain " << chain->Id << " slot " << s->Id;
    }
    chain->ResetMove();
    run.Frames(1);
  }
  expectAtRest("leans");

  board.Chains.front()->FullMoveClockwise(ChainScript::MOVE_SPEED, false);
  board.Chains.back()->FullMoveCounterClockwise(ChainScript::MOVE_SPEED, false);
  run.Frames(2);
  expectAtRest("steps");
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardRig, ::testing::Values("EasyScene", "HardScene"),
                         [](const auto& p) { return std::string(p.param); });

SceneObject& BoardOf(Ring& ring) { return *ring.rt().Scenes().ActiveScene()->Find("Board"); }

// The ring's slots under one board object, as the game's scene holds them.
void PutUnderBoard(Ring& ring) {
  SceneObject& board = ring.rt().Scenes().ActiveScene()->CreateObject("Board");
  for (SlotScript* s : ring.slots()) s->Transform().SetParent(&board, true);
}

// Leaning on toward the same neighbour may keep the rig the last lean set up;
// whatever changed in between, the rig and its piece end bit for bit as a
// rig set up from scratch does.
TEST(SlotRig, LeaningOnEndsAsAFreshSetUpWhateverChanged) {
  struct Case {
    const char* name;
    std::function<void(Ring&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Ring&) {}},
      {"the board moved", [](Ring& r) { BoardOf(r).SetLocalPosition({0.25f, -1.5f, 0.125f}); }},
      {"the board turned", [](Ring& r) { BoardOf(r).SetLocalRotation(AngleAxis(12.0f, {0, 0, 1})); }},
      {"the board grown", [](Ring& r) { BoardOf(r).SetLocalScale(glm::vec3(1.1f)); }},
      {"the slot turned", [](Ring& r) { r.slot(0).Transform().SetLocalRotation(AngleAxis(30.0f, {0, 1, 0})); }},
      {"the holder scaled", [](Ring& r) { r.slot(0).PivotHolder->SetLocalScale(glm::vec3(0.5f)); }},
      {"the spin offset", [](Ring& r) { r.slot(0).SpinTransform->SetLocalPosition({0, 0.2f, 0}); }},
      {"the piece nudged", [](Ring& r) { r.slot(0).Tetra->Transform().SetLocalPosition({0.1f, 0, 0}); }},
      {"another piece", [](Ring& r) { std::swap(r.slot(0).Tetra, r.slot(2).Tetra); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ring leaned(3, kExactFps), fresh(3, kExactFps);
    PutUnderBoard(leaned);
    PutUnderBoard(fresh);
    LeanTo(leaned, 0, 0.3f);
    c.change(leaned);
    c.change(fresh);
    LeanTo(leaned, 0, 0.35f);
    LeanTo(fresh, 0, 0.35f);
    const SlotScript& a = leaned.slot(0);
    const SlotScript& b = fresh.slot(0);
    EXPECT_TRUE(SameBits(a.PivotHolder->LocalPosition(), b.PivotHolder->LocalPosition()));
    EXPECT_TRUE(SameBits(a.PivotHolder->LocalRotation(), b.PivotHolder->LocalRotation()));
    EXPECT_TRUE(SameBits(a.PivotTransform->LocalRotation(), b.PivotTransform->LocalRotation()));
    EXPECT_TRUE(SameBits(a.SpinTransform->LocalRotation(), b.SpinTransform->LocalRotation()));
    const SceneObject& pa = a.Tetra->Transform();
    const SceneObject& pb = b.Tetra->Transform();
    EXPECT_EQ(pa.Parent(), a.SpinTransform);
    EXPECT_TRUE(SameBits(pa.LocalPosition(), pb.LocalPosition()));
    EXPECT_TRUE(SameBits(pa.LocalRotation(), pb.LocalRotation()));
    EXPECT_TRUE(SameBits(pa.LocalScale(), pb.LocalScale()));
    EXPECT_TRUE(SameBits(pa.LocalToWorld(), pb.LocalToWorld()));
  }
}

}  // namespace
}  // namespace zorvane::testing
