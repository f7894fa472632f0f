// UTC instants and time spans, counted in 100-nanosecond ticks, and the two
// text forms the solve timer stores them in.
//
// The texts are written and read by hand rather than through iostreams or
// strftime so that the device's locale can never change them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane {

inline constexpr int64_t TICKS_PER_SECOND = 10'000'000;
inline constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
inline constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
inline constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;

// A signed span of ticks.
struct TimeSpan {
  int64_t ticks = 0;

  static constexpr TimeSpan Zero() { return {0}; }
  static constexpr TimeSpan Max() { return {INT64_MAX}; }
  static TimeSpan FromSeconds(double seconds);

  double TotalSeconds() const { return static_cast<double>(ticks) / TICKS_PER_SECOND; }
  // Components within the span, all with the span's sign (as .NET gives them).
  int64_t Days() const { return ticks / TICKS_PER_DAY; }
  int Hours() const { return static_cast<int>((ticks / TICKS_PER_HOUR) % 24); }
  int Minutes() const { return static_cast<int>((ticks / TICKS_PER_MINUTE) % 60); }
  int Seconds() const { return static_cast<int>((ticks / TICKS_PER_SECOND) % 60); }

  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.ticks - b.ticks}; }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.ticks + b.ticks}; }
};

// A UTC instant: ticks since 0001-01-01T00:00:00Z, as .NET counts them,
// so stored texts from any year 1 … 9999 round-trip.
struct DateTime {
  int64_t ticks = 0;

  static DateTime FromUnixTicks(int64_t ticksSince1970);
  static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                            int64_t subSecondTicks = 0);

  friend constexpr auto operator<=>(DateTime, DateTime) = default;
  friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return {a.ticks - b.ticks}; }
  friend constexpr DateTime operator+(DateTime a, TimeSpan b) { return {a.ticks + b.ticks}; }
};

// "2019-06-01T12:34:56.1234567Z": always seven fractional digits and Z.
std::string FormatIsoDate(DateTime t);
// Reads the text FormatIsoDate writes. Anything else (wrong shape, a date that
// does not exist, another zone) gives no value.
std::optional<DateTime> ParseIsoDate(std::string_view text);

// "[-][d.]hh:mm:ss[.fffffff]": days only when not zero, the fraction only when
// not zero, as seven digits of ticks. 0 → "00:00:00", 83.5 s → "00:01:23.5000000",
// 26 h → "1.02:00:00".
std::string FormatSpan(TimeSpan span);
// Reads every text FormatSpan writes; malformed or out-of-range text gives no value.
std::optional<TimeSpan> ParseSpan(std::string_view text);

// Where the current UTC time comes from: the system clock when playing,
// a settable clock in tests.
class UtcClock {
 public:
  virtual ~UtcClock() = default;
  virtual DateTime Now() const = 0;
};

class SystemUtcClock final : public UtcClock {
 public:
  DateTime Now() const override;
};

class ManualUtcClock final : public UtcClock {
 public:
  explicit ManualUtcClock(DateTime start) : now_(start) {}
  DateTime Now() const override { return now_; }
  void Set(DateTime t) { now_ = t; }
  void Advance(TimeSpan s) { now_ = now_ + s; }

 private:
  DateTime now_;
};

}  // namespace zorvane
