// The float texts written without the standard library's float conversions
// (as the browser build writes them) match the standard library's, digit for
// digit: every dump and timer reads the same on every build.
#include "platform/core/float_chars.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace zorvane {
namespace {

template <typename T>
std::string Std(T value) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

template <typename T>
std::string Portable(T value) {
  char buffer[64];
  const auto r = portable_chars::ShortestChars(buffer, buffer + sizeof buffer, value);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buffer, r.ptr);
}

// Values where the layout turns (fixed against scientific), ties, and the ends of the range.
std::vector<double> EdgeValues() {
  return {0.0,     -0.0,   0.1,    1,       10,      100,    1e5,     1e6,   123456789, 1234567, 1e15,
          1e16,    1e21,   1e22,   1e-4,    1e-5,    0.000123, 0.00012, 3.14159, -2.5,  1.5e300,  -7e-300,
          5e-324,  std::numeric_limits<double>::max(), std::numeric_limits<double>::min(), 22.5, 1e100, 120000,
          1200000, 0.001, 0.0001234, 999999, 1e7, 12e7};
}

TEST(PortableChars, ShortestDoublesMatchTheStandardLibrary) {
  std::vector<double> values = EdgeValues();
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 3000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  // Short decimals, as game times and positions mostly are.
  for (int i = -2000; i <= 2000; i += 7) values.push_back(i / 16.0);
  for (double v : values) EXPECT_EQ(Portable(v), Std(v)) << "for " << Std(v);
}

TEST(PortableChars, ShortestFloatsMatchTheStandardLibrary) {
  std::vector<float> values = {0.1f, 22.5f, -0.0f, 1e6f, 1e-5f, 3.4e38f, 1e-45f, 0.3f, 1234567.f, 12345678.f};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-20, 20);
  for (int i = 0; i < 3000; ++i)
    values.push_back(mantissa(random) * std::pow(10.0f, static_cast<float>(exponent(random))));
  for (float v : values) EXPECT_EQ(Portable(v), Std(v)) << "for " << Std(v);
}

TEST(PortableChars, NotFiniteValuesMatchTheStandardLibrary) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double v : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) EXPECT_EQ(Portable(v), Std(v));
}

TEST(PortableChars, FixedDecimalsMatchTheStandardLibrary) {
  const double values[] = {12.5, 0.125, 59.996, -0.005, 1e20, 0.0, 2.675, 1234.5678, -99.995};
  for (double v : values) {
    for (int decimals : {0, 2, 3}) {
      char a[400], b[400];
      const auto ra = std::to_chars(a, a + sizeof a, v, std::chars_format::fixed, decimals);
      const auto rb = portable_chars::FixedChars(b, b + sizeof b, v, decimals);
      EXPECT_EQ(std::string(b, rb.ptr), std::string(a, ra.ptr)) << v << " to " << decimals;
    }
  }
}

TEST(PortableChars, AShortBufferIsRefused) {
  char buffer[3];
  EXPECT_EQ(portable_chars::ShortestChars(buffer, buffer + sizeof buffer, 123.25).ec, std::errc::value_too_large);
  EXPECT_EQ(portable_chars::FixedChars(buffer, buffer + sizeof buffer, 1.5, 2).ec, std::errc::value_too_large);
}

template <typename T>
void ExpectReadsAsTheStandardLibrary(const std::string& s) {
  T a = -1, b = -1;
  const auto ra = std::from_chars(s.data(), s.data() + s.size(), a);
  const auto rb = portable_chars::ReadFloatChars(s.data(), s.data() + s.size(), b);
  EXPECT_EQ(rb.ec, ra.ec) << '"' << s << '"';
  EXPECT_EQ(rb.ptr - s.data(), ra.ptr - s.data()) << '"' << s << '"';
  if (std::isnan(a)) {
    EXPECT_TRUE(std::isnan(b)) << '"' << s << '"';
  } else {
    EXPECT_EQ(b, a) << '"' << s << '"';  // unchanged (-1) where the text is refused
  }
}

TEST(PortableChars, ReadingMatchesTheStandardLibrary) {
  // Besides plain numbers: what strtod takes and from_chars does not (space, '+', hexadecimal),
  // exponents cut short, the words, and values out of range.
  const char* texts[] = {"1.5", "-0.25", "1e-3", "3.4028235e38", "0x10", "+1", "", "abc", "1.5x", ".5", "7.",
                         " 1", "-", ".", "-.e1", "1e", "1e+", "2E-2x", "1e5e", "inf", "-INF", "infinity",
                         "infinit", "nan", "-nan", "nan(1)x", "nan(", "1e400", "-1e400", "1e-400",
                         "0.000000000000000000000000000001", "123456789012345678901234567890", "00012.50",
                         "0x1p3", "0.1000000000000000055511151231257827", "3.4028236e38", "1e-45", "4.9e-324",
                         "2e-320"};
  for (const char* text : texts) {
    ExpectReadsAsTheStandardLibrary<float>(text);
    ExpectReadsAsTheStandardLibrary<double>(text);
  }
}

// The smallest double above 0 is read as itself by both readers; a float
// cannot hold it, and the refusal tells "too near 0" from "too large".
TEST(FloatChars, TheSmallestDoubleIsReadAndTooSmallForAFloatIsToldApart) {
  const std::string smallest = "4.9e-324";
  double d = 0;
  EXPECT_EQ(ReadFloatChars(smallest.data(), smallest.data() + smallest.size(), d).ec, std::errc());
  EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());
  d = 0;
  EXPECT_EQ(portable_chars::ReadFloatChars(smallest.data(), smallest.data() + smallest.size(), d).ec, std::errc());
  EXPECT_EQ(d, std::numeric_limits<double>::denorm_min());

  struct Case {
    std::string text;
    bool nearZero;
  };
  const Case cases[] = {{"4.9e-324", true},  {"-1e-50", true},  {"0.0000000000000000000000000000000000000000000000001", true},
                        {"0.001e-400", true}, {"1000e-400", true}, {"1e39", false},
                        {"-3.5e38", false},   {"123456789e31", false}, {"0.1e400", false}, {"1e999999999999999999", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float f = 0;
    const auto r = ReadFloatChars(c.text.data(), c.text.data() + c.text.size(), f);
    EXPECT_EQ(r.ec, std::errc::result_out_of_range);
    EXPECT_EQ(OutOfRangeNearZero(c.text.data(), c.text.data() + c.text.size()), c.nearZero);
  }
}

// The reader's own rounding (texts with few digits and a small exponent)
// against the C library's strtof and strtod, which it stands in for, and
// std::from_chars: the same bits, with the digits, the point and the
// exponent at every edge of where its rounding holds.
template <typename T>
void ExpectReadsAsTheCLibrary(const std::string& s) {
  ExpectReadsAsTheStandardLibrary<T>(s);
  T value = -1;
  const auto r = portable_chars::ReadFloatChars(s.data(), s.data() + s.size(), value);
  ASSERT_EQ(r.ec, std::errc()) << '"' << s << '"';
  ASSERT_EQ(r.ptr, s.data() + s.size()) << '"' << s << '"';
  T library;
  if constexpr (std::is_same_v<T, float>) {
    library = std::strtof(s.c_str(), nullptr);
  } else {
    library = std::strtod(s.c_str(), nullptr);
  }
  EXPECT_EQ(std::signbit(value), std::signbit(library)) << '"' << s << '"';
  EXPECT_EQ(value, library) << '"' << s << '"';
}

TEST(PortableChars, ShortTextsReadAsTheCLibraryReadsThem) {
  const char* texts[] = {
      // The models' coordinates, and plain short numbers.
      "-0.01949", "0.15", "0.11625", "0.0866", "0", "-0", "0.0", "-0.000", "1", "-1", "10", "0.1", "0.2", "0.3",
      "0.7", "3.14159", "2.5", "1e10", "1e-10", "1.5e3", "15E-1", "1e+1", "-7.25e-2", "00012.50", ".5", "7.",
      "-.25", "0.000012",
      // A float's digits: 2^24 and the whole numbers around it (beyond it the C library rounds them).
      "16777215", "16777216", "16777217", "16777218", "16777219", "1677721.7", "0.16777217", "167772170e-1",
      // A double's: 2^53 and around it.
      "9007199254740991", "9007199254740992", "9007199254740993", "9007199254740995", "900719925474099.3",
      // Powers of ten each side of the last exact one of each type.
      "1e9", "3e10", "3e11", "3e-11", "12345e-10", "1e21", "3e22", "3e23", "3e-22", "3e-23", "123456789e-22",
      // Values a division by the power rounds (halfway cases of a float at a short text).
      "0.33333334", "1.0000001", "8.589973e9", "4.7223665e21", "2.2250738585072014e-8",
      // More digits than the fast reading takes, and zeros that make no digits.
      "0.1000000000000000055511151231257827", "123456789012345678901234567890", "1.50000000000000000000",
      "0.00000000000000000000001", "0e5", "0e-50", "-0e999", "1e0000000000000000000001",
  };
  for (const char* text : texts) {
    ExpectReadsAsTheCLibrary<float>(text);
    ExpectReadsAsTheCLibrary<double>(text);
  }
}

TEST(PortableChars, RandomShortTextsReadAsTheCLibraryReadsThem) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> length(1, 18);
  std::uniform_int_distribution<int> digit(0, 9);
  // Every value stays a normal number of both types.
  std::uniform_int_distribution<int> exponent(-16, 16);
  std::uniform_int_distribution<int> coin(0, 3);
  for (int i = 0; i < 20000; ++i) {
    std::string text = coin(random) == 0 ? "-" : "";
    const int n = length(random);
    const int pointAt = std::uniform_int_distribution<int>(-1, n)(random);
    for (int k = 0; k < n; ++k) {
      if (k == pointAt) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    if (pointAt == n) text += '.';
    if (coin(random) != 0) text += "e" + std::to_string(exponent(random));
    ExpectReadsAsTheCLibrary<float>(text);
    ExpectReadsAsTheCLibrary<double>(text);
  }
}

// A program that took the user's locale still reads numbers with a point.
TEST(PortableChars, ReadingIgnoresTheLocalesDecimalComma) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/deps.sh makes it)";
  double value = 0;
  const std::string text = "2.75,5";
  const auto r = portable_chars::ReadFloatChars(text.data(), text.data() + text.size(), value);
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(r.ec, std::errc());
  EXPECT_EQ(r.ptr - text.data(), 4);
  EXPECT_EQ(value, 2.75);
}

}  // namespace
}  // namespace zorvane
