// Chains: whole steps, rotation data per ring index, step notifications and effects, focus, the hint graphic, neighbour look-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/rotation.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

// Gives the angle of the turn between two rotations. The dot product of unit quaternions is the
// cosine of half that angle, so a dot of 0.5 means acos 60 degrees and a result of 120.
float QuatAngleDegrees(const glm::quat& a, const glm::quat& b) {
  // abs is needed because q and -q are the same rotation. min keeps a dot product rounded slightly
  // above 1 from turning acos into NaN.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

// Returns the piece pointers in slot order. Comparing pointers tells a piece that moved from one
// that was merely recoloured.
std::vector<TetraScript*> Pieces(Ring& ring) {
  std::vector<TetraScript*> out;
  for (SlotScript* s : ring.slots()) out.push_back(s->Tetra);
  return out;
}

// Narrows a Ring's chain to its first `ringLength` slots; the rest of the
// Ring's slots stay on the board (AllSlots) but off this chain.
void NarrowRing(Ring& ring, int ringLength) {
  ChainScript& chain = ring.chain();
  // ringLength must not exceed the number of slots in the ring, or the end iterator runs past the
  // list.
  chain.Slots.assign(ring.slots().begin(), ring.slots().begin() + ringLength);
  chain.AllSlots = ring.slots();
  // Init runs last, once both lists are in place, so the chain is set up from the shortened ring.
  chain.Init(nullptr);
}

// A ring length and a LoopInput setting; the expected result depends on the length alone.
struct StepCase {
  int n;
  bool loopInput;
};

class ChainFullMove : public ::testing::TestWithParam<StepCase> {};

// Pieces are handed on, not recoloured: the piece objects themselves move,
// and the wrap from the last slot to slot 0 happens whatever LoopInput says.
TEST_P(ChainFullMove, ClockwiseShiftsUpAndCounterClockwiseShiftsBack) {
  const StepCase c = GetParam();
  Ring ring(c.n);
  ring.chain().LoopInput = c.loopInput;
  int steps = 0, moves = 0;
  ring.chain().OnStepMade.Subscribe([&] { ++steps; });
  ring.chain().OnMoveMade.Subscribe([&](const Move&) { ++moves; });
  const std::vector<TetraScript*> start = Pieces(ring);

  ring.chain().FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  std::vector<TetraScript*> shifted;
  // Slot i should hold the piece that was in slot i - 1. Adding n before the modulus keeps slot 0
  // from giving a negative index: with n = 3 it takes (0 + 2) % 3 = 2, the last piece. With n = 1
  // the piece stays where it is.
  for (int i = 0; i < c.n; ++i) shifted.push_back(start[static_cast<size_t>((i + c.n - 1) % c.n)]);
  EXPECT_EQ(Pieces(ring), shifted);
  // Handing a piece on also means reparenting it. A piece left under its old slot's transform
  // would roll with the wrong slot.
  for (SlotScript* s : ring.slots()) EXPECT_EQ(s->Tetra->Transform().Parent(), s->SpinTransform);
  EXPECT_EQ(steps, 1);

  ring.chain().FullMoveCounterClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  // One step back must undo one step forward exactly, down to the same piece objects.
  EXPECT_EQ(Pieces(ring), start);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(moves, 0);  // only the end of a drag reports a move
}

// A ring of two swaps its pieces in either direction, and a ring of one moves nothing yet must
// still announce both steps.
INSTANTIATE_TEST_SUITE_P(Chain, ChainFullMove,
                         ::testing::Values(StepCase{3, true}, StepCase{3, false}, StepCase{2, false},
                                           StepCase{5, true}, StepCase{1, true}, StepCase{1, false}),
                         [](const auto& p) {
                           return "Ring" + std::to_string(p.param.n) + (p.param.loopInput ? "Looped" : "Open");
                         });

// The same shift seen through colours, with the expected order written out rather than computed as
// in ChainFullMove.
TEST(ChainStep, ThreePiecesABCBecomeCABAndBack) {
  Ring ring(3);  // colours 0, 1, 2
  ring.chain().FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  EXPECT_EQ(ring.Colors(), (std::vector<int>{2, 0, 1}));
  ring.chain().FullMoveCounterClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  EXPECT_EQ(ring.Colors(), (std::vector<int>{0, 1, 2}));
}

// Distinct angle sets, so the rig shows which asset a slot rolled with.
struct RollAssets {
  RotationDataObject first, third;
  RollAssets() {
    first.ClockwiseData = RotationData(20, 5, 0, 0, 40, 0);
    first.CounterClockwiseData = RotationData(-35, 0, 10, 0, -15, 0);
    third.ClockwiseData = RotationData(0, 0, 60, 25, 0, 0);
    third.CounterClockwiseData = RotationData(75, 0, 0, 0, 0, -30);
  }
};

// Three entries on a ring of five cover the three sources of an answer: an entry of its own (0 and
// 2), a null entry (1) and an index past the end of the list (3 and 4).
TEST(ChainRotationData, AShortListFallsBackToTheDefaultForTheRest) {
  const RollAssets assets;
  Ring ring(5);
  ChainScript& chain = ring.chain();
  // The chain is given pointers to these assets, so they are declared before the ring and outlive
  // it.
  chain.RotationData = {&assets.first, nullptr, &assets.third};
  const RotationDataObject* def = chain.DefaultRotationData;
  const std::vector<const RotationDataObject*> expected = {&assets.first, def, &assets.third, def, def};
  // Addresses are compared, so a different asset that happened to hold equal angles would not
  // pass.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(&chain.GetRotationData(i), expected[static_cast<size_t>(i)]) << i;
  // Indices off either end of the ring must answer with the default too, not read outside the
  // list.
  EXPECT_EQ(&chain.GetRotationData(-1), def);
  EXPECT_EQ(&chain.GetRotationData(99), def);

  // While a direction block is set, even the indices with their own asset use the default.
  // Clearing it brings the list back without assigning it again.
  chain.SetDirectionBlock({&chain, -1});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(&chain.GetRotationData(i), def) << "blocked " << i;
  chain.ClearBlocks();
  EXPECT_EQ(&chain.GetRotationData(0), &assets.first);
}

// Full kinds make a whole step and hand the pieces on; lean kinds only start the roll by a partial
// amount.
enum class Kind { FullClockwise, FullCounterClockwise, LeanClockwise, LeanCounterClockwise };

struct RollCase {
  const char* name;
  Kind kind;
  bool directionBlock;
};

class ChainRoll : public ::testing::TestWithParam<RollCase> {};

// What each slot's rig shows after the move: the angles of its own index's
// asset (the counter-clockwise set only for counter-clockwise steps), scaled
// by the slot's eased progress.
TEST_P(ChainRoll, EachSlotRollsWithTheAnglesOfItsIndex) {
  const RollCase& c = GetParam();
  const RollAssets assets;
  // Four slots give two with their own asset, one with a null entry and one beyond the list.
  Ring ring(4);
  ChainScript& chain = ring.chain();
  chain.RotationData = {&assets.first, nullptr, &assets.third};
  if (c.directionBlock) chain.SetDirectionBlock({&chain, 1});
  switch (c.kind) {
    case Kind::FullClockwise: chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false); break;
    case Kind::FullCounterClockwise: chain.FullMoveCounterClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false); break;
    case Kind::LeanClockwise: chain.PartialMoveClockwise(ChainScript::PARTIAL_MOVE_FACTOR); break;
    case Kind::LeanCounterClockwise: chain.PartialMoveCounterClockwise(ChainScript::PARTIAL_MOVE_FACTOR); break;
  }
  // The rig is posed by the frame update, so one tick has to pass before its rotations can be
  // compared.
  ring.Tick();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("ring index " + std::to_string(i));
    const RotationDataObject* asset = chain.DefaultRotationData;
    if (!c.directionBlock && i == 0) asset = &assets.first;
    if (!c.directionBlock && i == 2) asset = &assets.third;
    // A counter-clockwise lean is expected to use the clockwise angles; only the full
    // counter-clockwise step picks the other set.
    const RotationData& d =
        c.kind == Kind::FullCounterClockwise ? asset->CounterClockwiseData : asset->ClockwiseData;
    SlotScript& s = ring.slot(i);
    const float progress = s.SampleCurve();
    // Near zero progress every asset gives almost no rotation, and the comparisons below would
    // pass with the wrong angles.
    ASSERT_GT(progress, 0.01f);
    // Pivot and spin are compared separately, so angles applied to the wrong transform show up.
    EXPECT_LT(QuatAngleDegrees(s.PivotTransform->LocalRotation(),
                               SlotScript::MakeRotation(d.PivotAngleX, d.PivotAngleY, d.PivotAngleZ, progress)),
              1e-2f);
    EXPECT_LT(QuatAngleDegrees(s.SpinTransform->LocalRotation(),
                               SlotScript::MakeRotation(d.SpinAngleX, d.SpinAngleY, d.SpinAngleZ, progress)),
              1e-2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Chain, ChainRoll,
                         ::testing::Values(RollCase{"FullClockwise", Kind::FullClockwise, false},
                                           RollCase{"FullCounterClockwise", Kind::FullCounterClockwise, false},
                                           RollCase{"LeanClockwise", Kind::LeanClockwise, false},
                                           RollCase{"LeanCounterClockwise", Kind::LeanCounterClockwise, false},
                                           RollCase{"BlockedFullCounterClockwise", Kind::FullCounterClockwise, true},
                                           RollCase{"BlockedLeanClockwise", Kind::LeanClockwise, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The parameter is the tutorialAutoMove flag handed to the step.
class ChainStepEffects : public ::testing::TestWithParam<bool> {};

// A demonstration step is announced at once but its snap and buzz follow
// 0.1 s later, so they land when the roll is seen rather than when it starts.
TEST_P(ChainStepEffects, StepIsAnnouncedAtOnceAndTheHapticFollowsADemonstrationLate) {
  const bool tutorialAutoMove = GetParam();
  Ring ring(3);
  RecordingHaptics& haptics = ring.platform().Haptic();
  // Drops whatever was recorded while the ring was built, so the counts below belong to this step
  // alone.
  haptics.Clear();
  int steps = 0;
  ring.chain().OnStepMade.Subscribe([&] { ++steps; });
  const double t0 = ring.rt().Now();

  ring.chain().FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, tutorialAutoMove);
  EXPECT_EQ(steps, 1);
  if (tutorialAutoMove) {
    EXPECT_TRUE(haptics.Entries().empty());
  } else {
    ASSERT_EQ(haptics.Entries().size(), 1u);
    // No tick has passed since t0, so the request must carry exactly the same time.
    EXPECT_DOUBLE_EQ(haptics.Entries()[0].time, t0);
  }

  while (ring.rt().Now() < t0 + 0.3) ring.Tick();
  // 0.3 s is well past the 0.1 s delay, so a second, unwanted buzz would have been recorded by
  // now.
  ASSERT_EQ(haptics.Entries().size(), 1u);
  const RecordingHaptics::Entry& e = haptics.Entries()[0];
  EXPECT_EQ(e.kind, HapticKind::Vibrate);
  if (tutorialAutoMove) {
    EXPECT_GE(e.time, t0 + 0.1 - 1e-9);
    // Delays are noticed on a frame, so the effect may come up to one frame late: between 0.1 and
    // about 0.117 s after the step.
    EXPECT_LE(e.time, t0 + 0.1 + 1.0 / 60 + 1e-9);
  }
  // The delayed effect must not announce the step a second time.
  EXPECT_EQ(steps, 1);
}

INSTANTIATE_TEST_SUITE_P(Chain, ChainStepEffects, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "Demonstration" : "Played"); });

// Focus lights the ring and dims the rest of the board; StopFocus brings
// every piece back, on the ring or not.
TEST(ChainFocus, StopFocusReturnsEveryPieceToItsNormalColour) {
  const BoardColorObject palette = MakeBoardPalette();
  // settle runs the frames, because a bare ring and a whole board are ticked differently. A failed
  // ASSERT leaves only this lambda, so the remaining chains are still checked.
  auto check = [&](ChainScript& chain, const std::function<void()>& settle, const BoardColorObject& colors) {
    // Without slots off the ring, the dimmed half of the expectation would go untested.
    ASSERT_FALSE(chain.GetOtherSlots().empty());
    chain.Focus();
    settle();
    for (SlotScript* s : chain.AllSlots) {
      const ElementColorObject& e = colors[s->Tetra->ElementColor];
      // RingIndex is negative for a slot that is on the board but not on this chain.
      const Color expected = chain.RingIndex(s) >= 0 ? e.DefaultColor : e.FadedColor;
      EXPECT_LT(glm::length(s->Tetra->ShownColor() - expected), 1e-3f) << s->Id;
    }
    chain.StopFocus();
    settle();
    for (SlotScript* s : chain.AllSlots) {
      const Color normal = colors[s->Tetra->ElementColor].DefaultColor;
      // The target must be the exact palette colour, while the shown colour eases toward it and is
      // compared with a tolerance.
      EXPECT_EQ(s->Tetra->TargetColor(), normal) << s->Id;
      EXPECT_LT(glm::length(s->Tetra->ShownColor() - normal), 1e-3f) << s->Id;
    }
  };

  {
    SCOPED_TRACE("a ring of three on a board of five");
    Ring ring(5);
    NarrowRing(ring, 3);
    check(ring.chain(), [&] { for (int i = 0; i < 120; ++i) ring.Tick(); }, palette);
  }
  for (const char* scene : {"EasyScene", "HardScene"}) {
    SCOPED_TRACE(scene);
    BoardRun run(scene);
    for (ChainScript* chain : {run.board().Chains.front(), run.board().Chains.back()})
      check(*chain, [&] { run.Frames(120); }, *run.board().BoardColor);
  }
}

struct HintCase {
  const char* name;
  int fps;
  bool hintsOn;
  bool drag;  // take the chain up as a drag does, rather than force the hint
};

class ChainHint : public ::testing::TestWithParam<HintCase> {};

// alpha ← alpha + (factor · target − alpha) · min(1, dt · 8), colour untouched.
TEST_P(ChainHint, AlphaEasesTowardTheFactoredTarget) {
  const HintCase& c = GetParam();
  Ring ring(3, c.fps);
  ChainScript& chain = ring.chain();
  SpriteRenderer& hint = *chain.ChainRenderer;
  // Alpha starts at 0, and the three other channels differ so that a change or swap among them is
  // caught below.
  hint.color = {0.2f, 0.4f, 0.6f, 0};
  c.hintsOn ? chain.HintEnabled() : chain.HintDisabled();
  if (c.drag)
    chain.InitMove(ring.slot(1).GetUiPosition());
  else
    chain.ForceHint();
  const float factor = c.hintsOn ? 1.0f : 0.0f;
  // At 60 fps t is 8 / 60, about 0.133. At 5 fps 8 / 5 is capped to 1, so the alpha arrives in a
  // single frame instead of overshooting.
  const float t = std::min(1.0f, 8.0f / static_cast<float>(c.fps));
  float expected = 0;
  for (int i = 0; i < 3; ++i) {
    ring.Tick();
    // With hints on at 60 fps the first three frames give about 0.133, 0.249 and 0.349.
    expected += (factor - expected) * t;
    EXPECT_NEAR(hint.color.a, expected, 1e-5f) << "frame " << i;
  }
  for (int i = 0; i < 3 * c.fps; ++i) ring.Tick();
  EXPECT_NEAR(hint.color.a, factor, 1e-4f);
  if (!c.hintsOn) {
    // With hints off the alpha starts at its target, so it must not move at all and exact equality
    // holds.
    EXPECT_EQ(hint.color.a, 0.0f);
  }
  EXPECT_EQ(glm::vec3(hint.color), glm::vec3(0.2f, 0.4f, 0.6f));

  // Letting go (or the tutorial's StopHint) fades it back out.
  c.drag ? chain.ResetMove() : chain.StopHint();
  for (int i = 0; i < 3 * c.fps; ++i) ring.Tick();
  // Easing alone would leave a tiny remainder, since each frame at 60 fps only multiplies the
  // alpha by 13/15. Exact zero requires the fade to settle fully.
  EXPECT_EQ(hint.color.a, 0.0f);  // gone, not faint
}

INSTANTIATE_TEST_SUITE_P(Chain, ChainHint,
                         ::testing::Values(HintCase{"ForcedOn", 60, true, false},
                                           HintCase{"ForcedOff", 60, false, false},
                                           HintCase{"DragOn", 60, true, true},
                                           HintCase{"DragOff", 60, false, true},
                                           HintCase{"SlowFramesJumpStraightThere", 5, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Changing the setting has to act on a hint already on screen, with no StopHint in between.
TEST(ChainHintSetting, TurningHintsOffFadesAShownHintOut) {
  Ring ring(3);
  ChainScript& chain = ring.chain();
  chain.ForceHint();
  for (int i = 0; i < 120; ++i) ring.Tick();
  ASSERT_NEAR(chain.ChainRenderer->color.a, 1, 1e-4f);
  chain.HintDisabled();
  ring.Tick();
  // The first frame takes off 8 / 60 of the full alpha, leaving about 0.867, so the hint fades
  // rather than vanishes.
  EXPECT_NEAR(chain.ChainRenderer->color.a, 1 - 8.0f / 60, 1e-5f);
  for (int i = 0; i < 120; ++i) ring.Tick();
  EXPECT_NEAR(chain.ChainRenderer->color.a, 0, 1e-4f);
}

TEST(ChainLookUp, NeighboursWrapOnlyWithLoopInput) {
  Ring ring(4);
  NarrowRing(ring, 3);  // slot 3 is on the board but not on this ring
  ChainScript& chain = ring.chain();
  SlotScript* s[4] = {&ring.slot(0), &ring.slot(1), &ring.slot(2), &ring.slot(3)};
  // One look-up with its expected answer for each LoopInput setting. Slot 2 with offset 1 gives
  // slot 0 when looped and null when open.
  struct Case {
    int slot, offset;
    SlotScript* looped;
    SlotScript* open;
  };
  const Case cases[] = {
      {0, 1, s[1], s[1]},  {0, -1, s[2], nullptr}, {1, 1, s[2], s[2]},       {1, -1, s[0], s[0]},
      {2, 1, s[0], nullptr}, {2, -1, s[1], s[1]},  {3, 1, nullptr, nullptr}, {3, -1, nullptr, nullptr},
  };
  for (bool loop : {true, false}) {
    // LoopInput is changed without another Init, so the look-ups must read its current value.
    chain.LoopInput = loop;
    for (const Case& c : cases) {
      SCOPED_TRACE("slot " + std::to_string(c.slot) + " offset " + std::to_string(c.offset) +
                   (loop ? " looped" : " open"));
      SlotScript* expected = loop ? c.looped : c.open;
      EXPECT_EQ(chain.GetSlotWithOffset(s[c.slot], c.offset), expected);
      // A positive offset is clockwise; the named look-ups must agree with the offset form.
      EXPECT_EQ(c.offset > 0 ? chain.GetClockwiseSlot(s[c.slot]) : chain.GetCounterClockwiseSlot(s[c.slot]),
                expected);
    }
  }
}

// Looped, both offsets wrap from slot 0 to slot 0. The first two checks rely on the ring starting
// with LoopInput on.
TEST(ChainLookUp, ARingOfOneIsItsOwnNeighbourOnlyWhenLooped) {
  Ring ring(1);
  SlotScript* only = &ring.slot(0);
  EXPECT_EQ(ring.chain().GetClockwiseSlot(only), only);
  EXPECT_EQ(ring.chain().GetCounterClockwiseSlot(only), only);
  ring.chain().LoopInput = false;
  EXPECT_EQ(ring.chain().GetClockwiseSlot(only), nullptr);
  EXPECT_EQ(ring.chain().GetCounterClockwiseSlot(only), nullptr);
}

}  // namespace
}  // namespace zorvane::testing
