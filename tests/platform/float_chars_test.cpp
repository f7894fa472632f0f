// The float texts written without the standard library's float conversions
// (as the browser build writes them) match the standard library's, digit for
// digit: every dump and timer reads the same on every build.
#include "platform/core/float_chars.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>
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
