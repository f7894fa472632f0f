// The locale's decimal separator and the two-decimal form: rounding, signs,
// separators, locales read without changing the process's, and the runtime's copy.
#include "platform/core/decimal_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

#include "platform/core/runtime.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

TEST(TwoDecimalText, RoundsToHundredthsAndPutsTheSeparatorInPlaceOfThePoint) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {12.5, ".", "12.50"},
      {12.5, ",", "12,50"},
      {0, ",", "0,00"},
      {-0.0, ".", "0.00"},
      {59.996, ".", "60.00"},
      {59.994, ".", "59.99"},
      {9.999, ".", "10.00"},
      // Exactly halfway: away from zero, not to even.
      {0.125, ".", "0.13"},
      {0.375, ".", "0.38"},
      {2.625, ".", "2.63"},
      {-0.125, ".", "-0.13"},
      {99.875, ".", "99.88"},
      // 1.005 is a hair below halfway as a double.
      {1.005, ".", "1.00"},
      // A negative elapsed time keeps its sign.
      {-3.256, ",", "-3,26"},
      {-0.001, ".", "-0.00"},
      {123456789.125, ".", "123456789.13"},
      {1e15 + 0.125, ".", "1000000000000000.13"},
      // A separator of several bytes (the Arabic one, in UTF-8).
      {1.5, "\u066b", "1\u066b50"},
      // Separators no number can be written with fall back to the point.
      {1.5, "", "1.50"},
      {1.5, "7", "1.50"},
      {kNaN, ",", "0,00"},
      {kInf, ".", "0.00"},
      {-kInf, ".", "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(TwoDecimalText(c.value, c.separator), c.text);
  }
  // The longest there is: 309 digits, the separator and two decimals.
  const std::string longest = TwoDecimalText(std::numeric_limits<double>::max());
  EXPECT_EQ(longest.size(), 312u);
  EXPECT_EQ(longest.substr(0, 8), "17976931");
}

// Under a comma locale in both the C and the C++ worlds, as a player's
// machine may run the game.
class CommaProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
      GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/deps.sh makes it)";
    try {
      savedCpp_ = std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
      std::setlocale(LC_ALL, saved_.c_str());
      GTEST_SKIP() << "de_DE.UTF-8 is not available to std::locale";
    }
    active_ = true;
  }
  void TearDown() override {
    if (!active_) return;
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, saved_.c_str());
  }

 private:
  std::string saved_;
  std::locale savedCpp_;
  bool active_ = false;
};

TEST_F(CommaProcess, TheTextOnlyFollowsTheSeparatorItIsGiven) {
  EXPECT_EQ(TwoDecimalText(12.5), "12.50");
  EXPECT_EQ(TwoDecimalText(0.125, ";"), "0;13");
}

TEST_F(CommaProcess, ReadingALocaleLeavesTheProcessLocaleAsItWas) {
  EXPECT_EQ(LocaleDecimalSeparator("C"), ".");
  EXPECT_EQ(LocaleDecimalSeparator("en_US.UTF-8").value_or("."), ".");
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST(LocaleDecimalSeparator, ReadsTheNamedLocaleAndPutsLcNumericBack) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  EXPECT_EQ(LocaleDecimalSeparator("C"), ".");
  EXPECT_EQ(LocaleDecimalSeparator("POSIX"), ".");
  const std::optional<std::string> german = LocaleDecimalSeparator("de_DE.UTF-8");
  EXPECT_EQ(german.value_or(","), ",");
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
  // Numbers the game writes elsewhere are still in the "C" form.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
  EXPECT_STREQ(buffer, "1.50");
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/deps.sh makes it)";
}

TEST(LocaleDecimalSeparator, UnknownAndUnplainNamesGiveNothing) {
  for (const char* name : {"xx_NOWHERE.UTF-8", "../../etc/passwd", "/usr/lib/locale/C.utf8", "de DE", "de_DE\n"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LocaleDecimalSeparator(name));
  }
  EXPECT_FALSE(IsPlainLocaleName(std::string(65, 'a')));
  EXPECT_TRUE(IsPlainLocaleName("sr_RS@latin"));
}

TEST(RuntimeDecimalSeparator, TheHeadlessRunUsesItsLocaleAndFallsBackToThePoint) {
  struct Case {
    const char* locale;
    const char* separator;
  };
  const Case cases[] = {{"C", "."}, {"de_DE.UTF-8", ","}, {"xx_NOWHERE.UTF-8", "."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    if (std::string(c.separator) == "," && !LocaleDecimalSeparator(c.locale)) continue;
    HeadlessOptions o;
    o.locale = c.locale;
    HeadlessPlatform platform(o);
    EXPECT_EQ(platform.GetRuntime().DecimalSeparator(), c.separator);
  }
  HeadlessPlatform platform;
  Runtime& rt = platform.GetRuntime();
  EXPECT_EQ(rt.DecimalSeparator(), ".");
  rt.SetDecimalSeparator(",");
  EXPECT_EQ(rt.DecimalSeparator(), ",");
  rt.SetDecimalSeparator("");
  EXPECT_EQ(rt.DecimalSeparator(), ".");
}

}  // namespace
}  // namespace zorvane
