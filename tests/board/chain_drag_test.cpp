// A chain's drag logic: thresholds, the cooldown, the lean pause, whole turns, ring ends, blocks and anchors.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

// Names each case of a table after its `name`, in test names and in failures.
struct ByName {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};
template <typename T>
  requires requires(const T& c) { std::string(c.name); }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

// How far the pieces lean per slot spacing of finger travel.
constexpr float kLeanPerSpacing = ChainScript::PARTIAL_MOVE_FACTOR / ChainScript::MOVE_THRESHOLD;
// A drag this long has no cooldown.
constexpr float kLongDrag = ChainScript::MULTI_MOVE_DISTANCE + 50;

// A ring with the chain's reports collected. Leans wait half a second after
// the last drag-made step, and that time starts at 0, so the ring is run
// for a second first; only the time rules' own tests care about the clock.
class DragRing {
 public:
  explicit DragRing(int n = 7, int fps = 60) : ring(n, fps), n_(n) {
    chain().OnMoveMade.Subscribe([this](const Move& m) {
      EXPECT_EQ(m.Chain, &chain());
      reported.push_back(m.Count);
    });
    chain().OnStepMade.Subscribe([this] { ++steps; });
    Frames(60);
  }

  ChainScript& chain() { return ring.chain(); }
  SlotScript* slot(int i) { return &ring.slot(i); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) ring.Tick();
  }

  // Puts the input points on a circle instead of a row, so that every
  // anchor's two neighbours lie on either side of it.
  void LayOnCircle(float radius = 300) {
    for (int i = 0; i < n_; ++i) {
      const double a = 2 * std::numbers::pi * i / n_;
      slot(i)->SetUiPosition({radius * static_cast<float>(std::cos(a)), radius * static_cast<float>(std::sin(a)), 0});
    }
  }

  glm::vec3 Final(const SlotScript* s) { return chain().GetFinalSlotPosition(s); }
  void TakeUp(int i) {
    chain().InitMove(Final(slot(i)));
    ASSERT_EQ(chain().CurrentSlot(), slot(i));
  }
  // The finger `amount` of the way from the anchor to its neighbour at `offset`.
  glm::vec3 Finger(int offset, float amount) {
    const glm::vec3 from = Final(chain().CurrentSlot());
    return from + amount * (Final(chain().GetSlotWithOffset(chain().CurrentSlot(), offset)) - from);
  }
  bool Sample(int offset, float amount, float distance, bool release = false) {
    return chain().ProcessMove(Finger(offset, amount), distance, release);
  }

  // The colours by ring index after `net` clockwise steps from the start.
  std::vector<int> ColorsAfter(int net) const {
    std::vector<int> out;
    for (int i = 0; i < n_; ++i) out.push_back(((i - net) % n_ + n_) % n_ % 7);
    return out;
  }

  // No lean has been applied since the last step (or since the start).
  void ExpectNoLean() {
    for (SlotScript* s : ring.slots()) {
      EXPECT_EQ(s->LastMoveType(), SlotScript::MoveType::Full);
      EXPECT_EQ(s->TargetAnimTime(), 0.0f);
    }
  }
  void ExpectLean(float amount) {
    for (SlotScript* s : ring.slots()) {
      EXPECT_EQ(s->LastMoveType(), SlotScript::MoveType::Partial);
      EXPECT_NEAR(s->TargetAnimTime(), amount, 1e-6);
    }
  }
  // +1 when slot i's roll rig points at the next slot, -1 at the previous one.
  int LeanSide(int i) {
    const float dx = slot(i)->PivotHolder->Position().x - slot(i)->GetPosition().x;
    return dx > 0.25f ? 1 : dx < -0.25f ? -1 : 0;
  }

  Ring ring;
  std::vector<int> reported;
  int steps = 0;

 private:
  int n_;
};

// ---- thresholds ---------------------------------------------------------------

struct ThresholdCase {
  const char* name;
  int offset;      // +1 toward the clockwise neighbour, -1 the other way
  float amount;    // slot spacings from the anchor
  bool release;
  float distance;  // canvas units of the whole drag
  bool steps;
  float lean;  // the lean shown when no step is made; < 0: none at all
};

class ChainDragThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(ChainDragThreshold, StepsOrLeansAndReportsAtTheEnd) {
  const ThresholdCase& c = GetParam();
  DragRing r;
  r.TakeUp(3);
  const glm::vec3 finger = r.Finger(c.offset, c.amount);
  // The rows are about the comparison, so the measured amount must be the row's, to the bit.
  ASSERT_EQ(r.chain().CalculateMoveAmount(r.chain().GetSlotWithOffset(r.slot(3), c.offset), finger), c.amount);

  EXPECT_EQ(r.chain().ProcessMove(finger, c.distance, c.release), c.steps);
  EXPECT_EQ(r.steps, c.steps ? 1 : 0);
  EXPECT_EQ(r.ring.Colors(), r.ColorsAfter(c.steps ? c.offset : 0));
  EXPECT_EQ(r.chain().CurrentSlot(), r.slot(c.steps ? 3 + c.offset : 3));
  EXPECT_EQ(r.chain().CurrentMove().Count, c.steps ? c.offset : 0);
  if (c.steps || c.lean < 0) {
    r.ExpectNoLean();
  } else {
    r.ExpectLean(c.lean);
    r.Frames(5);
    EXPECT_GT(r.slot(3)->AnimTime(), 0.0f);
  }

  r.chain().ResetMove();
  EXPECT_EQ(r.chain().CurrentSlot(), nullptr);
  EXPECT_EQ(r.reported, c.steps ? std::vector<int>{c.offset} : std::vector<int>{});
  r.Frames(120);
  for (SlotScript* s : r.ring.slots()) {
    EXPECT_EQ(s->TargetAnimTime(), 0.0f);
    EXPECT_NEAR(s->AnimTime(), 0.0f, 1e-3);
  }
}

constexpr float k = kLeanPerSpacing;
INSTANTIATE_TEST_SUITE_P(
    Cases, ChainDragThreshold,
    ::testing::Values(ThresholdCase{"HeldAtThreshold", +1, 1.2f, false, 120, true, -1},
                      ThresholdCase{"HeldAtThresholdCounterClockwise", -1, 1.2f, false, 120, true, -1},
                      // Even past the next slot's own threshold a sample makes one step.
                      ThresholdCase{"HeldFarPast", +1, 2.5f, false, 250, true, -1},
                      ThresholdCase{"HeldJustShort", +1, 1.19f, false, 119, false, 1.19f * k},
                      ThresholdCase{"HeldAtReleaseAmount", +1, 0.6f, false, 60, false, 0.6f * k},
                      ThresholdCase{"ReleasedAtThreshold", +1, 0.5f, true, 50, true, -1},
                      ThresholdCase{"ReleasedAtThresholdCounterClockwise", -1, 0.5f, true, 50, true, -1},
                      ThresholdCase{"ReleasedPast", +1, 0.6f, true, 60, true, -1},
                      ThresholdCase{"ReleasedShort", +1, 0.4f, true, 40, false, 0.4f * k},
                      ThresholdCase{"ReleasedShortCounterClockwise", -1, 0.4f, true, 40, false, 0.4f * k},
                      ThresholdCase{"ReleasedJustShort", +1, 0.49f, true, 49, false, 0.49f * k},
                      ThresholdCase{"ReleasedAfterMinimumDrag", +1, 0.6f, true, 20, true, -1},
                      ThresholdCase{"ReleasedAfterTooShortDrag", +1, 0.6f, true, 19.9f, false, -1},
                      ThresholdCase{"ReleasedFarOutAfterTooShortDrag", -1, 1.5f, true, 10, false, -1}),
    ByName{});

// ---- cooldown -------------------------------------------------------------------

struct CooldownCase {
  const char* name;
  int firstStepFrame;   // frames after InitMove (60 per second)
  int secondFrame;      // frames after InitMove
  float secondDistance;
  bool secondSteps;
};

class ChainDragCooldown : public ::testing::TestWithParam<CooldownCase> {};

TEST_P(ChainDragCooldown, ASecondStepWaitsForTheCooldownUnlessTheDragIsLong) {
  const CooldownCase& c = GetParam();
  DragRing r;
  r.TakeUp(3);
  r.Frames(c.firstStepFrame);
  ASSERT_TRUE(r.Sample(+1, 1.2f, 120));
  r.Frames(c.secondFrame - c.firstStepFrame);

  EXPECT_EQ(r.Sample(+1, 1.2f, c.secondDistance), c.secondSteps);
  EXPECT_EQ(r.chain().CurrentMove().Count, c.secondSteps ? 2 : 1);
  EXPECT_EQ(r.chain().CurrentSlot(), r.slot(c.secondSteps ? 5 : 4));
  EXPECT_EQ(r.ring.Colors(), r.ColorsAfter(c.secondSteps ? 2 : 1));
}

// The cooldown is 9 frames at 60 per second; its last frames are avoided so
// that rounding of game time cannot decide a row.
INSTANTIATE_TEST_SUITE_P(Cases, ChainDragCooldown,
                         ::testing::Values(CooldownCase{"NextFrame", 0, 1, 240, false},
                                           CooldownCase{"JustBeforeItEnds", 0, 8, 240, false},
                                           CooldownCase{"AfterItEnds", 0, 10, 240, true},
                                           CooldownCase{"CountedFromTakeUpNotFromTheStep", 4, 10, 240, true},
                                           CooldownCase{"SlowFirstStepLeavesNoWait", 12, 13, 240, true},
                                           CooldownCase{"LiftedByALongDrag", 0, 1, 351, true},
                                           CooldownCase{"NotLiftedAtExactlyTheDistance", 0, 1, 350, false}),
                         ByName{});

TEST(ChainDragCooldownLean, TakingTheChainUpAgainAfterAStepHoldsLeansForTheCooldown) {
  // The drag's step flag lives until the drag ends, so a chain taken up
  // again within the same drag waits out a fresh cooldown before leaning,
  // even though the lean pause after the step has long passed.
  DragRing r;
  r.TakeUp(3);
  ASSERT_TRUE(r.Sample(+1, 1.2f, 120));
  r.Frames(60);
  r.TakeUp(4);
  r.Frames(1);
  EXPECT_FALSE(r.Sample(+1, 0.4f, 40));
  r.ExpectNoLean();
  r.Frames(9);
  EXPECT_FALSE(r.Sample(+1, 0.4f, 40));
  r.ExpectLean(0.4f * kLeanPerSpacing);
}

// ---- lean pause -----------------------------------------------------------------

TEST(ChainDragLeanPause, NoLeanForHalfASecondAfterADragStepButStepsGoOn) {
  DragRing r;
  r.TakeUp(3);
  ASSERT_TRUE(r.Sample(+1, 1.2f, 120));

  r.Frames(15);  // 0.25 s: past the cooldown, inside the pause
  EXPECT_FALSE(r.Sample(+1, 0.4f, 140));
  r.ExpectNoLean();
  ASSERT_TRUE(r.Sample(+1, 1.2f, 240));
  EXPECT_EQ(r.chain().CurrentMove().Count, 2);

  // The pause belongs to the chain, not to the drag: a new drag waits it out too.
  r.chain().ResetMove();
  EXPECT_EQ(r.reported, std::vector<int>{2});
  r.TakeUp(3);
  r.Frames(27);  // 0.45 s after the second step
  EXPECT_FALSE(r.Sample(-1, 0.4f, 40));
  r.ExpectNoLean();
  r.Frames(6);  // 0.55 s
  EXPECT_FALSE(r.Sample(-1, 0.4f, 40));
  r.ExpectLean(0.4f * kLeanPerSpacing);
}

// ---- whole turns and the net count ------------------------------------------------

struct TurnCase {
  const char* name;
  int n;
  const char* steps;  // one '+' (clockwise) or '-' per step, in order
  int count;          // the net count the drag ends with
};

class ChainDragTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(ChainDragTurn, AWholeTurnCountsAsNoMove) {
  const TurnCase& c = GetParam();
  DragRing r(c.n);
  r.LayOnCircle();
  r.TakeUp(0);
  int net = 0;
  for (const char* p = c.steps; *p; ++p) {
    const int offset = *p == '+' ? 1 : -1;
    ASSERT_TRUE(r.Sample(offset, 1.25f, kLongDrag)) << "step " << (p - c.steps);
    net += offset;
    const int count = r.chain().CurrentMove().Count;
    EXPECT_GT(count, -c.n);
    EXPECT_LT(count, c.n);
  }
  EXPECT_EQ(r.chain().CurrentMove().Count, c.count);
  EXPECT_EQ(r.ring.Colors(), r.ColorsAfter(net));
  r.chain().ResetMove();
  EXPECT_EQ(r.reported, c.count ? std::vector<int>{c.count} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainDragTurn,
                         ::testing::Values(TurnCase{"TurnClockwise", 5, "+++++", 0},
                                           TurnCase{"TurnCounterClockwise", 5, "-----", 0},
                                           TurnCase{"TurnOfThree", 3, "+++", 0},
                                           TurnCase{"OneShortOfATurn", 5, "++++", 4},
                                           TurnCase{"OneShortCounterClockwise", 5, "----", -4},
                                           TurnCase{"PastATurn", 6, "+++++++", 1},
                                           TurnCase{"PastATurnCounterClockwise", 4, "-----", -1},
                                           TurnCase{"OneEachWay", 5, "+-", 0},
                                           TurnCase{"BackAndForth", 7, "++-", 1}),
                         ByName{});

TEST(ChainDragCount, EachDragReportsOnlyItsOwnSteps) {
  DragRing r;
  r.TakeUp(3);
  ASSERT_TRUE(r.Sample(+1, 1.2f, 120));
  r.chain().ResetMove();
  r.Frames(60);
  r.TakeUp(3);
  EXPECT_EQ(r.chain().CurrentMove().Count, 0);
  ASSERT_TRUE(r.Sample(-1, 1.2f, 120));
  r.chain().ResetMove();
  r.TakeUp(3);
  r.chain().ResetMove();  // a drag without steps reports nothing
  EXPECT_EQ(r.reported, (std::vector<int>{1, -1}));
}

// ---- which side: equal amounts, ring ends ---------------------------------------------

struct SideCase {
  const char* name;
  int n;
  bool loop;
  int anchor;
  float fingerX;  // canvas units, on the row
  bool release;
  int side;  // the way the pieces lean: +1 clockwise, -1 counter-clockwise
  float lean;
};

class ChainDragSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(ChainDragSide, LeansTowardTheLargerAmountWithoutStepping) {
  const SideCase& c = GetParam();
  DragRing r(c.n);
  r.chain().LoopInput = c.loop;
  r.TakeUp(c.anchor);

  EXPECT_FALSE(r.chain().ProcessMove({c.fingerX, 0, 0}, 200, c.release));
  EXPECT_EQ(r.steps, 0);
  EXPECT_EQ(r.chain().CurrentSlot(), r.slot(c.anchor));
  EXPECT_EQ(r.ring.Colors(), r.ColorsAfter(0));
  r.ExpectLean(c.lean);
  const int mid = c.n / 2;
  EXPECT_EQ(r.LeanSide(mid), c.side);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainDragSide,
    ::testing::Values(SideCase{"FingerOnTheAnchor", 7, true, 3, 300, false, -1, 0},
                      SideCase{"FingerBackOnTheAnchorAtRelease", 7, true, 3, 300, true, -1, 0},
                      SideCase{"TowardClockwise", 7, true, 3, 330, false, +1, 0.3f * k},
                      SideCase{"TowardCounterClockwise", 7, true, 3, 270, false, -1, 0.3f * k},
                      // Without the loop the last slot has no clockwise neighbour (amount 0),
                      // and a finger past the end is behind the counter-clockwise one.
                      SideCase{"PastTheLastSlotHeld", 7, false, 6, 900, false, +1, 0},
                      SideCase{"PastTheLastSlotReleased", 7, false, 6, 900, true, +1, 0},
                      SideCase{"BeforeTheFirstSlot", 7, false, 0, -300, true, -1, 0},
                      // A ring of one is its own neighbour: no direction to measure along.
                      SideCase{"RingOfOne", 1, true, 0, 150, true, 0, 0}),
    ByName{});

TEST(ChainDragRingEnd, WithoutTheLoopTheLastSlotStillStepsBack) {
  DragRing r;
  r.chain().LoopInput = false;
  r.TakeUp(6);
  EXPECT_FALSE(r.chain().ProcessMove({2000, 0, 0}, kLongDrag, false));
  ASSERT_TRUE(r.Sample(-1, 1.2f, 120));
  EXPECT_EQ(r.chain().CurrentSlot(), r.slot(5));
  EXPECT_EQ(r.ring.Colors(), r.ColorsAfter(-1));
}

// ---- blocks -----------------------------------------------------------------------------

struct BlockCase {
  const char* name;
  int targetCount;  // the tutorial's target move
  int blocked;      // the direction refused: +1 clockwise, -1 counter-clockwise
};

class ChainDragDirectionBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ChainDragDirectionBlock, OnlyOneStepTheOtherWay) {
  const BlockCase& c = GetParam();
  DragRing r;
  r.chain().SetDirectionBlock({&r.chain(), c.targetCount});
  ASSERT_EQ(r.chain().DirectionBlock(),
            c.blocked > 0 ? ChainDirection::Clockwise : ChainDirection::CounterClockwise);
  r.TakeUp(3);

  EXPECT_FALSE(r.Sample(c.blocked, 1.5f, 150));
  EXPECT_FALSE(r.Sample(c.blocked, 0.4f, 40));
  EXPECT_FALSE(r.Sample(c.blocked, 0.6f, 60, true));
  r.ExpectNoLean();
  EXPECT_EQ(r.steps, 0);

  const int allowed = -c.blocked;
  ASSERT_TRUE(r.Sample(allowed, 1.2f, 120));
  r.Frames(60);  // past the cooldown and the lean pause
  EXPECT_FALSE(r.Sample(allowed, 1.2f, kLongDrag));
  EXPECT_FALSE(r.Sample(allowed, 0.6f, 60, true));
  EXPECT_FALSE(r.Sample(c.blocked, 1.2f, kLongDrag));
  EXPECT_FALSE(r.Sample(allowed, 0.4f, 40));
  r.ExpectNoLean();
  EXPECT_EQ(r.steps, 1);
  EXPECT_EQ(r.ring.Colors(), r.ColorsAfter(allowed));

  r.chain().ResetMove();
  EXPECT_EQ(r.reported, std::vector<int>{allowed});
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainDragDirectionBlock,
                         ::testing::Values(BlockCase{"ClockwiseTarget", 2, +1},
                                           BlockCase{"CounterClockwiseTarget", -3, -1},
                                           BlockCase{"ZeroTargetRefusesCounterClockwise", 0, -1}),
                         ByName{});

TEST(ChainDragInputBlock, RefusesEverythingUntilCleared) {
  DragRing r;
  r.chain().SetInputBlock();
  r.TakeUp(3);
  EXPECT_FALSE(r.Sample(+1, 1.5f, 150));
  EXPECT_FALSE(r.Sample(+1, 0.4f, 40));
  EXPECT_FALSE(r.Sample(-1, 0.6f, 60, true));
  r.ExpectNoLean();
  r.chain().ClearBlocks();
  EXPECT_TRUE(r.Sample(+1, 1.2f, 120));
}

class ChainDragBlockRolls : public ::testing::TestWithParam<bool> {};

TEST_P(ChainDragBlockRolls, UnderADirectionBlockEverySlotRollsWithTheDefaultData) {
  const bool blocked = GetParam();
  RotationDataObject own;  // outlives the ring: the slots keep its curve
  own.ClockwiseData = RotationData(30, 0, 0, 0, 0, -15);
  own.CounterClockwiseData = RotationData(40, 5, 0, 0, 0, 25);
  DragRing r;
  r.chain().RotationData.assign(7, &own);
  if (blocked) r.chain().SetDirectionBlock({&r.chain(), 1});
  r.TakeUp(3);
  ASSERT_TRUE(r.Sample(-1, 1.2f, 120));
  r.Frames(1);

  const RotationData& want =
      blocked ? r.chain().DefaultRotationData->CounterClockwiseData : own.CounterClockwiseData;
  auto same = [](const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; };
  for (SlotScript* s : r.ring.slots()) {
    const float p = s->SampleCurve();
    EXPECT_TRUE(same(s->PivotTransform->LocalRotation(),
                     SlotScript::MakeRotation(want.PivotAngleX, want.PivotAngleY, want.PivotAngleZ, p)))
        << "slot " << s->Id;
    EXPECT_TRUE(same(s->SpinTransform->LocalRotation(),
                     SlotScript::MakeRotation(want.SpinAngleX, want.SpinAngleY, want.SpinAngleZ, p)))
        << "slot " << s->Id;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainDragBlockRolls, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "Blocked" : "Free");
                         });

// ---- hint target ---------------------------------------------------------------------------

class ChainDragHint : public ::testing::TestWithParam<bool> {};

TEST_P(ChainDragHint, TheEndOfADragHidesTheHintOutsideTheTutorial) {
  const bool tutorial = GetParam();
  DragRing r;
  r.chain().SetTutorialMode(tutorial);
  r.TakeUp(3);
  EXPECT_EQ(r.chain().TargetChainAlpha(), 1.0f);
  ASSERT_TRUE(r.Sample(+1, 1.2f, 120));
  r.chain().ResetMove();
  EXPECT_EQ(r.chain().TargetChainAlpha(), tutorial ? 1.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainDragHint, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "Tutorial" : "Regular");
                         });

// ---- anchors and positions ---------------------------------------------------------------------

struct AnchorCase {
  const char* name;
  glm::vec3 origin;
  int anchor;
  bool triangle;  // three input points: (-100, 0), (0, -100), (100, 0)
};

class ChainDragAnchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(ChainDragAnchor, TakesTheSlotWhoseFinalPositionIsNearest) {
  const AnchorCase& c = GetParam();
  DragRing r(c.triangle ? 3 : 7);
  if (c.triangle) {
    r.slot(0)->SetUiPosition({-100, 0, 0});
    r.slot(1)->SetUiPosition({0, -100, 0});
    r.slot(2)->SetUiPosition({100, 0, 0});
    // Slots 0 and 2 are mirror images, so the origin lies exactly as far from both.
    ASSERT_EQ(glm::distance(r.Final(r.slot(0)), c.origin), glm::distance(r.Final(r.slot(2)), c.origin));
  }
  r.chain().InitMove(c.origin);
  EXPECT_EQ(r.chain().CurrentSlot(), r.slot(c.anchor));
  EXPECT_EQ(r.chain().CurrentMove().Count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainDragAnchor,
    ::testing::Values(AnchorCase{"OnASlot", {300, 0, 0}, 3, false},
                      AnchorCase{"NearerTheLower", {349, 0, 0}, 3, false},
                      AnchorCase{"NearerTheHigher", {351, 0, 0}, 4, false},
                      AnchorCase{"OffTheRow", {380, 90, 0}, 4, false},
                      // Slot 0's final position leans toward the far end it loops to (140).
                      AnchorCase{"NearSlotZerosFinalPosition", {130, 0, 0}, 0, false},
                      AnchorCase{"FarBeforeTheRow", {-1000, 0, 0}, 1, false},
                      AnchorCase{"OnTheLastSlotsInputPoint", {600, 0, 0}, 5, false},
                      AnchorCase{"TieGoesToTheLowerIndex", {0, 100, 0}, 0, true}),
    ByName{});

struct FinalCase {
  const char* name;
  bool loop;
  ChainType family;
  int slot;
  bool bent;  // input points of slots 2, 3, 4 at (0, 0), (100, 50), (300, -100)
  glm::vec3 want;
};

class ChainDragFinalPosition : public ::testing::TestWithParam<FinalCase> {};

TEST_P(ChainDragFinalPosition, WeighsTheSlotAndItsNeighbours) {
  const FinalCase& c = GetParam();
  DragRing r;
  r.chain().LoopInput = c.loop;
  r.chain().ChainType = c.family;
  if (c.bent) {
    r.slot(2)->SetUiPosition({0, 0, 0});
    r.slot(3)->SetUiPosition({100, 50, 0});
    r.slot(4)->SetUiPosition({300, -100, 0});
  }
  const glm::vec3 got = r.Final(r.slot(c.slot));
  EXPECT_NEAR(got.x, c.want.x, 1e-3);
  EXPECT_NEAR(got.y, c.want.y, 1e-3);
  EXPECT_NEAR(got.z, c.want.z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainDragFinalPosition,
    ::testing::Values(FinalCase{"Inside", true, ChainType::LeftRight, 3, false, {300, 0, 0}},
                      FinalCase{"Bent", true, ChainType::LeftRight, 3, true, {120, 10, 0}},
                      FinalCase{"FirstWithLoop", true, ChainType::LeftRight, 0, false, {140, 0, 0}},
                      FinalCase{"LastWithLoop", true, ChainType::LeftRight, 6, false, {460, 0, 0}},
                      FinalCase{"FirstWithoutLoop", false, ChainType::LeftRight, 0, false, {20, 0, 0}},
                      FinalCase{"LastWithoutLoop", false, ChainType::LeftRight, 6, false, {580, 0, 0}},
                      // Flipped slot 3 sits 30 units toward 60 degrees, its neighbours toward -120.
                      FinalCase{"OwnFamilysOffsets", true, ChainType::TopLeftBotRight, 3, false,
                                {303, 3 * std::sqrt(3.0f), 0}}),
    ByName{});

struct AmountCase {
  const char* name;
  bool loop;
  int anchor;
  int offset;
  glm::vec3 finger;
  float want;
};

class ChainDragAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P(ChainDragAmount, ProjectsTheFingerOnTheWayToTheNeighbour) {
  const AmountCase& c = GetParam();
  DragRing r;
  r.chain().LoopInput = c.loop;
  r.TakeUp(c.anchor);
  EXPECT_NEAR(r.chain().CalculateMoveAmount(r.chain().GetSlotWithOffset(r.slot(c.anchor), c.offset), c.finger),
              c.want, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainDragAmount,
                         ::testing::Values(AmountCase{"OneSpacing", true, 3, +1, {400, 0, 0}, 1.0f},
                                           AmountCase{"SidewaysDoesNotCount", true, 3, +1, {350, 80, 0}, 0.5f},
                                           AmountCase{"DepthDoesNotCount", true, 3, +1, {350, 0, 900}, 0.5f},
                                           AmountCase{"OtherSideIsNegative", true, 3, +1, {250, 0, 0}, -0.5f},
                                           AmountCase{"TowardCounterClockwise", true, 3, -1, {250, 0, 0}, 0.5f},
                                           AmountCase{"NoNeighbour", false, 6, +1, {900, 0, 0}, 0.0f}),
                         ByName{});

}  // namespace
}  // namespace zorvane::testing
