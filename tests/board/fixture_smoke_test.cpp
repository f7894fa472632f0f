// The fixtures themselves: a started board and a bare ring.
#include <gtest/gtest.h>

#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

TEST(BoardFixture, BothBoardsStartSolvedInTheTutorialOnAFreshStore) {
  for (const char* name : {"EasyScene", "HardScene"}) {
    BoardRun run(name);
    EXPECT_TRUE(run.board().IsSolved()) << name;
    EXPECT_EQ(run.board().GetState(), BoardScript::State::Tutorial) << name;
  }
}

TEST(RingFixture, BuildsAnInitialisedRing) {
  Ring ring(3);
  EXPECT_EQ(ring.Colors(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(ring.chain().GetClockwiseSlot(&ring.slot(2)), &ring.slot(0));
}

}  // namespace
}  // namespace zorvane::testing
