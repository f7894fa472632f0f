// The input layout: slot rows to row numbers, and rows to chains.
#include <gtest/gtest.h>

#include "board/chain_script.h"
#include "input/chain_map.h"
#include "input/ui_board_script.h"

namespace zorvane {
namespace {

// Checks the two look-ups that turn a touched slot into a chain: slot Id to row number, then row
// number on one of three axes to the chain whose Id the layout lists there. Both resolve
// duplicates in favour of the later entry, and a row without a chain gives null.
TEST(SlotRowsTest, EachIdGetsItsRowAndTheLaterRowWins) {
  // Id 4 stands in rows 0 and 2 and ends up as 2. The empty middle row adds no entry but still
  // takes number 1.
  const std::vector<SlotRow> rows = {{{4, 1}}, {{}}, {{2, 4, 7}}};
  const auto map = UiBoardScript::MakeSlotIdToRowValueDict(rows);
  EXPECT_EQ(map, (std::unordered_map<int32_t, int32_t>{{1, 0}, {2, 2}, {4, 2}, {7, 2}}));
  EXPECT_TRUE(UiBoardScript::MakeSlotIdToRowValueDict({}).empty());
}

class ChainMapTest : public ::testing::Test {
 protected:
  ChainMapTest() {
    ids(a, 1);
    ids(b, 2);
    ids(c, 7);
    ids(d, 7);  // shares c's Id and comes later
  }
  static void ids(ChainScript& chain, int32_t id) { chain.Id = id; }
  ChainScript a, b, c, d;
};

TEST_F(ChainMapTest, EachAxisReadsItsOwnChainRows) {
  InputLayoutData layout;
  layout.TopChains = {{1}, {2}};
  layout.LeftChains = {{2}};
  // The axes differ at row 0 and in length, so reading the wrong array would show: T 0 is a, L 0
  // is b.
  layout.RightChains = {{2}, {1}, {1}};
  const ChainMap map({&a, &b}, layout);
  EXPECT_EQ(map.GetChainFromT(0), &a);
  EXPECT_EQ(map.GetChainFromT(1), &b);
  EXPECT_EQ(map.GetChainFromL(0), &b);
  EXPECT_EQ(map.GetChainFromR(0), &b);
  EXPECT_EQ(map.GetChainFromR(2), &a);
}

TEST_F(ChainMapTest, TwoChainsSharingAnIdTheLaterWins) {
  InputLayoutData layout;
  layout.TopChains = {{7}};
  layout.LeftChains = {{7}};
  layout.RightChains = {{7}};
  // Later means later in this list: d follows c, so Id 7 finds d on every axis.
  const ChainMap map({&c, &a, &d}, layout);
  EXPECT_EQ(map.GetChainFromT(0), &d);
  EXPECT_EQ(map.GetChainFromL(0), &d);
  EXPECT_EQ(map.GetChainFromR(0), &d);
}

TEST_F(ChainMapTest, RowsWithoutAChainFindNone) {
  InputLayoutData layout;
  layout.TopChains = {{1}, {99}};  // 99 names no chain
  // The null entry must be skipped while the chains are gathered by Id.
  const ChainMap map({&a, nullptr}, layout);
  EXPECT_EQ(map.GetChainFromT(1), nullptr);
  EXPECT_EQ(map.GetChainFromT(2), nullptr);   // past the array
  EXPECT_EQ(map.GetChainFromT(-1), nullptr);
  EXPECT_EQ(map.GetChainFromL(0), nullptr);   // an empty axis
}

}  // namespace
}  // namespace zorvane
