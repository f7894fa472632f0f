// Instants, spans and their stored texts: exact forms, round trips, rejects, locale.
#include "platform/core/datetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <string>

namespace zorvane {
namespace {

// Checks that instants and spans turn into text and back without loss, that malformed text is
// refused, and that span arithmetic and the clocks agree in ticks. A tick is 100 nanoseconds, so
// 1.5 seconds is 15,000,000 of them; instants count up from the start of year 1, and spans are
// signed. Tables of known pairs are checked by ExpectTablesHold, which runs once under the usual
// locale and again under one with a decimal comma, since stored text must not depend on the
// process-wide locale.
constexpr int64_t MAX_DATE_TICKS = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999

struct SpanText {
  int64_t ticks;
  const char* text;
};

// Days and the fraction are written only when they are not zero, and a written fraction has seven
// digits: 835,000,000 ticks are 83.5 seconds, or 1 minute 23.5. One leading sign covers the whole
// text. The magnitude of INT64_MIN does not fit in an int64_t, so neither direction can simply
// negate the value.
constexpr SpanText SPAN_TEXTS[] = {
    {0, "00:00:00"},
    {835'000'000, "00:01:23.5000000"},
    {26 * TICKS_PER_HOUR, "1.02:00:00"},
    {-15'000'000, "-00:00:01.5000000"},
    {-26 * TICKS_PER_HOUR, "-1.02:00:00"},
    {1, "00:00:00.0000001"},
    {TICKS_PER_DAY - 1, "23:59:59.9999999"},
    {123 * TICKS_PER_DAY + 4 * TICKS_PER_HOUR + 5 * TICKS_PER_MINUTE + 6 * TICKS_PER_SECOND,
     "123.04:05:06"},
    {INT64_MAX, "10675199.02:48:05.4775807"},
    {INT64_MIN, "-10675199.02:48:05.4775808"},
};

struct DateText {
  DateTime t;
  const char* text;
};

// The optional last argument of FromParts is in ticks, so 1'234'567 becomes .1234567. Unlike
// spans, dates write all seven fractional digits even when they are zero. The leap days and the
// end of 1600 exercise the calendar rules around leap years.
const DateText DATE_TEXTS[] = {
    {DateTime::FromParts(2019, 6, 1, 12, 34, 56, 1'234'567), "2019-06-01T12:34:56.1234567Z"},
    {DateTime{0}, "0001-01-01T00:00:00.0000000Z"},
    {DateTime{MAX_DATE_TICKS}, "9999-12-31T23:59:59.9999999Z"},
    {DateTime::FromUnixTicks(0), "1970-01-01T00:00:00.0000000Z"},
    {DateTime::FromUnixTicks(1'700'000'000 * TICKS_PER_SECOND), "2023-11-14T22:13:20.0000000Z"},
    {DateTime::FromParts(2000, 2, 29, 0, 0, 0), "2000-02-29T00:00:00.0000000Z"},
    {DateTime::FromParts(2024, 2, 29, 23, 59, 59, 9'999'999), "2024-02-29T23:59:59.9999999Z"},
    {DateTime::FromParts(1600, 12, 31, 0, 0, 0), "1600-12-31T00:00:00.0000000Z"},
};

// Checked both ways: each form must write and read as the table says.
void ExpectTablesHold() {
  for (const SpanText& c : SPAN_TEXTS) {
    EXPECT_EQ(FormatSpan(TimeSpan{c.ticks}), c.text);
    EXPECT_EQ(ParseSpan(c.text), TimeSpan{c.ticks}) << c.text;
  }
  for (const DateText& c : DATE_TEXTS) {
    EXPECT_EQ(FormatIsoDate(c.t), c.text);
    EXPECT_EQ(ParseIsoDate(c.text), c.t) << c.text;
  }
}

TEST(DateTimeText, KnownTextsWriteAndReadBothWays) { ExpectTablesHold(); }

TEST(DateTimeText, TicksCountFromYearOneAsDotNetDoes) {
  // There are 719,162 days from the start of year 1 to the start of 1970, each of 864,000,000,000
  // ticks.
  EXPECT_EQ(DateTime::FromUnixTicks(0).ticks, 621'355'968'000'000'000);
  EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999).ticks, MAX_DATE_TICKS);
}

TEST(DateTimeText, FromPartsCarriesPartsPastTheirRange) {
  // Month 13 runs over into January of the next year, day 32 into the next month, and hour -1 back
  // to 23:00 of the day before, which is 28 February because 2019 is not a leap year.
  EXPECT_EQ(DateTime::FromParts(2019, 13, 1, 0, 0, 0), DateTime::FromParts(2020, 1, 1, 0, 0, 0));
  EXPECT_EQ(DateTime::FromParts(2019, 1, 32, 0, 0, 0), DateTime::FromParts(2019, 2, 1, 0, 0, 0));
  EXPECT_EQ(DateTime::FromParts(2019, 3, 1, -1, 0, 0), DateTime::FromParts(2019, 2, 28, 23, 0, 0));
}

TEST(DateTimeText, RandomInstantsAndSpansRoundTrip) {
  // The fixed seed gives the same values on each run, so a failure can be repeated.
  std::mt19937_64 rng(20190601);
  for (int i = 0; i < 2000; ++i) {
    // The remainder keeps the instant between 0 and the last tick of year 9999. Outside that range
    // the text is clamped and could not read back as the same value.
    const DateTime t{static_cast<int64_t>(rng() % (MAX_DATE_TICKS + 1))};
    EXPECT_EQ(ParseIsoDate(FormatIsoDate(t)), t) << FormatIsoDate(t);

    // The cast can give negative spans as well. Of the four values derived from it, the last is
    // below 86,400 ticks in size, so it is mostly or wholly a fraction of a second.
    const auto raw = static_cast<int64_t>(rng());
    // Also whole seconds and short spans, which take the shorter text forms.
    for (const int64_t ticks : {raw, raw / TICKS_PER_SECOND * TICKS_PER_SECOND,
                                raw % TICKS_PER_DAY, raw % TICKS_PER_DAY / TICKS_PER_SECOND}) {
      EXPECT_EQ(ParseSpan(FormatSpan(TimeSpan{ticks})), TimeSpan{ticks}) << FormatSpan({ticks});
    }
  }
}

TEST(DateTimeText, InstantsOutsideYearsOneToNineThousandWriteTheNearestEnd) {
  EXPECT_EQ(FormatIsoDate(DateTime{-1}), "0001-01-01T00:00:00.0000000Z");
  EXPECT_EQ(FormatIsoDate(DateTime{INT64_MAX}), "9999-12-31T23:59:59.9999999Z");
}

// The accepted layout is fixed: four-digit year, capital T and Z, a point, seven fractional digits
// and nothing before or after. The entries with a plus sign have the right length but a sign in a
// digit's place, which a general number reader such as strtol would let through.
constexpr const char* BAD_DATES[] = {
    "",
    "abc",
    "2019-02-29T00:00:00.0000000Z",  // not a leap year
    "1900-02-29T00:00:00.0000000Z",  // centuries are not, unless divisible by 400
    "2019-04-31T00:00:00.0000000Z",
    "2019-00-01T00:00:00.0000000Z",
    "2019-13-01T00:00:00.0000000Z",
    "2019-06-00T00:00:00.0000000Z",
    "0000-01-01T00:00:00.0000000Z",
    "2019-06-01T24:00:00.0000000Z",
    "2019-06-01T12:60:00.0000000Z",
    "2019-06-01T12:34:60.0000000Z",
    "2019-06-01T12:34:56.123456Z",    // six fractional digits
    "2019-06-01T12:34:56.12345678Z",  // eight
    "2019-06-01T12:34:56Z",
    "2019-06-01T12:34:56.1234567",
    "2019-06-01T12:34:56.1234567z",
    "2019-06-01T12:34:56.1234567+01:00",
    "2019-06-01T12:34:56.1234567Z ",
    " 2019-06-01T12:34:56.1234567Z",
    "2019-06-01 12:34:56.1234567Z",
    "2019-06-01t12:34:56.1234567Z",
    "2019-06-01T12:34:56,1234567Z",
    "2019/06/01T12:34:56.1234567Z",
    "+019-06-01T12:34:56.1234567Z",
    "2019-+6-01T12:34:56.1234567Z",
    "2019-06-01T12:34:56.123 567Z",
    "2019-06-01T12:34:5a.1234567Z",
};

TEST(DateTimeText, MalformedDatesGiveNoValue) {
  for (const char* text : BAD_DATES) {
    EXPECT_EQ(ParseIsoDate(text), std::nullopt) << '"' << text << '"';
  }
  // A NUL inside the text is not the end of it.
  EXPECT_EQ(ParseIsoDate(std::string_view("2019-06-01T12:34:56.1234567Z\0", 29)), std::nullopt);
}

// Hours, minutes and seconds need two digits each and must stay below 24, 60 and 60, so a full day
// has to be written as 1.00:00:00. The last entries test overflow in stages: one tick too many, a
// day count whose ticks do not fit, and a day count that does not fit in 64 bits itself.
constexpr const char* BAD_SPANS[] = {
    "",
    "abc",
    "-",
    "24:00:00",
    "00:60:00",
    "00:00:60",
    "1.24:00:00",
    "1.",
    "1.02",
    "--1",
    "--00:00:00",
    "+00:00:00",
    " 00:00:00",
    "00:00:00 ",
    "00:00",
    "0:00:00",
    "000:00:00",
    "00:0:00",
    "00:00:0",
    "00:00:00.",
    "00:00:00.12345678",
    "00:00:00,5",
    "00:00:00.5x",
    "1:02:00:00",
    ".02:00:00",
    "1.-02:00:00",
    "00:-1:00",
    "10675199.02:48:05.4775808",    // one tick past the largest span
    "-10675199.02:48:05.4775809",   // one tick past the smallest
    "10675200.00:00:00",
    "99999999999999999999999.00:00:00",
};

TEST(DateTimeText, MalformedSpansGiveNoValue) {
  for (const char* text : BAD_SPANS) {
    EXPECT_EQ(ParseSpan(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(DateTimeText, SpansAcceptShortFractionsAndRedundantForms) {
  // Reading is looser than writing. A short fraction is filled with zeros on the right, so .5 is
  // 5,000,000 ticks, and a zero day count or a minus sign on zero is accepted. Such texts do not
  // come back unchanged: 0.01:00:00 would be written as 01:00:00.
  const struct {
    const char* text;
    int64_t ticks;
  } cases[] = {
      {"00:00:00.5", 5'000'000},
      {"00:00:01.25", 12'500'000},
      {"-00:00:00.0000001", -1},
      {"0.01:00:00", TICKS_PER_HOUR},
      {"-00:00:00", 0},
      {"00:00:00.0000000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSpan(c.text), TimeSpan{c.ticks}) << c.text;
}

TEST(TimeSpanTest, ComponentsAllCarryTheSpansSign) {
  const int64_t whole =
      3 * TICKS_PER_DAY + 4 * TICKS_PER_HOUR + 5 * TICKS_PER_MINUTE + 6 * TICKS_PER_SECOND;
  for (const int sign : {1, -1}) {
    // For the negative span the parts must be cut toward zero. Rounding down would make Days() -4
    // instead of -3.
    const TimeSpan s{sign * (whole + 7'000'000)};
    EXPECT_EQ(s.Days(), sign * 3);
    EXPECT_EQ(s.Hours(), sign * 4);
    EXPECT_EQ(s.Minutes(), sign * 5);
    EXPECT_EQ(s.Seconds(), sign * 6);
    EXPECT_DOUBLE_EQ(s.TotalSeconds(),
                     sign * (static_cast<double>(whole) / TICKS_PER_SECOND + 0.7));
  }
}

TEST(TimeSpanTest, FromSecondsRoundsToTheNearestTickAndClamps) {
  constexpr double INF = std::numeric_limits<double>::infinity();
  // In ticks, 1.23456789 seconds is 12,345,678.9 and rounds up, while 4e-8 is 0.4 and rounds to 0.
  // Converting a NaN or an out-of-range double to an integer is undefined in C++, so those inputs
  // need results of their own: the nearest limit, or 0 for NaN.
  const struct {
    double seconds;
    int64_t ticks;
  } cases[] = {
      {0.0, 0},
      {83.5, 835'000'000},
      {-1.5, -15'000'000},
      {1.23456789, 12'345'679},
      {-1.23456789, -12'345'679},
      {1.23456781, 12'345'678},
      {4e-8, 0},
      {6e-8, 1},
      {1e300, INT64_MAX},
      {-1e300, INT64_MIN},
      {INF, INT64_MAX},
      {-INF, INT64_MIN},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).ticks, c.ticks) << c.seconds;
  }
}

TEST(UtcClockTest, SystemClockReadsTheSystemTimeInTicks) {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>;
  // The system clock may count in finer units than ticks. Flooring brings both outer readings to
  // the unit that Now() is compared in.
  const auto toTicks = [](std::chrono::system_clock::time_point p) {
    return DateTime::FromUnixTicks(std::chrono::floor<Ticks>(p.time_since_epoch()).count());
  };
  const DateTime before = toTicks(std::chrono::system_clock::now());
  const DateTime now = SystemUtcClock().Now();
  const DateTime after = toTicks(std::chrono::system_clock::now());
  // Equality is allowed because readings taken this close together can fall in the same tick. The
  // bracket relies on the system clock not being set back during the test.
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
}

TEST(UtcClockTest, ManualClockMovesOnlyWhenTold) {
  ManualUtcClock clock(DateTime::FromParts(2019, 6, 1, 0, 0, 0));
  // 26 hours from midnight on 1 June is 02:00 on 2 June.
  clock.Advance(TimeSpan{26 * TICKS_PER_HOUR});
  EXPECT_EQ(FormatIsoDate(clock.Now()), "2019-06-02T02:00:00.0000000Z");
  clock.Set(DateTime{0});
  EXPECT_EQ(clock.Now(), DateTime{0});
}

// Under a locale whose decimal mark is a comma, in both the C and C++ worlds.
class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text returned by setlocale may be overwritten by the next call, so the old name is
    // copied before the locale changes.
    oldCLocale_ = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    try {
      oldLocale_ = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
      // The C locale has already been switched at this point and changed_ is still false, so
      // TearDown would not put it back.
      std::setlocale(LC_ALL, oldCLocale_.c_str());
      GTEST_SKIP() << "de_DE.UTF-8 is not available to std::locale";
    }
    changed_ = true;
  }
  void TearDown() override {
    // TearDown runs even when SetUp skipped the test. Without this check it would install an
    // oldLocale_ that was never saved from the global one.
    if (!changed_) return;
    std::locale::global(oldLocale_);
    // Restored last because std::locale::global also sets the C locale when given a named locale,
    // which would override an earlier setlocale.
    std::setlocale(LC_ALL, oldCLocale_.c_str());
  }

 private:
  std::string oldCLocale_;
  std::locale oldLocale_;
  bool changed_ = false;
};

TEST_F(CommaLocaleTest, TextsAreUnchanged) {
  // Makes sure the comma is really in force. Otherwise the tables would pass without showing
  // anything about locales.
  ASSERT_EQ(*std::localeconv()->decimal_point, ',');
  ExpectTablesHold();
  EXPECT_EQ(ParseSpan("00:00:00,5"), std::nullopt);
}

}  // namespace
}  // namespace zorvane
