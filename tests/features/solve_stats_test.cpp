// The solve history's text, the trimmed averages, and how a time is shown.
#include "features/solve_stats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/timer_script.h"
#include "platform/core/decimal_text.h"
#include "tests/driver/comma_locale.h"

namespace zorvane {
namespace {

// Table-driven checks of how solve times are averaged, stored and shown. Literal seconds are
// turned into TimeSpan values, passed to the function under test and compared exactly, with no
// tolerance. The averaging tests work on the newest entries of an oldest-first list, and the
// history tests build and parse that same list as text. The display tests pass the decimal
// separator in, so the expected text does not depend on the machine's locale.
TimeSpan Seconds(double s) { return TimeSpan::FromSeconds(s); }

// Keeps the order given, which matters because the mean looks only at the end of the list.
std::vector<TimeSpan> SecondsList(const std::vector<double>& seconds) {
  std::vector<TimeSpan> out;
  for (double s : seconds) out.push_back(Seconds(s));
  return out;
}

// The mean takes the last count solves, drops one lowest and one highest, and divides the rest by
// count - 2. For 10, 20, 11, 12, 13 that leaves 11 + 12 + 13 = 36, and 36 / 3 = 12. Too few
// solves, or a count of 2, gives no value.
TEST(TrimmedMean, DropsOneBestAndOneWorstOfTheLastSolves) {
  const struct {
    const char* name;
    std::vector<double> solves;
    size_t count;
    std::optional<double> mean;
  } cases[] = {
      {"no solves", {}, 5, std::nullopt},
      {"one short of five", {10, 11, 12, 13}, 5, std::nullopt},
      {"exactly five", {10, 20, 11, 12, 13}, 5, 12.0},
      {"only the last five count", {1, 1, 1, 10, 20, 11, 12, 13}, 5, 12.0},
      {"a tie for best drops one of them", {9, 9, 12, 15, 30}, 5, 12.0},
      {"all alike", {7, 7, 7, 7, 7}, 5, 7.0},
      {"eleven are not twelve", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 12, std::nullopt},
      {"exactly twelve", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100}, 12, 6.5},
      {"a count that leaves nothing", {1, 2}, 2, std::nullopt},
      {"three keeps the middle one", {5, 1, 9}, 3, 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TimeSpan> solves = SecondsList(c.solves);
    const std::optional<TimeSpan> mean = TrimmedMean(solves, c.count);
    // Must be an ASSERT: it leaves the test before an empty optional could be dereferenced below.
    ASSERT_EQ(mean.has_value(), c.mean.has_value());
    if (c.mean) {
      EXPECT_EQ(*mean, Seconds(*c.mean));
    }
  }
}

TEST(TrimmedMean, RoundsToTheNearestTickAndNeverOverflows) {
  // (1 + 1 + 2) ticks / 3 is 1.33 ticks; (1 + 2 + 2) / 3 is 1.67.
  const std::vector<TimeSpan> low = {{0}, {1}, {1}, {2}, {9}};
  EXPECT_EQ(TrimmedMean(low, 5), TimeSpan{1});
  const std::vector<TimeSpan> high = {{0}, {1}, {2}, {2}, {9}};
  EXPECT_EQ(TrimmedMean(high, 5), TimeSpan{2});
  // Three solves of nearly the longest span add up to far past it.
  const TimeSpan longest = TimeSpan::Max();
  const std::vector<TimeSpan> huge = {longest, longest, longest, longest, longest};
  // The match is exact, so a sum clamped to the longest span and then divided by three would fail
  // here.
  EXPECT_EQ(TrimmedMean(huge, 5), longest);
}

// Unreadable entries are counted and skipped while their neighbours are kept. ";00:00:09;;" splits
// into four entries, three of them empty, yet a wholly empty text counts none.
TEST(SolveHistory, ReadsSpanTextsJoinedBySemicolons) {
  const struct {
    const char* name;
    const char* text;
    std::vector<TimeSpan> solves;
    size_t unreadable;
  } cases[] = {
      {"empty", "", {}, 0},
      {"one", "00:00:12.3400000", {Seconds(12.34)}, 0},
      {"several, oldest first",
       "00:01:23.5000000;00:00:09;1.02:00:00",
       {Seconds(83.5), Seconds(9), Seconds(26 * 3600)},
       0},
      {"garbage between", "00:00:09;banana;00:00:10", {Seconds(9), Seconds(10)}, 1},
      {"empty entries", ";00:00:09;;", {Seconds(9)}, 3},
      {"a truncated last entry", "00:00:09;00:0", {Seconds(9)}, 1},
      {"a negative entry", "00:00:09;-00:00:05", {Seconds(9)}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SolveHistory h = ReadSolveHistory(c.text);
    EXPECT_EQ(h.solves, c.solves);
    EXPECT_EQ(h.unreadable, c.unreadable);
  }
}

TEST(SolveHistory, KeepsTheLatestHundredAndWritesWhatItReads) {
  std::vector<TimeSpan> solves;
  // Adding 1 to 130 pushes out the oldest thirty, so 31 becomes the front.
  for (int i = 1; i <= 130; ++i) AddSolve(solves, Seconds(i));
  ASSERT_EQ(solves.size(), SOLVE_HISTORY_LIMIT);
  EXPECT_EQ(solves.front(), Seconds(31));
  EXPECT_EQ(solves.back(), Seconds(130));
  const std::string text = FormatSolveHistory(solves);
  EXPECT_TRUE(text.starts_with("00:00:31;00:00:32;")) << text;
  EXPECT_EQ(ReadSolveHistory(text).solves, solves);
  EXPECT_EQ(FormatSolveHistory({}), "");
}

// The form is chosen before rounding, so 59.996 s stays in seconds as 60.00s instead of turning
// into 1m 00s. Only the seconds form has a decimal separator, which is why both columns agree from
// a minute up.
TEST(TimeText, PicksTheFormByTheLargestUnit) {
  const TimeSpan day{TICKS_PER_DAY}, hour{TICKS_PER_HOUR}, minute{TICKS_PER_MINUTE}, second{TICKS_PER_SECOND};
  const struct {
    const char* name;
    TimeSpan time;
    const char* point;
    const char* comma;
  } cases[] = {
      {"zero", TimeSpan::Zero(), "0.00s", "0,00s"},
      {"59.996 s rounds up to 60", Seconds(59.996), "60.00s", "60,00s"},
      {"a minute", minute, "1m 00s", "1m 00s"},
      {"an hour", hour, "1h 00m", "1h 00m"},
      {"1 h 59 min 59.9 s is cut, not rounded", Seconds(7199.9), "1h 59m", "1h 59m"},
      {"a day", day, "1d 00h", "1d 00h"},
      {"1d 1h 1m 1s", day + hour + minute + second, "1d 01h", "1d 01h"},
      {"many days are not padded", TimeSpan{123 * TICKS_PER_DAY + 5 * TICKS_PER_HOUR}, "123d 05h", "123d 05h"},
      {"negative", Seconds(-5), "-5.00s", "-5,00s"},
      {"negative past a minute stays in seconds", Seconds(-83.5), "-83.50s", "-83,50s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TimeText(c.time, "."), c.point);
    EXPECT_EQ(TimeText(c.time, ","), c.comma);
  }
}

TEST(TimeText, TheProcessLocaleChangesNothingButTheGivenSeparator) {
  testing::CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const std::optional<std::string> separator = LocaleDecimalSeparator("de_DE.UTF-8");
  ASSERT_TRUE(separator);
  EXPECT_EQ(TimeText(Seconds(59.996), *separator), "60,00s");
  // The comma locale is still active here, so a formatter that consulted it would print 12,50s.
  EXPECT_EQ(TimeText(Seconds(12.5), "."), "12.50s");
  EXPECT_EQ(TimeText(TimeSpan{TICKS_PER_DAY + TICKS_PER_HOUR}, *separator), "1d 01h");
}

}  // namespace
}  // namespace zorvane
