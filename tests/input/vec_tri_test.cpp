// Triangular coordinates: their text, equality and use as hash keys.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "input/vec_tri.h"

namespace zorvane {
namespace {

TEST(VecTriTest, TextListsTLRInDecimal) {
  struct Case {
    VecTri v;
    const char* text;
  };
  const Case cases[] = {
      {{2, 0, 3}, "(2, 0, 3)"},
      {{1, 2, 3}, "(1, 2, 3)"},
      {{-1, 0, -12}, "(-1, 0, -12)"},
      {{2147483647, -2147483647 - 1, 10}, "(2147483647, -2147483648, 10)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.v.ToString(), c.text);
}

TEST(VecTriTest, EqualityNeedsAllThreeFields) {
  EXPECT_EQ(VecTri(1, 2, 3), VecTri(1, 2, 3));
  EXPECT_NE(VecTri(1, 2, 3), VecTri(3, 2, 1));
  EXPECT_NE(VecTri(1, 2, 3), VecTri(1, 2, 4));
  EXPECT_NE(VecTri(1, 2, 3), VecTri(0, 2, 3));
}

TEST(VecTriTest, EqualValuesHashEqualAndKeyAMap) {
  const std::hash<VecTri> hash;
  EXPECT_EQ(hash(VecTri(4, -1, 7)), hash(VecTri(4, -1, 7)));

  // Every coordinate of a small cube, as a board's slots would fill the map:
  // each finds its own entry, and permutations of one another stay apart.
  std::unordered_map<VecTri, int> map;
  int next = 0;
  for (int t = -1; t <= 2; ++t)
    for (int l = -1; l <= 2; ++l)
      for (int r = -1; r <= 2; ++r) map[VecTri(t, l, r)] = next++;
  ASSERT_EQ(map.size(), 64u);
  next = 0;
  for (int t = -1; t <= 2; ++t)
    for (int l = -1; l <= 2; ++l)
      for (int r = -1; r <= 2; ++r) EXPECT_EQ(map.at(VecTri(t, l, r)), next++);

  map[VecTri(0, 1, 2)] = 99;  // a fresh but equal value replaces the entry
  EXPECT_EQ(map.size(), 64u);
  EXPECT_EQ(map.at(VecTri(0, 1, 2)), 99);
}

}  // namespace
}  // namespace zorvane
