// The drag handler on a real board: the angle bands, taps, chain switches
// before the first step, the lock after it, disabled input, blocked chains,
// the invalid-angle error, and the board left with the finger still down.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "tests/input/touch_board.h"

namespace zorvane::testing {
namespace {

using Log = std::vector<std::string>;

// The finger lands on slot 6 (row T 2, L 1, R 1), the middle of the bottom
// row of the side-3 board; the chains of its three rows are all different.
// In the middle of the row the ring's joined ends do not pull the anchor's
// smoothed position or its neighbours' off the slots' own.
constexpr int kLanding = 6;
constexpr int kLeftRight = 2;        // LeftRight chain of row T 2: slots 4 … 8
constexpr int kTopLeftBotRight = 4;  // TopLeftBotRight chain of row L 1
constexpr int kTopRightBotLeft = 7;  // TopRightBotLeft chain of row R 1

glm::vec2 Direction(double degrees) {
  const double r = degrees * std::numbers::pi / 180.0;
  return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
}

class DragHandlerTest : public ::testing::Test {
 protected:
  DragHandlerTest() {
    b.Init();
    b.Frames(60);  // past the half second in which leans are held back
    landing = b.SlotCanvas(kLanding);
    // The canvas distance from the landing slot to its right-hand neighbour
    // along the row, as the chain measures it.
    const ChainScript& lr = b.chain(kLeftRight);
    spacing = lr.GetFinalSlotPosition(&b.slot(7)).x - lr.GetFinalSlotPosition(&b.slot(6)).x;
    for (SlotScript* s : b.board->Slots) pieces.push_back(s->Tetra);
  }

  // A point `spacings` slot spacings to the right of the landing point.
  glm::vec2 Along(float spacings) const { return landing + glm::vec2(spacings * spacing, 0); }
  glm::vec2 Diagonal(float length) const { return landing + length * Direction(60); }
  // The piece of each slot, after `net` clockwise steps of the landing row.
  std::vector<TetraScript*> PiecesAfterRowSteps(int net) const {
    std::vector<TetraScript*> out = pieces;
    const std::vector<int> ring = {4, 5, 6, 7, 8};
    for (size_t i = 0; i < ring.size(); ++i) {
      const size_t from = (i + ring.size() * 4 - static_cast<size_t>(net)) % ring.size();
      out[static_cast<size_t>(ring[i])] = pieces[static_cast<size_t>(ring[from])];
    }
    return out;
  }
  std::vector<TetraScript*> Pieces() const {
    std::vector<TetraScript*> out;
    for (SlotScript* s : b.board->Slots) out.push_back(s->Tetra);
    return out;
  }
  bool TakenUp(int chain) { return b.chain(chain).CurrentSlot() != nullptr; }
  size_t Haptics() { return b.platform->Haptic().Entries().size(); }

  TouchBoard b;
  glm::vec2 landing{0};
  float spacing = 0;
  std::vector<TetraScript*> pieces;
};

TEST_F(DragHandlerTest, LandingPointSelectsItsThreeRows) {
  b.Down(landing);
  EXPECT_EQ(b.handler().InputVecTri(), VecTri(2, 1, 1));
  EXPECT_GT(spacing, 100.0f);  // the drags below are many canvas units long
}

TEST_F(DragHandlerTest, DirectionFoldsIntoAngleBands) {
  b.Down(landing);
  struct Case {
    double theta;  // drag direction, degrees
    float folded;
    int chain;
  };
  const Case cases[] = {
      {0, 22.5f, kLeftRight},
      {180, 22.5f, kLeftRight},
      {22.5, 45, kTopRightBotLeft},
      {-22.5, 0, kLeftRight},
      {60, 82.5f, kTopRightBotLeft},
      {90, 112.5f, kTopLeftBotRight},
      {-90, 112.5f, kTopLeftBotRight},
      {120, 142.5f, kTopLeftBotRight},
      {157.5, 0, kLeftRight},
      {-157.5, 45, kTopRightBotLeft},  // the opposite of 22.5
  };
  for (const Case& c : cases) {
    const glm::vec2 v = Direction(c.theta);
    EXPECT_EQ(DragHandler::GetAngle(v), c.folded) << c.theta << "°";
    EXPECT_EQ(b.handler().GetChain(v), &b.chain(c.chain)) << c.theta << "°";
  }
  EXPECT_EQ(DragHandler::GetAngle({0, 0}), 22.5f);  // no direction counts as horizontal
  EXPECT_EQ(DragHandler::GetAngle({-1, -0.0f}), 22.5f);
  EXPECT_EQ(DragHandler::GetAngle({3e38f, 3e38f}), 67.5f);  // no overflow on the way
}

TEST_F(DragHandlerTest, BandEdgesBelongToTheBandAbove) {
  b.Down(landing);
  struct Case {
    float folded;
    int chain;
  };
  const Case cases[] = {
      {0, kLeftRight},   {22.5f, kLeftRight},          {44.999f, kLeftRight},
      {45, kTopRightBotLeft}, {112.49f, kTopRightBotLeft}, {112.5f, kTopLeftBotRight},
      {179.999f, kTopLeftBotRight},
  };
  for (const Case& c : cases) EXPECT_EQ(b.handler().GetChainForAngle(c.folded), &b.chain(c.chain)) << c.folded;
}

TEST_F(DragHandlerTest, AngleOutsideEveryBandIsTheOneError) {
  b.Down(landing);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    glm::vec2 v;
    const char* message;
  };
  const Case cases[] = {
      {{nan, 1}, "Invalid direction angle nan"},
      {{std::numeric_limits<float>::infinity(), 0}, "Invalid direction angle nan"},
  };
  for (const Case& c : cases) {
    try {
      b.handler().GetChain(c.v);
      ADD_FAILURE() << "no error for " << c.v.x << ", " << c.v.y;
    } catch (const InvalidDirectionAngleError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  try {
    b.handler().GetChainForAngle(180);
    ADD_FAILURE() << "no error for 180";
  } catch (const InvalidDirectionAngleError& e) {
    EXPECT_STREQ(e.what(), "Invalid direction angle 180");
  }
}

TEST_F(DragHandlerTest, TapTakesUpTheRowChainAndMakesNoMove) {
  const size_t before = Haptics();
  b.Down(landing);
  EXPECT_EQ(Haptics(), before + 1);
  b.Up(landing);  // the release sample has the zero vector
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(kLeftRight));
  EXPECT_EQ(b.handler().SelectedChain(), nullptr);
  EXPECT_FALSE(TakenUp(kLeftRight));  // reset at the end
  EXPECT_EQ(b.chain(kLeftRight).TargetChainAlpha(), 0);
  EXPECT_EQ(b.log, (Log{"select on", "finished", "select off"}));
  EXPECT_EQ(Pieces(), pieces);
}

TEST_F(DragHandlerTest, TurningBeforeAStepMovesToTheHorizontalChain) {
  b.Down(landing);
  b.DragTo(Diagonal(30));
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(kTopRightBotLeft));
  EXPECT_TRUE(TakenUp(kTopRightBotLeft));

  b.DragTo(landing + glm::vec2(40, 0));
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(kLeftRight));
  EXPECT_FALSE(TakenUp(kTopRightBotLeft));
  // Anchored at the finger's position at the switch: still nearest the landing slot.
  EXPECT_EQ(b.chain(kLeftRight).CurrentSlot(), &b.slot(kLanding));
  EXPECT_EQ(b.log, (Log{"select on"}));

  b.DragTo(Along(1.25f));
  EXPECT_EQ(b.handler().SelectedChain(), &b.chain(kLeftRight));
  EXPECT_EQ(Pieces(), PiecesAfterRowSteps(1));
  b.Up(Along(1.25f));
  EXPECT_EQ(b.log, (Log{"select on", "finished", "move 2 1", "select off"}));
}

TEST_F(DragHandlerTest, AfterAStepTurningKeepsTheChain) {
  b.Down(landing);
  b.DragTo(Along(0.2f));  // takes the row up, anchored on the landing slot
  b.DragTo(Along(1.25f));
  ASSERT_EQ(b.handler().SelectedChain(), &b.chain(kLeftRight));

  b.DragTo(Along(1.25f) + 100.0f * Direction(90));  // straight up: row L's chain, were it free
  b.DragTo(Along(1.25f) + 100.0f * Direction(60));
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(kLeftRight));
  EXPECT_FALSE(TakenUp(kTopLeftBotRight));
  EXPECT_FALSE(TakenUp(kTopRightBotLeft));
  EXPECT_EQ(Pieces(), PiecesAfterRowSteps(1));

  // Back along the row, once the cooldown after take-up is over: a step the other way.
  b.Frames(12);
  b.DragTo(Along(-0.3f));
  EXPECT_EQ(Pieces(), pieces);
  EXPECT_EQ(b.chain(kLeftRight).CurrentMove().Count, 0);
  b.Up(Along(-0.3f));
  EXPECT_EQ(b.log, (Log{"select on", "finished", "select off"}));  // net move 0: none reported
}

TEST_F(DragHandlerTest, StepThenReleaseMakesNoReleaseStep) {
  b.Down(landing);
  b.DragTo(Along(0.2f));
  b.DragTo(Along(1.25f));
  ASSERT_EQ(b.handler().SelectedChain(), &b.chain(kLeftRight));
  // Lifted far to the left, off the board and the screen: a release sample
  // would step back, many spacings behind the new anchor.
  b.Up(Along(-20));
  EXPECT_EQ(Pieces(), PiecesAfterRowSteps(1));
  EXPECT_EQ(b.log, (Log{"select on", "finished", "move 2 1", "select off"}));
  EXPECT_FALSE(TakenUp(kLeftRight));
}

TEST_F(DragHandlerTest, ReleasePastHalfASpacingSteps) {
  b.Down(landing);
  b.DragTo(Along(0.3f));
  b.Up(Along(0.6f));
  EXPECT_EQ(Pieces(), PiecesAfterRowSteps(1));
  EXPECT_EQ(b.log, (Log{"select on", "finished", "move 2 1", "select off"}));
}

TEST_F(DragHandlerTest, TouchBegunWithInputDisabledIsIgnored) {
  const size_t before = Haptics();
  b.surface->DisableInput();
  b.Down(landing);
  b.surface->EnableInput();  // too late for this touch
  b.DragTo(Along(1.25f));
  b.Up(Along(1.25f));
  EXPECT_TRUE(b.log.empty());
  EXPECT_EQ(Haptics(), before);
  EXPECT_EQ(b.handler().PreviousChain(), nullptr);
  for (ChainScript* c : b.board->Chains) EXPECT_EQ(c->CurrentSlot(), nullptr);
  EXPECT_EQ(Pieces(), pieces);

  b.Down(landing);  // the next touch counts
  EXPECT_EQ(b.log, (Log{"select on"}));
}

TEST_F(DragHandlerTest, InputBlockedChainIgnoresSamples) {
  b.chain(kLeftRight).SetInputBlock();
  b.Down(landing);
  b.DragTo(Along(1.25f));
  EXPECT_EQ(b.handler().PreviousChain(), nullptr);
  EXPECT_FALSE(TakenUp(kLeftRight));

  // A chain taken up stays so while the blocked one is asked for, and is
  // reset when the finger lifts.
  b.DragTo(Diagonal(30));
  b.DragTo(Along(1.25f));
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(kTopRightBotLeft));
  EXPECT_TRUE(TakenUp(kTopRightBotLeft));
  b.Up(Along(1.25f));
  EXPECT_FALSE(TakenUp(kTopRightBotLeft));
  EXPECT_EQ(Pieces(), pieces);
  EXPECT_EQ(b.log, (Log{"select on", "finished", "select off"}));
}

TEST_F(DragHandlerTest, InvalidAngleAbandonsOnlyThatEvent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  b.Down(landing);
  b.DragTo(Diagonal(30));
  SlotScript* anchor = b.chain(kTopRightBotLeft).CurrentSlot();

  ::testing::internal::CaptureStderr();
  b.DragTo({nan, nan});
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Invalid direction angle nan"), std::string::npos) << logged;
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(kTopRightBotLeft));
  EXPECT_EQ(b.chain(kTopRightBotLeft).CurrentSlot(), anchor);

  b.DragTo(landing + glm::vec2(40, 0));  // the touch goes on as before
  EXPECT_EQ(b.handler().PreviousChain(), &b.chain(kLeftRight));

  // A lift with no direction is abandoned: the board is not told, the chain stays up.
  ::testing::internal::CaptureStderr();
  b.Up({nan, nan});
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Invalid direction angle nan"), std::string::npos);
  EXPECT_EQ(b.log, (Log{"select on"}));
  EXPECT_TRUE(TakenUp(kLeftRight));

  b.Up(landing + glm::vec2(40, 0));
  EXPECT_EQ(b.log, (Log{"select on", "finished", "select off"}));
  EXPECT_FALSE(TakenUp(kLeftRight));
  EXPECT_EQ(Pieces(), pieces);
}

// The board left while a finger may be on it (the way back to the menu):
// the touch ends there as its release would, where the finger was last
// seen, and the rest of the finger's doings, or a new touch, change nothing.
struct LeaveCase {
  const char* name;
  bool down;                  // a finger went down on the landing slot
  std::vector<float> drags;   // then dragged to these spacings along its row
  bool lifted;                // and was lifted there before the board was left
  int steps;                  // the row's steps once the board is left
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class DragHandlerLeave : public DragHandlerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DragHandlerLeave, EndsTheTouchAsItsReleaseWouldAndTakesNoMore) {
  const LeaveCase& c = GetParam();
  float at = 0;
  if (c.down) b.Down(landing);
  for (float d : c.drags) b.DragTo(Along(at = d));
  if (c.lifted) b.Up(Along(at));
  b.surface->Leave();
  Log told;
  if (c.down) told = {"select on", "finished"};
  if (c.steps) told.push_back("move 2 " + std::to_string(c.steps));
  if (c.down) told.push_back("select off");
  EXPECT_EQ(b.log, told);
  EXPECT_EQ(Pieces(), PiecesAfterRowSteps(c.steps));
  EXPECT_FALSE(TakenUp(kLeftRight));

  // The finger goes on and lifts while the screen fades; then a new touch.
  b.Frames(12);
  b.DragTo(Along(at + 1.3f));
  b.Up(Along(at + 1.3f));
  b.Down(landing);
  b.DragTo(Along(1.25f));
  b.Up(Along(1.25f));
  EXPECT_EQ(b.log, told);
  EXPECT_EQ(Pieces(), PiecesAfterRowSteps(c.steps));
}

INSTANTIATE_TEST_SUITE_P(
    Touches, DragHandlerLeave,
    ::testing::Values(LeaveCase{"AfterAStep", true, {0.2f, 1.25f}, false, 1},
                      LeaveCase{"LeaningPastHalfASpacing", true, {0.3f, 0.6f}, false, 1},
                      LeaveCase{"LeaningShortOfHalfASpacing", true, {0.3f}, false, 0},
                      LeaveCase{"AfterTheFingerLifted", true, {0.2f, 1.25f}, true, 1},
                      LeaveCase{"WithNoTouch", false, {}, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zorvane::testing
