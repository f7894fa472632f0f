// Reading the game binary's command line into DriverOptions.
#include "app/driver_options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/decimal_text.h"
#include "platform/core/float_chars.h"
#include "platform/core/quoted.h"

namespace zorvane {
namespace {

// Turns the command-line arguments into a DriverOptions, or into one message naming what is wrong.
// ParseDriverOptions walks the arguments with a Parser, whose One matches a flag, pulls the value
// behind it through Value and hands the text to a number, path or pair reader that stores it in
// the options. The readers share the parser's index and error text, and the first false return
// ends the parse with that text. Ranges that one flag can settle are checked as it is read; the
// UTC range needs every jump, so it is checked after the last argument.
constexpr const char* kUsage =
    "usage: zorvane [--headless] [flags]\n"
    "  --headless           run without a window or sound device (default: open the game's window)\n"
    "  --scene NAME         the scene to open (default: the first of the build)\n"
    "  --screen WxH         screen size in pixels (default 1080x1920), each side at most 8192; for\n"
    "                       the window, its size in screen coordinates (default 540x960)\n"
    "  --fps N              fixed frame rate of a headless run, 1 to 1000 (default 60)\n"
    "  --seed N             seed of the random generator (default 1)\n"
    "  --seconds S          game time to run (default: the replay's end plus 2 s, else 2 s)\n"
    "  --prefs PATH         use that preference store file (default: an empty store in memory)\n"
    "  --set KEY=INT        store an integer before the scene starts (repeatable)\n"
    "  --set-text KEY=TEXT  store a text before the scene starts (repeatable)\n"
    "  --replay FILE        pointer events to play, one a line: 'T down|move|up X Y'\n"
    "                       (T in seconds of game time, never going back; X and Y in pixels from the\n"
    "                       top-left, within a million either way), or 'T resize W H' for a screen\n"
    "                       that changes size, or 'T key NAME down|up' for a key, NAME as the desktop\n"
    "                       names it (Escape, Space, Left, A); at most 64 MiB\n"
    "  --dump-layout PATH   write the board's layout as JSON after start-up ('-': stdout)\n"
    "  --dump-state PATH    write the game's state as JSON when the run ends ('-': stdout)\n"
    "  --screenshot S:PATH  save the frame shown at S seconds of game time as PNG (repeatable);\n"
    "                       headless runs then draw offscreen (SDL_VIDEODRIVER=offscreen needs no display)\n"
    "  --record FILE        write the window's pointer input as a replay file\n"
    "  --utc TEXT           the UTC instant at game time 0 of a headless run, as\n"
    "                       2026-01-01T00:00:00.0000000Z (the default); the clock then follows game time\n"
    "  --utc-jump T:S       at T seconds of game time the UTC clock jumps by S seconds, negative for a\n"
    "                       clock set back (repeatable; headless only)\n"
    "  --locale NAME        show decimals as that installed locale does, e.g. de_DE.UTF-8\n"
    "                       ('locale -a' lists them; default: C headless, the system's in the window)\n"
    "  --reduced-motion     less motion: the board neither shakes nor pops, the scan does not flicker\n"
    "                       and the glow's flash is soft (default: as the system asks, where it can say)\n"
    "  --real-time          a headless run's frames keep to the wall clock, as the window's do\n"
    "                       (SIGTERM or SIGINT end a headless run as its time running out would)\n"
    "  --help               show this\n"
    "exit status: 0 done; 1 a dump, screenshot or recording could not be written, or no way to draw;\n"
    "  2 bad use (nothing is written then); 3 some of the run's preference changes could not be saved\n"
    "  (another program kept the store locked, the disk had no room, another game wrote to the store\n"
    "  meanwhile, or the store could not be used and the run's changes lived in memory); the messages\n"
    "  on stderr say which\n";

// NearZero is split from OutOfRange because a text such as 1e-400 lies inside the range a message
// would quote, so calling it out of range would mislead.
enum class NumberError { None, NotANumber, OutOfRange, NearZero };

// Reads all of `text` as a base-10 whole number. std::from_chars skips no spaces, takes no leading
// '+', and takes a '-' only when T is signed, so " 5" and "+5" are NotANumber. On an error `out`
// keeps its old value.
template <typename T>
NumberError ParseWhole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Tested before the check for trailing characters, so a number too large for T is OutOfRange
  // even with junk behind it: "99999999999x" read as an int is out of range, while "12x" is not a
  // number.
  if (ec == std::errc::result_out_of_range) return NumberError::OutOfRange;
  if (ec != std::errc() || ptr != end || text.empty()) return NumberError::NotANumber;
  return NumberError::None;
}

// Reads a decimal number of seconds, with or without an exponent, whatever the locale. The sign is
// let through, since a UTC jump may be negative; callers that want 0 or more test that themselves.
// They must look at the result before the value: on a range error from std::from_chars `out` stays
// at its old 0, which would pass their range tests.
NumberError ParseSeconds(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
  // std::from_chars gives the same error for a number too large and one too small, so the text
  // itself decides: "1e-400" is NearZero and "1e999" is OutOfRange. This is asked only when the
  // number takes up the whole text.
  if (ec == std::errc::result_out_of_range && ptr == end)
    return OutOfRangeNearZero(text.data(), end) ? NumberError::NearZero : NumberError::OutOfRange;
  if (ec == std::errc::result_out_of_range) return NumberError::OutOfRange;
  // std::from_chars also accepts the spellings "nan" and "inf". A NaN is turned away here because
  // it compares false with every bound and would slip through the callers' range tests.
  if (ec != std::errc() || ptr != end || text.empty() || std::isnan(out)) return NumberError::NotANumber;
  // A spelled-out "inf" parses without an error, so it is caught here and reported as out of
  // range.
  if (!std::isfinite(out)) return NumberError::OutOfRange;
  // "-0" is 0 seconds, and is shown as 0 wherever it is shown again.
  if (out == 0) out = 0;
  return NumberError::None;
}

// Every instant the run's UTC clock can reach must have a date text (years
// 1 to 9999): from the start with every backward jump taken, to the start
// with every forward jump and the longest run.
std::string UtcRangeProblem(const DriverOptions& o) {
  const DateTime first = DateTime::FromParts(1, 1, 1, 0, 0, 0);
  const DateTime last = DateTime::FromParts(9999, 12, 31, 23, 59, 59, TICKS_PER_SECOND - 1);
  // `back` gathers the negative jumps and `ahead` the positive ones on top of the longest run.
  // They don't cancel: jumps of +10 and -10 give back = -10 and ahead = 86410, which bounds the
  // clock whatever order the jumps come in and however long the run is.
  double back = 0, ahead = MAX_RUN_SECONDS;
  for (const UtcJumpRequest& j : o.utcJumps) (j.seconds < 0 ? back : ahead) += j.seconds;
  // The ticks are subtracted as integers and turned to double before the division, so a part of a
  // second still counts.
  const double fromStart = static_cast<double>(o.utcStart.ticks - first.ticks) / TICKS_PER_SECOND;
  const double toEnd = static_cast<double>(last.ticks - o.utcStart.ticks) / TICKS_PER_SECOND;
  // A start one second into year 1 with a jump of -3600 has fromStart = 1 and -back = 3600, so it
  // is refused.
  if (-back > fromStart || ahead > toEnd)
    return "--utc and --utc-jump: the run's UTC clock could leave the years 1 to 9999 (from " +
           FormatIsoDate(o.utcStart) + ", with a day of game time and every jump); start it elsewhere or jump less far";
  return {};
}

// The state of one parse. `i` is the argument being read; a reader that takes a value leaves it on
// that value, and the loop in ParseDriverOptions steps past it. The string views handed out point
// into `args`, so text that must outlive the arguments is copied into the options.
struct Parser {
  std::span<const char* const> args;
  size_t i = 0;
  std::string error;

  // Returns false so that a reader can store its message and give up in one statement.
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }

  // The value after flag `flag`; a following flag does not count as one.
  bool Value(std::string_view flag, std::string_view& out) {
    // Only a leading "--" marks a flag, so "-5" and the "-" that stands for stdout still count as
    // values. A path that starts with "--" has to be written another way, such as ./--name.
    if (i + 1 >= args.size() || std::string_view(args[i + 1]).starts_with("--"))
      return Fail(std::string(flag) + " needs a value");
    out = args[++i];
    return true;
  }

  // Reads a whole number from `lo` to `hi`, both included. `out` is written only once every check
  // has passed.
  bool Int(std::string_view flag, int lo, int hi, int& out) {
    std::string_view v;
    if (!Value(flag, v)) return false;
    int n = 0;
    const NumberError e = ParseWhole(v, n);
    const std::string range = " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    if (e == NumberError::NotANumber)
      return Fail(std::string(flag) + ": " + Quoted(v) + " is not a whole number" + range);
    // The OutOfRange test is needed beside the bounds, because `n` is still 0 after such an error
    // and 0 can lie between `lo` and `hi`.
    if (e == NumberError::OutOfRange || n < lo || n > hi)
      return Fail(std::string(flag) + ": " + Quoted(v) + " is out of range" + range);
    out = n;
    return true;
  }

  bool Path(std::string_view flag, std::string& out) {
    std::string_view v;
    if (!Value(flag, v)) return false;
    if (v.empty()) return Fail(std::string(flag) + " needs a non-empty path");
    out = v;
    return true;
  }

  // Splits at the first '=', so "a=b=c" gives the key "a" and the value "b=c". The key must not be
  // empty but the value may be: --set-text then stores an empty text, while --set refuses it as
  // not an integer.
  bool KeyValue(std::string_view flag, std::string_view& key, std::string_view& value) {
    std::string_view v;
    if (!Value(flag, v)) return false;
    const size_t eq = v.find('=');
    if (eq == std::string_view::npos)
      return Fail(std::string(flag) + ": " + Quoted(v) + " is not KEY=" + (flag == "--set" ? "INT" : "TEXT"));
    key = v.substr(0, eq);
    value = v.substr(eq + 1);
    if (key.empty()) return Fail(std::string(flag) + ": " + Quoted(v) + " has an empty key");
    return true;
  }

  bool Screen(DriverOptions& o) {
    std::string_view v;
    if (!Value("--screen", v)) return false;
    // "1080x1920" splits at index 4 into "1080" and "1920". The 'x' must be lower case; a second
    // one stays in the height and makes it not a number.
    const size_t x = v.find('x');
    int w = 0, h = 0;
    const std::string bad = "--screen: " + Quoted(v) + " is not WxH (e.g. 1080x1920)";
    if (x == std::string_view::npos) return Fail(bad);
    const NumberError ew = ParseWhole(v.substr(0, x), w);
    const NumberError eh = ParseWhole(v.substr(x + 1), h);
    // A malformed side is reported ahead of an out-of-range one, so "99999999999xabc" gets the
    // message about the form.
    if (ew == NumberError::NotANumber || eh == NumberError::NotANumber) return Fail(bad);
    if (ew == NumberError::OutOfRange || eh == NumberError::OutOfRange || w < 1 || h < 1 || w > MAX_SCREEN_SIDE ||
        h > MAX_SCREEN_SIDE)
      return Fail("--screen: " + Quoted(v) + " is out of range (each side 1 to " + std::to_string(MAX_SCREEN_SIDE) +
                  " pixels, as much as a phone or monitor has)");
    o.screenWidth = w;
    o.screenHeight = h;
    o.screenGiven = true;
    return true;
  }

  bool Screenshot(DriverOptions& o) {
    std::string_view v;
    if (!Value("--screenshot", v)) return false;
    // The time ends at the first colon, so the path may hold colons of its own.
    const size_t colon = v.find(':');
    if (colon == std::string_view::npos)
      return Fail("--screenshot: " + Quoted(v) + " is not SECONDS:PATH (e.g. 1.5:board.png)");
    const std::string_view time = v.substr(0, colon);
    const std::string_view path = v.substr(colon + 1);
    double s = 0;
    const NumberError e = ParseSeconds(time, s);
    if (e == NumberError::NotANumber) return Fail("--screenshot: " + Quoted(time) + " is not a number of seconds");
    if (e == NumberError::NearZero) return Fail("--screenshot: " + Quoted(time) + " " + TooNearZero(64));
    if (e == NumberError::OutOfRange || s < 0 || s > MAX_RUN_SECONDS)
      return Fail("--screenshot: " + Quoted(time) + " is out of range (0 to " + FormatNumber(MAX_RUN_SECONDS) + ")");
    if (path.empty()) return Fail("--screenshot: " + Quoted(v) + " has no path after the ':'");
    if (path == "-") return Fail("--screenshot: a PNG cannot go to stdout; give a file");
    o.screenshots.push_back({s, std::string(path)});
    return true;
  }

  bool Utc(DriverOptions& o) {
    std::string_view v;
    if (!Value("--utc", v)) return false;
    const std::optional<DateTime> t = ParseIsoDate(v);
    if (!t)
      return Fail("--utc: " + Quoted(v) +
                  " is not a UTC instant written as 2026-01-01T00:00:00.0000000Z (seven fractional digits and Z)");
    o.utcStart = *t;
    o.utcGiven = true;
    return true;
  }

  bool UtcJump(DriverOptions& o) {
    std::string_view v;
    if (!Value("--utc-jump", v)) return false;
    const size_t colon = v.find(':');
    if (colon == std::string_view::npos)
      return Fail("--utc-jump: " + Quoted(v) + " is not T:SECONDS (e.g. 5:-3600, a clock set back an hour at 5 s)");
    const std::string_view time = v.substr(0, colon);
    const std::string_view by = v.substr(colon + 1);
    UtcJumpRequest jump;
    NumberError e = ParseSeconds(time, jump.at);
    if (e == NumberError::NotANumber) return Fail("--utc-jump: " + Quoted(time) + " is not a number of seconds");
    if (e == NumberError::NearZero) return Fail("--utc-jump: the time " + Quoted(time) + " " + TooNearZero(64));
    if (e == NumberError::OutOfRange || jump.at < 0 || jump.at > MAX_RUN_SECONDS)
      return Fail("--utc-jump: the time " + Quoted(time) + " is out of range (0 to " + FormatNumber(MAX_RUN_SECONDS) +
                  ")");
    e = ParseSeconds(by, jump.seconds);
    if (e == NumberError::NotANumber) return Fail("--utc-jump: " + Quoted(by) + " is not a number of seconds");
    if (e == NumberError::NearZero) return Fail("--utc-jump: the jump " + Quoted(by) + " " + TooNearZero(64));
    // ParseSeconds has already turned NaN away, so this comparison bounds the jump on both sides.
    if (e == NumberError::OutOfRange || std::fabs(jump.seconds) > MAX_UTC_JUMP_SECONDS)
      return Fail("--utc-jump: the jump " + Quoted(by) + " is out of range (-" + FormatNumber(MAX_UTC_JUMP_SECONDS) +
                  " to " + FormatNumber(MAX_UTC_JUMP_SECONDS) + " seconds)");
    o.utcJumps.push_back(jump);
    // A jump alone also marks the UTC clock as given, which makes RunDriver refuse it without
    // --headless.
    o.utcGiven = true;
    return true;
  }

  // Handles the flag at `i` along with its value, if it takes one. A false return means `error` is
  // set, and the options may be partly filled by then, so the caller drops them.
  bool One(DriverOptions& o) {
    const std::string_view flag = args[i];
    if (flag == "--help" || flag == "-h") {
      o.help = true;
      return true;
    }
    if (flag == "--headless") {
      o.headless = true;
      return true;
    }
    if (flag == "--reduced-motion") {
      o.reducedMotion = true;
      return true;
    }
    if (flag == "--real-time") {
      o.realTime = true;
      return true;
    }
    if (flag == "--scene") {
      std::string_view v;
      if (!Value(flag, v)) return false;
      if (v.empty()) return Fail("--scene needs a scene name");
      o.scene = v;
      return true;
    }
    if (flag == "--screen") return Screen(o);
    if (flag == "--fps") return Int(flag, 1, MAX_FPS, o.fps);
    if (flag == "--seed") {
      std::string_view v;
      if (!Value(flag, v)) return false;
      const std::string range =
          " (a seed is a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) + ")";
      // Read at the full 64 bits. ParseWhole takes no '-' for an unsigned type, so "-5" comes back
      // as NotANumber and is looked at again below.
      NumberError e = ParseWhole(v, o.seed);
      // A negative whole number is one, just below the range; but -0 is 0,
      // as it is to every other number a flag takes (--fps, --set, --seconds).
      uint64_t magnitude = 0;
      if (e == NumberError::NotANumber && v.starts_with('-')) {
        // Reads the digits behind the sign to choose the message: "-5" gives 5 and becomes out of
        // range, "-0" gives 0 and is accepted, and "-abc" stays not a number.
        const NumberError m = ParseWhole(v.substr(1), magnitude);
        if (m == NumberError::None && magnitude == 0) {
          o.seed = 0;
          e = NumberError::None;
        } else if (m != NumberError::NotANumber) {
          e = NumberError::OutOfRange;
        }
      }
      if (e == NumberError::NotANumber) return Fail("--seed: " + Quoted(v) + " is not a whole number" + range);
      if (e == NumberError::OutOfRange) return Fail("--seed: " + Quoted(v) + " is out of range" + range);
      return true;
    }
    if (flag == "--seconds") {
      std::string_view v;
      if (!Value(flag, v)) return false;
      double s = 0;
      const NumberError e = ParseSeconds(v, s);
      if (e == NumberError::NotANumber) return Fail("--seconds: " + Quoted(v) + " is not a number");
      if (e == NumberError::NearZero) return Fail("--seconds: " + Quoted(v) + " " + TooNearZero(64));
      if (e == NumberError::OutOfRange || s < 0 || s > MAX_RUN_SECONDS)
        return Fail("--seconds: " + Quoted(v) + " is out of range (0 to " + FormatNumber(MAX_RUN_SECONDS) + ")");
      o.seconds = s;
      return true;
    }
    if (flag == "--prefs") return Path(flag, o.prefsPath);
    if (flag == "--set") {
      std::string_view key, value;
      if (!KeyValue(flag, key, value)) return false;
      int32_t n = 0;
      const NumberError e = ParseWhole(value, n);
      if (e == NumberError::NotANumber)
        return Fail("--set: " + Quoted(value) + " for key " + Quoted(key) + " is not an integer");
      if (e == NumberError::OutOfRange)
        return Fail("--set: " + Quoted(value) + " for key " + Quoted(key) + " is out of range of a 32-bit integer");
      // Appended even when the key came before, since the order of the writes decides which one
      // wins.
      o.prefWrites.push_back({std::string(key), PrefValue(n)});
      return true;
    }
    if (flag == "--set-text") {
      std::string_view key, value;
      if (!KeyValue(flag, key, value)) return false;
      o.prefWrites.push_back({std::string(key), PrefValue(std::string(value))});
      return true;
    }
    if (flag == "--replay") return Path(flag, o.replayPath);
    if (flag == "--dump-layout") return Path(flag, o.dumpLayoutPath);
    if (flag == "--dump-state") return Path(flag, o.dumpStatePath);
    if (flag == "--screenshot") return Screenshot(o);
    if (flag == "--record") return Path(flag, o.recordPath);
    if (flag == "--utc") return Utc(o);
    if (flag == "--utc-jump") return UtcJump(o);
    if (flag == "--locale") {
      std::string_view v;
      if (!Value(flag, v)) return false;
      // Checks only the form of the name; RunDriver asks later whether that locale is installed.
      if (!IsPlainLocaleName(v))
        return Fail("--locale: " + Quoted(v) + " is not a locale name (letters, digits and ._@- such as de_DE.UTF-8)");
      o.locale = v;
      return true;
    }
    return Fail("unknown flag " + Quoted(flag));
  }
};

}  // namespace

ParsedOptions ParseDriverOptions(std::span<const char* const> args) {
  Parser p;
  p.args = args;
  DriverOptions o;
  // One moves `p.i` over a flag's value, so this step always lands on the next flag.
  for (; p.i < args.size(); ++p.i) {
    if (!p.One(o)) return {std::nullopt, p.error};
    // Arguments after --help are not read, so mistakes there go unreported; a mistake before it
    // still fails the parse.
    if (o.help) break;
  }
  // Waits for the whole command line because --utc may follow the jumps it has to be checked with.
  // Help skips it, as no run follows.
  if (!o.help)
    if (std::string why = UtcRangeProblem(o); !why.empty()) return {std::nullopt, why};
  return {std::move(o), {}};
}

const char* DriverUsage() { return kUsage; }

std::string TooNearZero(int bits) {
  char buffer[32];
  // denorm_min is the smallest value above 0 that the type has. Any `bits` other than 32 takes the
  // double branch.
  const std::to_chars_result r = bits == 32 ? ShortestChars(buffer, buffer + sizeof buffer, std::numeric_limits<float>::denorm_min())
                                            : ShortestChars(buffer, buffer + sizeof buffer, std::numeric_limits<double>::denorm_min());
  return "is too near 0 for a " + std::to_string(bits) + "-bit float (the nearest it has is 0, and the smallest above 0 is " +
         std::string(buffer, r.ptr) + "); write 0";
}

std::string FormatNumber(double value) {
  // Plain digits as long as they fit: "10000000" reads better than "1e+07".
  char buffer[64];
  // With no precision given, std::to_chars writes the fewest digits that read back as the same
  // value, so 0.7 gives "0.7" and 86400 gives "86400".
  std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  // A number such as 1e300 needs more digits than the 64-character buffer holds, so fixed form
  // fails and the shorter of the plain and exponent forms is used instead.
  if (r.ec != std::errc()) r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace zorvane
