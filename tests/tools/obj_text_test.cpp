// The general numeric form of model coordinates, whatever the locale.
#include "tools/obj_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>

#include "tools/tool_error.h"

namespace zorvane {
namespace {

struct NumberCase {
  float value;
  const char* text;
};

// The forms a model shows, and the edges of the switch to scientific form.
constexpr NumberCase NUMBER_CASES[] = {
    {1, "1"},
    {0, "0"},
    {-0.0f, "0"},
    {0.15f, "0.15"},
    {-0.5f, "-0.5"},
    {5e-05f, "5E-05"},
    {0.0001f, "0.0001"},  // 9.9999997E-05 as a float: rounding carries into the next power of ten
    {0.00012345678f, "0.0001234568"},
    {-7.450581e-09f, "-7.450581E-09"},
    {9999999.0f, "9999999"},
    {10000000.0f, "1E+07"},
    {12345678.0f, "1.234568E+07"},
    {0.99999994f, "0.9999999"},
    {99999.99f, "99999.99"},
    {0.8660253f, "0.8660253"},
    {0.33333334f, "0.3333333"},
    {std::numeric_limits<float>::max(), "3.402823E+38"},
    {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
};

TEST(ObjNumberTest, GeneralFormOfTheValuesModelsHold) {
  for (const NumberCase& c : NUMBER_CASES) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.text;
}

// The form is the one printf's %.7G gives in the C locale (apart from the
// sign of zero), so any float at all must agree with it.
TEST(ObjNumberTest, AgreesWithPrintfGeneralFormOnArbitraryFloats) {
  std::mt19937 random(20240605);
  int checked = 0;
  while (checked < 20000) {
    const uint32_t bits = static_cast<uint32_t>(random());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || value == 0) continue;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(value));
    ASSERT_EQ(FormatGeneral(value), expected) << "bits " << bits;
    ++checked;
  }
}

TEST(ObjNumberTest, NonFiniteValuesAreRefused) {
  for (const float value : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(FormatGeneral(value), ToolError) << value;
  }
}

// Restores the C and C++ global locales a test changes.
class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { cLocale_ = std::setlocale(LC_ALL, nullptr); }
  void TearDown() override {
    std::locale::global(cppLocale_);
    std::setlocale(LC_ALL, cLocale_.c_str());
  }

  static void ExpectPeriods() {
    for (const NumberCase& c : {NumberCase{1, "1"}, NumberCase{0, "0"}, NumberCase{0.15f, "0.15"},
                                NumberCase{-0.5f, "-0.5"}, NumberCase{5e-05f, "5E-05"}}) {
      EXPECT_EQ(FormatGeneral(c.value), c.text);
    }
    EXPECT_EQ(VertexLine({-0.5f, 0.15f, 5e-05f}), "v -0.5 0.15 5E-05");
    EXPECT_EQ(UvLine({0.5f, 1}), "vt 0.5 1");
  }

 private:
  std::string cLocale_;
  std::locale cppLocale_;
};

struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// A comma-decimal C++ global locale would turn iostream output into "0,15".
TEST_F(LocaleTest, CommaDecimalStreamLocaleStillGivesPeriods) {
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  std::ostringstream probe;
  probe << 0.5;
  ASSERT_EQ(probe.str(), "0,5") << "the comma locale is not in effect, so this test shows nothing";
  ExpectPeriods();
}

// A comma-decimal C locale would turn printf output into "0,15". The
// formatter rests on std::to_chars, which never reads the locale, so this
// only adds proof where the machine has a German locale installed.
TEST_F(LocaleTest, CommaDecimalCLocaleStillGivesPeriods) {
  const char* german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
    if ((german = std::setlocale(LC_ALL, name))) break;
  }
  if (!german) GTEST_SKIP() << "no comma-decimal C locale is installed";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.2f", 0.5);
  ASSERT_STREQ(probe, "0,50");
  ExpectPeriods();
}

}  // namespace
}  // namespace zorvane
