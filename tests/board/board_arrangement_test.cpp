// The stored arrangement text: what loads (the board's own pieces, one number per slot) and why the rest is refused.
#include "board/board_arrangement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane {
namespace {

using ::testing::HasSubstr;

// A small board: four slots, solved as "0-1-1-2".
const std::vector<int32_t> kSolved = {0, 1, 1, 2};

// The four texts hold the same colours, 0, 1, 1 and 2, and differ only in order. Writing the
// parsed colours back must give the very text that was read, so reader and writer have to agree on
// separator and digits.
TEST(ReadArrangement, TakesEveryRearrangementOfTheBoardsPiecesAndWritesItBackAsStored) {
  for (const char* text : {"0-1-1-2", "2-1-0-1", "1-1-2-0", "1-0-2-1"}) {
    SCOPED_TRACE(text);
    const ArrangementRead read = ReadArrangement(text, kSolved);
    // Stops here on a refusal, since the next line dereferences the colours; the stated problem
    // goes into the failure message.
    ASSERT_TRUE(read.colors) << read.problem;
    EXPECT_EQ(FormatArrangement(*read.colors), text);
  }
  // The round trip alone would also pass if reading and writing both reversed the slots, so this
  // pins the order: the first number belongs to the first slot.
  const ArrangementRead read = ReadArrangement("2-1-0-1", kSolved);
  ASSERT_TRUE(read.colors);
  EXPECT_EQ(*read.colors, (std::vector<int32_t>{2, 1, 0, 1}));
  // A board of no slots stores the empty text.
  EXPECT_TRUE(ReadArrangement("", {}).colors);
}

TEST(ReadArrangement, RefusesAnythingElseWholeAndSaysWhy) {
  struct Case {
    // A std::string and not a C string, so the row with an embedded NUL keeps its eighth byte.
    std::string text;
    std::string problem;
  };
  // The rows also fix which problem wins. "0-1-1-2-" has five pieces, but the empty fifth is named
  // rather than the count. "0-1-3-3" is also short of a 1, but the foreign colour 3 is named
  // first.
  const Case cases[] = {
      {"", "it is empty"},
      {"0-1-1", "it has 3 pieces for the board's 4 slots"},
      {"0-1-1-2-0", "it has 5 pieces for the board's 4 slots"},
      {"1", "it has 1 piece for the board's 4 slots"},
      {"0-1-1-1", "it holds 3 pieces of colour 1 where the board has 2"},
      {"0-0-0-0", "it holds 4 pieces of colour 0 where the board has 1"},
      {"0-1-1-3", "it holds 1 piece of colour 3, which the board does not have"},
      {"0-1-2-2", "it holds 1 piece of colour 1 where the board has 2"},  // the first colour that differs
      {"0-1-3-3", "it holds 2 pieces of colour 3, which the board does not have"},
      {"00-1-1-2", "piece 1 ('00') has a leading zero"},
      {"0-1-01-2", "piece 3 ('01') has a leading zero"},
      {"00000000000000000002-1-1-0", "piece 1 ('00000000000000000002') has a leading zero"},
      {"0-1-1-+2", "piece 4 ('+2') is not a colour number"},
      {"0-1-1--2", "piece 4 ('') is empty"},
      {"0-1-1-2-", "piece 5 ('') is empty"},
      {"-0-1-1-2", "piece 1 ('') is empty"},
      {"0-1-1- 2", "piece 4 (' 2') is not a colour number"},
      {"0-1-1-2 ", "piece 4 ('2 ') is not a colour number"},
      {"0-1-1-2\n", "piece 4 ('2\\n') is not a colour number"},
      {std::string("0-1-1-2\0", 8), "piece 4 ('2\\x00') is not a colour number"},
      {"0-1-1-2.0", "is not a colour number"},
      {"0-1-1-0x2", "is not a colour number"},
      {"0-1-1-\xd9\xa2", "piece 4 ('\xd9\xa2') is not a colour number"},  // an Arabic-Indic two
      {"0-1-1-99999999999", "piece 4 ('99999999999') is far past any colour number"},
      {"0-1-1-4294967298", "far past any colour number"},  // 2 once wrapped around 32 bits
      {"0-1-1-999999999", "it holds 1 piece of colour 999999999, which the board does not have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ArrangementRead read = ReadArrangement(c.text, kSolved);
    EXPECT_FALSE(read.colors);
    // Matches a part only, because some rows give just the end of the message.
    EXPECT_THAT(read.problem, HasSubstr(c.problem));
  }
}

// A store holds whatever was put there, however long.
TEST(ReadArrangement, AHugeTextIsRefusedWithItsCount) {
  // One leading piece and a million appended ones make the 1000001 in the message, which is
  // compared whole, so it cannot echo the text.
  std::string text = "0";
  for (int i = 0; i < 1'000'000; ++i) text += "-1";
  const ArrangementRead read = ReadArrangement(text, kSolved);
  EXPECT_FALSE(read.colors);
  EXPECT_EQ(read.problem, "it has 1000001 pieces for the board's 4 slots");
}

}  // namespace
}  // namespace zorvane
