// The driver's command line: defaults, each flag's value, and every way a flag can be wrong.
#include "app/driver_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace zorvane {
namespace {

using ::testing::HasSubstr;

// Hands the parser bare pointers into the strings of args, which live until the call returns.
// There is no program name in the list: the first entry is already a flag, and {} stands for a run
// without flags. Because each entry goes over as a C string, a value with a zero byte inside would
// end there.
ParsedOptions Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseDriverOptions(argv);
}

TEST(DriverOptions, DefaultsWithoutFlags) {
  const ParsedOptions p = Parse({});
  // Must stop the test here, since the next line dereferences the optional; the parser's message
  // then says why it is empty.
  ASSERT_TRUE(p.options) << p.error;
  const DriverOptions& o = *p.options;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.help);
  // The empty name can stand for no scene given because the parser refuses an explicit empty one,
  // as the bad cases show.
  EXPECT_EQ(o.scene, "");
  EXPECT_EQ(o.screenWidth, 1080);
  EXPECT_EQ(o.screenHeight, 1920);
  EXPECT_EQ(o.fps, 60);
  EXPECT_EQ(o.seed, 1u);
  // An absent length is kept apart from a length of 0, which --seconds 0 sets and which is a valid
  // value.
  EXPECT_FALSE(o.seconds.has_value());
  EXPECT_TRUE(o.prefsPath.empty());
  EXPECT_TRUE(o.prefWrites.empty());
  EXPECT_TRUE(o.replayPath.empty());
  EXPECT_TRUE(o.dumpLayoutPath.empty());
  EXPECT_TRUE(o.dumpStatePath.empty());
  EXPECT_TRUE(o.locale.empty());
  // The start instant is filled in even when no flag asked for one, so utcStart alone can't tell a
  // default from a request; utcGiven below carries that difference.
  EXPECT_EQ(o.utcStart, DateTime::FromParts(2026, 1, 1, 0, 0, 0));
  EXPECT_TRUE(o.utcJumps.empty());
  EXPECT_FALSE(o.utcGiven);
  EXPECT_FALSE(o.reducedMotion);
}

// One command line that must parse, with the check to run on its result. std::function lets
// lambdas of different types share one array; a check runs only once parsing has succeeded, so it
// may read the options freely.
struct GoodCase {
  std::vector<std::string> args;
  std::function<void(const DriverOptions&)> check;
};

// Covers both ends of ranges as well as ordinary values: 1 and 1000 for --fps, 8192 for a screen
// side, the largest 64-bit seed. It also pins how flags combine. A repeated --locale keeps the
// last value, while repeated --set, --set-text and --utc-jump pile up in order. An unknown flag
// after --help is no error.
TEST(DriverOptions, EachFlagSetsItsValue) {
  const GoodCase cases[] = {
      {{"--headless"}, [](const DriverOptions& o) { EXPECT_TRUE(o.headless); }},
      {{"--reduced-motion"}, [](const DriverOptions& o) { EXPECT_TRUE(o.reducedMotion); }},
      {{"--scene", "HardScene"}, [](const DriverOptions& o) { EXPECT_EQ(o.scene, "HardScene"); }},
      {{"--screen", "720x1280"},
       [](const DriverOptions& o) {
         // The two sides differ, so a mix-up of width and height would fail here.
         EXPECT_EQ(o.screenWidth, 720);
         EXPECT_EQ(o.screenHeight, 1280);
       }},
      {{"--screen", "1x8192"}, [](const DriverOptions& o) { EXPECT_EQ(o.screenHeight, 8192); }},
      {{"--fps", "1"}, [](const DriverOptions& o) { EXPECT_EQ(o.fps, 1); }},
      {{"--fps", "1000"}, [](const DriverOptions& o) { EXPECT_EQ(o.fps, 1000); }},
      {{"--seed", "18446744073709551615"}, [](const DriverOptions& o) { EXPECT_EQ(o.seed, UINT64_MAX); }},
      // -0 is 0 to every flag that takes a number, and is held as plain 0.
      {{"--seed", "-0"}, [](const DriverOptions& o) { EXPECT_EQ(o.seed, 0u); }},
      {{"--seconds", "-0"},
       [](const DriverOptions& o) {
         // Guards the dereferences below; a failed ASSERT leaves only this lambda, not the whole
         // test.
         ASSERT_TRUE(o.seconds);
         EXPECT_EQ(*o.seconds, 0.0);
         // The comparison above can't see the sign, because -0.0 == 0.0 holds; only signbit tells
         // them apart.
         EXPECT_FALSE(std::signbit(*o.seconds));
       }},
      {{"--screenshot", "-0:a.png"},
       [](const DriverOptions& o) { EXPECT_FALSE(std::signbit(o.screenshots.at(0).seconds)); }},
      {{"--seconds", "0"}, [](const DriverOptions& o) { EXPECT_EQ(o.seconds, 0.0); }},
      {{"--seconds", "2.5"}, [](const DriverOptions& o) { EXPECT_EQ(o.seconds, 2.5); }},
      {{"--seconds", "1e2"}, [](const DriverOptions& o) { EXPECT_EQ(o.seconds, 100.0); }},
      // The smallest double above 0 is a number of seconds like any other.
      {{"--seconds", "4.9e-324"},
       [](const DriverOptions& o) { EXPECT_EQ(o.seconds, std::numeric_limits<double>::denorm_min()); }},
      {{"--prefs", "a/b.sqlite"}, [](const DriverOptions& o) { EXPECT_EQ(o.prefsPath, "a/b.sqlite"); }},
      {{"--replay", "r.txt"}, [](const DriverOptions& o) { EXPECT_EQ(o.replayPath, "r.txt"); }},
      {{"--dump-layout", "-"}, [](const DriverOptions& o) { EXPECT_EQ(o.dumpLayoutPath, "-"); }},
      {{"--dump-state", "out/s.json"}, [](const DriverOptions& o) { EXPECT_EQ(o.dumpStatePath, "out/s.json"); }},
      // Store writes keep their order, so the last write of a key wins; the
      // text after the first '=' is the value, '=' and all.
      {{"--set", "a=-2147483648", "--set-text", "b=x=y", "--set", "a=2147483647", "--set-text", "c="},
       [](const DriverOptions& o) {
         // Guards the indexing below. Four writes must stay four entries even though two of them
         // share the key a.
         ASSERT_EQ(o.prefWrites.size(), 4u);
         EXPECT_EQ(o.prefWrites[0].key, "a");
         // The lowest value --set takes; one less, -2147483649, is among the bad cases.
         EXPECT_EQ(o.prefWrites[0].value, PrefValue(INT32_MIN));
         EXPECT_EQ(o.prefWrites[1].key, "b");
         EXPECT_EQ(o.prefWrites[1].value, PrefValue(std::string("x=y")));
         // The second write of a has its own entry at index 2 and leaves the one at index 0 as it
         // was, so applying them in order ends with 2147483647.
         EXPECT_EQ(o.prefWrites[2].value, PrefValue(INT32_MAX));
         // Nothing after the '=' is a valid empty text, whereas --set with nothing after it is
         // refused as not an integer.
         EXPECT_EQ(o.prefWrites[3].value, PrefValue(std::string()));
       }},
      // A text that reads as a number stays a text.
      {{"--set-text", "k=5"},
       [](const DriverOptions& o) { EXPECT_EQ(o.prefWrites.at(0).value, PrefValue(std::string("5"))); }},
      {{"--help", "--no-such-flag"}, [](const DriverOptions& o) { EXPECT_TRUE(o.help); }},
      {{"-h"}, [](const DriverOptions& o) { EXPECT_TRUE(o.help); }},
      {{"--locale", "de_DE.UTF-8"}, [](const DriverOptions& o) { EXPECT_EQ(o.locale, "de_DE.UTF-8"); }},
      {{"--locale", "sr_RS@latin", "--locale", "C"}, [](const DriverOptions& o) { EXPECT_EQ(o.locale, "C"); }},
      {{"--utc", "2019-06-01T12:34:56.1234567Z"},
       [](const DriverOptions& o) {
         // All seven fraction digits must arrive: .1234567 becomes 1234567 in the last part.
         EXPECT_EQ(o.utcStart, DateTime::FromParts(2019, 6, 1, 12, 34, 56, 1234567));
         EXPECT_TRUE(o.utcGiven);
       }},
      // Jumps keep their order; the clock adds up those whose time has come.
      {{"--utc-jump", "5:-3600", "--utc-jump", "0:0.5", "--utc-jump", "86400:1e9"},
       [](const DriverOptions& o) {
         ASSERT_EQ(o.utcJumps.size(), 3u);
         // The text before the colon is the time of the jump and the text after it the amount, so
         // 5:-3600 goes back an hour at second 5. The times here run 5, 0, 86400, which would show
         // up any sorting.
         EXPECT_EQ(o.utcJumps[0].at, 5.0);
         EXPECT_EQ(o.utcJumps[0].seconds, -3600.0);
         EXPECT_EQ(o.utcJumps[1].seconds, 0.5);
         // 86400 is the latest time a jump may have; the bad cases refuse 86401.
         EXPECT_EQ(o.utcJumps[2].at, 86400.0);
         // No --utc was passed in this case: a jump alone is enough to set utcGiven.
         EXPECT_TRUE(o.utcGiven);
       }},
      {{"--utc", "0001-01-01T00:00:00.0000000Z", "--utc-jump", "1:5"},
       [](const DriverOptions& o) { EXPECT_EQ(o.utcStart.ticks, 0); }},
  };
  for (const GoodCase& c : cases) {
    // Adds the command line to any failure below, including one raised inside a check.
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedOptions p = Parse(c.args);
    // A case that fails to parse ends the whole test, so the cases after it don't run; a failure
    // inside a check lets the loop go on.
    ASSERT_TRUE(p.options) << p.error;
    c.check(*p.options);
  }
}

// One command line that must be refused, with two pieces of text its message must contain. Both
// are matched as substrings, so the rest of the wording may change freely. Where a piece includes
// quotes, such as '--fps=60', the message must quote the argument too.
struct BadCase {
  std::vector<std::string> args;
  std::string flag;     // the message must name it
  std::string problem;  // and say what is wrong
};

// Rows for one flag separate the kinds of error. Text that is no number gets one message, and a
// number beyond the limits another, even one too big for an int such as 99999999999. A following
// flag is not swallowed as a value, so --scene --fps 30 lacks one, yet -1 after --seed is read as
// a value and found out of range. In 0x1920 the 0 is a width, not a hex prefix. Numbers must match
// whole: 1,5 is not read as 1.
TEST(DriverOptions, EachBadFlagIsNamed) {
  const BadCase cases[] = {
      {{"--frobnicate"}, "'--frobnicate'", "unknown flag"},
      {{"--fps=60"}, "'--fps=60'", "unknown flag"},
      {{"--headless", "extra"}, "'extra'", "unknown flag"},
      {{"--scene"}, "--scene", "needs a value"},
      {{"--scene", ""}, "--scene", "scene name"},
      {{"--scene", "--fps", "30"}, "--scene", "needs a value"},
      {{"--fps"}, "--fps", "needs a value"},
      {{"--fps", "sixty"}, "--fps", "not a whole number"},
      {{"--fps", "60.5"}, "--fps", "not a whole number"},
      {{"--fps", " 60"}, "--fps", "not a whole number"},
      {{"--fps", "0"}, "--fps", "out of range"},
      {{"--fps", "1001"}, "--fps", "out of range"},
      {{"--fps", "99999999999"}, "--fps", "out of range"},
      // A seed's message says what a seed may be.
      {{"--seed", "-1"}, "--seed: '-1'", "is out of range (a seed is a whole number from 0 to 18446744073709551615)"},
      {{"--seed", "-99999999999999999999"}, "--seed", "out of range"},
      {{"--seed", "-1"}, "--seed", "'-1' is out of range"},
      {{"--seed", "18446744073709551616"}, "--seed", "out of range (a seed is a whole number from 0 to"},
      {{"--seed", "seven"}, "--seed", "is not a whole number (a seed is a whole number from 0 to"},
      {{"--seed", "-"}, "--seed", "is not a whole number"},
      {{"--seed", "-x"}, "--seed", "is not a whole number"},
      {{"--seed", "1.5"}, "--seed", "is not a whole number"},
      {{"--seconds", "x"}, "--seconds", "not a number"},
      {{"--seconds", "nan"}, "--seconds", "not a number"},
      {{"--seconds", "1,5"}, "--seconds", "not a number"},
      {{"--seconds", "inf"}, "--seconds", "out of range"},
      {{"--seconds", "1e-400"}, "--seconds", "'1e-400' is too near 0 for a 64-bit float"},
      {{"--screenshot", "1e-999:a.png"}, "--screenshot", "'1e-999' is too near 0 for a 64-bit float"},
      {{"--seconds", "-1"}, "--seconds", "out of range"},
      {{"--seconds", "86401"}, "--seconds", "out of range"},
      {{"--screen", "1080"}, "--screen", "not WxH"},
      {{"--screen", "1080x"}, "--screen", "not WxH"},
      {{"--screen", "x1920"}, "--screen", "not WxH"},
      {{"--screen", "1080X1920"}, "--screen", "not WxH"},
      {{"--screen", "0x1920"}, "--screen", "out of range"},
      {{"--screen", "1080x8193"}, "--screen", "out of range"},
      // Its frame alone would take gigabytes to draw and save.
      {{"--screen", "16384x16384"}, "--screen", "'16384x16384' is out of range (each side 1 to 8192 pixels"},
      {{"--set", "k"}, "--set", "not KEY=INT"},
      {{"--set", "=5"}, "--set", "empty key"},
      {{"--set", "k=five"}, "--set", "not an integer"},
      {{"--set", "k="}, "--set", "not an integer"},
      {{"--set", "k=1.0"}, "--set", "not an integer"},
      {{"--set", "k=2147483648"}, "--set", "32-bit"},
      {{"--set", "k=-2147483649"}, "--set", "32-bit"},
      {{"--set-text", "k"}, "--set-text", "not KEY=TEXT"},
      {{"--set-text", "=v"}, "--set-text", "empty key"},
      {{"--set-text"}, "--set-text", "needs a value"},
      {{"--prefs", ""}, "--prefs", "non-empty path"},
      {{"--replay"}, "--replay", "needs a value"},
      {{"--dump-layout", ""}, "--dump-layout", "non-empty path"},
      {{"--dump-state", ""}, "--dump-state", "non-empty path"},
      {{"--dump-state"}, "--dump-state", "needs a value"},
      {{"--locale"}, "--locale", "needs a value"},
      {{"--locale", ""}, "--locale", "not a locale name"},
      {{"--locale", "../../tmp/x"}, "--locale", "not a locale name"},
      {{"--locale", "de DE"}, "--locale", "not a locale name"},
      {{"--locale", std::string(65, 'a')}, "--locale", "not a locale name"},
      {{"--utc"}, "--utc", "needs a value"},
      {{"--utc", "2026-01-01"}, "--utc", "not a UTC instant"},
      {{"--utc", "2026-01-01T00:00:00Z"}, "--utc", "not a UTC instant"},
      {{"--utc", "2026-01-01T00:00:00.0000000+01:00"}, "--utc", "not a UTC instant"},
      {{"--utc", "2026-02-30T00:00:00.0000000Z"}, "--utc", "not a UTC instant"},
      {{"--utc-jump"}, "--utc-jump", "needs a value"},
      {{"--utc-jump", "5"}, "--utc-jump", "not T:SECONDS"},
      {{"--utc-jump", "x:5"}, "--utc-jump", "not a number"},
      {{"--utc-jump", "5:"}, "--utc-jump", "not a number"},
      {{"--utc-jump", "5:ten"}, "--utc-jump", "not a number"},
      {{"--utc-jump", "-1:5"}, "--utc-jump", "out of range"},
      {{"--utc-jump", "86401:5"}, "--utc-jump", "out of range"},
      {{"--utc-jump", "nan:5"}, "--utc-jump", "not a number"},
      {{"--utc-jump", "5:inf"}, "--utc-jump", "out of range"},
      {{"--utc-jump", "5:1e10"}, "--utc-jump", "out of range"},
      {{"--utc-jump", "5:-1e10"}, "--utc-jump", "out of range"},
      // Every jump is in range, but together they leave the years a date can show.
      {{"--utc", "0001-01-01T00:00:00.0000000Z", "--utc-jump", "1:-1"}, "--utc-jump", "years 1 to 9999"},
      {{"--utc", "9999-12-31T00:00:00.0000000Z"}, "--utc", "years 1 to 9999"},
      // The first bad flag is the one reported.
      {{"--fps", "0", "--seed", "x"}, "--fps", "out of range"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ParsedOptions p = Parse(c.args);
    // EXPECT is enough, because the error text can be read whether or not options are set, and the
    // remaining rows still run.
    EXPECT_FALSE(p.options);
    EXPECT_THAT(p.error, HasSubstr(c.flag));
    EXPECT_THAT(p.error, HasSubstr(c.problem));
  }
}

// The parser's messages repeat the offending value, so control characters in it must come out as
// visible escapes.
TEST(DriverOptions, UnprintableValuesStayReadableInMessages) {
  // The value holds a real newline and a real escape byte; the hex escape ends at '[', which is no
  // hex digit.
  const ParsedOptions p = Parse({"--fps", std::string("6\n0\x1b[31m")});
  ASSERT_FALSE(p.options);
  EXPECT_EQ(p.error.find('\n'), std::string::npos);
  // Printed raw, this byte would begin a terminal colour sequence with the [31m that follows.
  EXPECT_EQ(p.error.find('\x1b'), std::string::npos);
  // The doubled backslashes stand for single ones in the message: the newline shows as \n, the
  // escape byte as \x1b, and the printable characters around them are unchanged.
  EXPECT_THAT(p.error, HasSubstr("'6\\n0\\x1b[31m'"));
}

}  // namespace
}  // namespace zorvane
