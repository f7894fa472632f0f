// Where the keyboard's highlight goes: the rules on small sets of chains,
// then on both real boards, where every row of a family must be reachable
// by the arrows from the first one the highlight takes.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/board_script.h"
#include "input/chain_navigation.h"
#include "input/key_play_script.h"
#include "platform/core/prefs.h"
#include "tests/board/board_fixture.h"

namespace zorvane {
namespace {

constexpr ChainType LR = ChainType::LeftRight;
constexpr ChainType TLBR = ChainType::TopLeftBotRight;
constexpr ChainType TRBL = ChainType::TopRightBotLeft;

const glm::vec2 LEFT{-1, 0}, RIGHT{1, 0}, UP{0, 1}, DOWN{0, -1};

// Three horizontal rows stacked up, shortest on top, and a diagonal family
// whose centres climb to the right at 30 degrees, as on the triangle.
std::vector<ChainPlace> Board() {
  return {
      {LR, {0, 0}, 5},      {LR, {0, 100}, 3},    {LR, {0, 200}, 1},  // 0, 1, 2
      {TLBR, {-87, 50}, 3}, {TLBR, {0, 100}, 5},  {TLBR, {87, 150}, 1},  // 3, 4, 5
  };
}

struct ArrowCase {
  const char* name;
  std::vector<ChainPlace> chains;
  size_t from;
  glm::vec2 direction;
  std::optional<size_t> to;
};

TEST(ChainNavigation, ArrowsPickTheNearestChainOfTheFamilyTheirWay) {
  const ArrowCase cases[] = {
      {"up from the bottom row", Board(), 0, UP, 1},
      {"down from the top row", Board(), 2, DOWN, 1},
      {"up from the top row: nothing above", Board(), 2, UP, std::nullopt},
      // The TLBR chain at (0, 100) lies straight above row 0 but is of another family.
      {"left among horizontal rows: none lies that way", Board(), 1, LEFT, std::nullopt},
      {"right among horizontal rows", Board(), 1, RIGHT, std::nullopt},
      {"right along a diagonal family", Board(), 4, RIGHT, 5},
      {"up along a diagonal family", Board(), 4, UP, 5},
      {"left along a diagonal family", Board(), 4, LEFT, 3},
      {"down along a diagonal family", Board(), 4, DOWN, 3},
      // (100, 40) and (100, -40) are as far; the one nearer the arrow's line wins, listed first or not.
      {"a tie goes to the straighter", {{LR, {0, 0}, 1}, {LR, {100, -40}, 1}, {LR, {100, 40}, 1}}, 0, {1, 0.1f}, 2},
      {"a tie of equal angles goes to the first", {{LR, {0, 0}, 1}, {LR, {100, -40}, 1}, {LR, {100, 40}, 1}}, 0,
       RIGHT, 1},
      // Nearer but 80 degrees off the arrow, against farther and straight.
      {"the cone shuts out a nearer chain", {{LR, {0, 0}, 1}, {LR, {17, 98}, 1}, {LR, {300, 0}, 1}}, 0, RIGHT, 2},
      {"the nearer of two in the cone", {{LR, {0, 0}, 1}, {LR, {300, 0}, 1}, {LR, {150, 50}, 1}}, 0, RIGHT, 2},
      {"a chain on the same spot lies no way", {{LR, {0, 0}, 1}, {LR, {0, 0}, 1}}, 0, RIGHT, std::nullopt},
      {"no direction", Board(), 0, {0, 0}, std::nullopt},
      {"a start past the list", Board(), 9, UP, std::nullopt},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestInDirection(c.chains, c.from, c.direction), c.to);
  }
}

TEST(ChainNavigation, TheFirstHighlightIsTheLongestChainOfItsFamily) {
  EXPECT_EQ(LongestChain(Board(), LR), 0u);
  EXPECT_EQ(LongestChain(Board(), TLBR), 4u);
  EXPECT_EQ(LongestChain(Board(), TRBL), std::nullopt);
  // Of equal lengths the first.
  EXPECT_EQ(LongestChain({{LR, {0, 0}, 2}, {TLBR, {0, 0}, 9}, {LR, {0, 50}, 3}, {LR, {0, 90}, 3}}, LR), 2u);
}

TEST(ChainNavigation, TabGoesRoundTheFamiliesToTheNearestChain) {
  EXPECT_EQ(NextFamily(LR, 1), TLBR);
  EXPECT_EQ(NextFamily(TLBR, 1), TRBL);
  EXPECT_EQ(NextFamily(TRBL, 1), LR);
  EXPECT_EQ(NextFamily(LR, -1), TRBL);
  EXPECT_EQ(NextFamily(TLBR, -1), LR);

  struct Case {
    const char* name;
    std::vector<ChainPlace> chains;
    size_t from;
    ChainType to;
    std::optional<size_t> expected;
  };
  const Case cases[] = {
      {"the nearest centre, over a longer one", {{LR, {0, 0}, 1}, {TLBR, {200, 0}, 5}, {TLBR, {0, 60}, 1}}, 0, TLBR,
       2},
      {"the same spot", Board(), 1, TLBR, 4},
      {"a family with no chain", Board(), 0, TRBL, std::nullopt},
      // Both 50 away; the longer wins.
      {"a tie goes to the longer", {{LR, {0, 0}, 1}, {TLBR, {50, 0}, 2}, {TLBR, {-50, 0}, 4}}, 0, TLBR, 2},
      {"a start past the list takes the longest", Board(), 9, TLBR, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NearestOfFamily(c.chains, c.from, c.to), c.expected);
  }
}

// Every chain reached from `from` by any sequence of the four arrows.
std::set<size_t> Reachable(const std::vector<ChainPlace>& places, size_t from) {
  std::set<size_t> seen{from};
  std::vector<size_t> todo{from};
  while (!todo.empty()) {
    const size_t at = todo.back();
    todo.pop_back();
    for (const glm::vec2& arrow : {LEFT, RIGHT, UP, DOWN})
      if (const auto next = NearestInDirection(places, at, arrow); next && seen.insert(*next).second)
        todo.push_back(*next);
  }
  return seen;
}

class RealBoard : public ::testing::TestWithParam<const char*> {};

TEST_P(RealBoard, EveryRowOfEachFamilyIsReachableAndUpClimbsTheHorizontalRows) {
  const std::unique_ptr<PreferenceStore> prefs = MakeMemoryPreferenceStore();
  prefs->SetInt("v1.0-tutorial", 1);
  testing::BoardRun run(GetParam(), prefs.get());
  const auto* keys = run.rt().Scenes().ActiveScene()->Find("Keys")->GetComponent<KeyPlayScript>();
  ASSERT_NE(keys, nullptr);
  const std::vector<ChainPlace> places = keys->Places();
  ASSERT_EQ(places.size(), run.board().Chains.size());

  // Up from the longest (bottom) row climbs one row at a time, each shorter, to the top; Left and Right stay.
  const auto bottom = LongestChain(places, LR);
  ASSERT_TRUE(bottom);
  size_t at = *bottom, climbed = 1;
  EXPECT_EQ(NearestInDirection(places, at, LEFT), std::nullopt);
  EXPECT_EQ(NearestInDirection(places, at, RIGHT), std::nullopt);
  EXPECT_EQ(NearestInDirection(places, at, DOWN), std::nullopt);
  while (const auto next = NearestInDirection(places, at, UP)) {
    EXPECT_LT(places[*next].length, places[at].length);
    EXPECT_GT(places[*next].centre.y, places[at].centre.y);
    at = *next;
    ++climbed;
  }
  size_t rows = 0;
  for (const ChainPlace& p : places) rows += p.type == LR;
  EXPECT_EQ(climbed, rows);

  for (const ChainType family : {LR, TLBR, TRBL}) {
    SCOPED_TRACE(std::string(ChainTypeName(family)));
    const auto first = NearestOfFamily(places, *bottom, family);
    ASSERT_TRUE(first);
    const std::set<size_t> seen = Reachable(places, *first);
    size_t inFamily = 0;
    for (const ChainPlace& p : places) inFamily += p.type == family;
    EXPECT_EQ(seen.size(), inFamily);
    for (const size_t i : seen) EXPECT_EQ(places[i].type, family);
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, RealBoard, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane
