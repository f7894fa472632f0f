// The float texts written without the standard library's float conversions
// (as the browser build writes them) match the standard library's, digit for
// digit: every dump and timer reads the same on every build.
#include "platform/core/float_chars.h"

#include <gtest/gtest.h>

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

TEST(PortableChars, ReadingMatchesTheStandardLibrary) {
  const char* texts[] = {"1.5", "-0.25", "1e-3", "3.4028235e38", "0x10", "+1", "", "abc", "1.5x", ".5", "7."};
  for (const char* text : texts) {
    const std::string s = text;
    float a = -1, b = -1;
    const auto ra = std::from_chars(s.data(), s.data() + s.size(), a);
    const auto rb = portable_chars::ReadFloatChars(s.data(), s.data() + s.size(), b);
    EXPECT_EQ(rb.ec, ra.ec) << '"' << s << '"';
    EXPECT_EQ(rb.ptr - s.data(), ra.ptr - s.data()) << '"' << s << '"';
    if (ra.ec == std::errc()) {
      EXPECT_EQ(b, a) << '"' << s << '"';
    }
  }
}

}  // namespace
}  // namespace zorvane
