// UTC instants and spans in 100 ns ticks, and their locale-proof text forms.
#include "platform/core/datetime.h"

#include <chrono>
#include <cmath>

namespace zorvane {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t UNIX_EPOCH_TICKS = 719'162 * TICKS_PER_DAY;
// The last tick of 9999-12-31: the widest instant the four-digit year can hold.
constexpr int64_t MAX_DATE_TICKS = 3'155'378'975'999'999'999;
// Any more whole days than this and a span no longer fits in int64 ticks.
constexpr uint64_t MAX_SPAN_DAYS = static_cast<uint64_t>(INT64_MAX / TICKS_PER_DAY);

// FromParts takes any ints; out-of-range parts saturate rather than wrap.
int64_t AddSat(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

int64_t MulSat(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
  return r;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t year, int month) {
  static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Days from 0001-01-01 to the first of the given month (1-12), proleptic
// Gregorian. Counted from 1 March so the leap day falls at the end of a year.
int64_t DaysToMonthStart(int64_t year, int month) {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(y, 400);
  const int64_t yearOfEra = y - era * 400;
  const int64_t shiftedMonth = month > 2 ? month - 3 : month + 9;
  const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 0000-03-01 is 306 days before 0001-01-01.
  return era * 146'097 + dayOfEra - 306;
}

struct CivilDate {
  int64_t year;
  int month;
  int day;
};

CivilDate DateOfDay(int64_t daysSinceYearOne) {
  const int64_t z = daysSinceYearOne + 306;
  const int64_t era = FloorDiv(z, 146'097);
  const int64_t dayOfEra = z - era * 146'097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Appends value as exactly `width` digits (value must fit).
void AppendDigits(std::string& out, uint64_t value, int width) {
  char buf[20];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buf, static_cast<size_t>(width));
}

void AppendNumber(std::string& out, uint64_t value) {
  char buf[20];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(buf[--n]);
}

// Reads exactly `width` digits at text[pos]; false if any is not a digit.
bool ReadDigits(std::string_view text, size_t pos, size_t width, int64_t& value) {
  if (pos + width > text.size()) return false;
  value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  if (std::isnan(seconds)) return Zero();
  const double ticks = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
  // 2^63 exactly; every double below it converts without overflow.
  constexpr double LIMIT = 9'223'372'036'854'775'808.0;
  if (ticks >= LIMIT) return Max();
  if (ticks <= -LIMIT) return {INT64_MIN};
  return {static_cast<int64_t>(ticks)};
}

DateTime DateTime::FromUnixTicks(int64_t ticksSince1970) {
  return {AddSat(ticksSince1970, UNIX_EPOCH_TICKS)};
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int64_t subSecondTicks) {
  // Parts past their usual range carry over (month 13 is January of the next
  // year, day 32 of January is 1 February), so callers can do date arithmetic.
  const int64_t monthIndex = static_cast<int64_t>(month) - 1;
  const int64_t y = static_cast<int64_t>(year) + FloorDiv(monthIndex, 12);
  const int m = static_cast<int>(monthIndex - FloorDiv(monthIndex, 12) * 12) + 1;
  const int64_t days = DaysToMonthStart(y, m) + (static_cast<int64_t>(day) - 1);
  int64_t ticks = MulSat(days, TICKS_PER_DAY);
  ticks = AddSat(ticks, MulSat(hour, TICKS_PER_HOUR));
  ticks = AddSat(ticks, MulSat(minute, TICKS_PER_MINUTE));
  ticks = AddSat(ticks, MulSat(second, TICKS_PER_SECOND));
  return {AddSat(ticks, subSecondTicks)};
}

std::string FormatIsoDate(DateTime t) {
  // Instants outside years 1-9999 have no four-digit form; writing the nearest
  // one keeps the text readable back.
  const int64_t ticks = t.ticks < 0 ? 0 : (t.ticks > MAX_DATE_TICKS ? MAX_DATE_TICKS : t.ticks);
  const int64_t days = ticks / TICKS_PER_DAY;
  const int64_t inDay = ticks % TICKS_PER_DAY;
  const CivilDate date = DateOfDay(days);

  std::string out;
  out.reserve(28);
  AppendDigits(out, static_cast<uint64_t>(date.year), 4);
  out.push_back('-');
  AppendDigits(out, static_cast<uint64_t>(date.month), 2);
  out.push_back('-');
  AppendDigits(out, static_cast<uint64_t>(date.day), 2);
  out.push_back('T');
  AppendDigits(out, static_cast<uint64_t>(inDay / TICKS_PER_HOUR), 2);
  out.push_back(':');
  AppendDigits(out, static_cast<uint64_t>(inDay / TICKS_PER_MINUTE % 60), 2);
  out.push_back(':');
  AppendDigits(out, static_cast<uint64_t>(inDay / TICKS_PER_SECOND % 60), 2);
  out.push_back('.');
  AppendDigits(out, static_cast<uint64_t>(inDay % TICKS_PER_SECOND), 7);
  out.push_back('Z');
  return out;
}

std::optional<DateTime> ParseIsoDate(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS.fffffffZ
  if (text.size() != 28) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text[19] != '.' || text[27] != 'Z') {
    return std::nullopt;
  }
  int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
  if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) ||
      !ReadDigits(text, 8, 2, day) || !ReadDigits(text, 11, 2, hour) ||
      !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
      !ReadDigits(text, 20, 7, fraction)) {
    return std::nullopt;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, static_cast<int>(month)) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  return DateTime::FromParts(static_cast<int>(year), static_cast<int>(month),
                             static_cast<int>(day), static_cast<int>(hour),
                             static_cast<int>(minute), static_cast<int>(second), fraction);
}

std::string FormatSpan(TimeSpan span) {
  // Work on the magnitude in unsigned so INT64_MIN has one too.
  const bool negative = span.ticks < 0;
  const uint64_t mag =
      negative ? 0 - static_cast<uint64_t>(span.ticks) : static_cast<uint64_t>(span.ticks);
  const uint64_t days = mag / TICKS_PER_DAY;
  const uint64_t inDay = mag % TICKS_PER_DAY;
  const uint64_t fraction = inDay % TICKS_PER_SECOND;

  std::string out;
  out.reserve(27);
  if (negative) out.push_back('-');
  if (days != 0) {
    AppendNumber(out, days);
    out.push_back('.');
  }
  AppendDigits(out, inDay / TICKS_PER_HOUR, 2);
  out.push_back(':');
  AppendDigits(out, inDay / TICKS_PER_MINUTE % 60, 2);
  out.push_back(':');
  AppendDigits(out, inDay / TICKS_PER_SECOND % 60, 2);
  if (fraction != 0) {
    out.push_back('.');
    AppendDigits(out, fraction, 7);
  }
  return out;
}

std::optional<TimeSpan> ParseSpan(std::string_view text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;

  // The leading number is the day count when a period follows it, else the hours.
  const size_t firstStart = i;
  uint64_t first = 0;
  while (i < text.size() && IsDigit(text[i])) {
    first = first * 10 + static_cast<uint64_t>(text[i] - '0');
    if (first > MAX_SPAN_DAYS) return std::nullopt;
    ++i;
  }
  if (i == firstStart) return std::nullopt;

  uint64_t days = 0;
  int64_t hours = 0;
  if (i < text.size() && text[i] == '.') {
    days = first;
    if (!ReadDigits(text, ++i, 2, hours)) return std::nullopt;
    i += 2;
  } else {
    if (i - firstStart != 2) return std::nullopt;
    hours = static_cast<int64_t>(first);
  }

  int64_t minutes = 0, seconds = 0;
  if (i >= text.size() || text[i] != ':' || !ReadDigits(text, i + 1, 2, minutes)) {
    return std::nullopt;
  }
  i += 3;
  if (i >= text.size() || text[i] != ':' || !ReadDigits(text, i + 1, 2, seconds)) {
    return std::nullopt;
  }
  i += 3;
  if (hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;

  uint64_t fraction = 0;
  if (i < text.size() && text[i] == '.') {
    const size_t fracStart = ++i;
    while (i < text.size() && IsDigit(text[i]) && i - fracStart < 7) {
      fraction = fraction * 10 + static_cast<uint64_t>(text[i] - '0');
      ++i;
    }
    const size_t count = i - fracStart;
    if (count == 0) return std::nullopt;
    for (size_t k = count; k < 7; ++k) fraction *= 10;
  }
  if (i != text.size()) return std::nullopt;

  // At most MAX_SPAN_DAYS whole days plus one day of ticks: far inside uint64.
  const uint64_t mag = days * TICKS_PER_DAY + static_cast<uint64_t>(hours) * TICKS_PER_HOUR +
                       static_cast<uint64_t>(minutes) * TICKS_PER_MINUTE +
                       static_cast<uint64_t>(seconds) * TICKS_PER_SECOND + fraction;
  const uint64_t limit = static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0);
  if (mag > limit) return std::nullopt;
  return TimeSpan{negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag)};
}

DateTime SystemUtcClock::Now() const {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::FromUnixTicks(std::chrono::floor<Ticks>(sinceEpoch).count());
}

}  // namespace zorvane
