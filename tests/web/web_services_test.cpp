// The browser back end's device services, off the browser: the page's side
// of each (vibration, the decimal separator, the safe-area probe) is played
// here by fakes, so what the game makes of the page's answers is checked on
// the build machine; the page itself is covered by the browser tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/display.h"
#include "platform/core/haptics.h"
#include "platform/headless/headless_platform.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_locale.h"
#include "platform/web/web_motion.h"
#include "platform/web/web_safe_area.h"

namespace {

// What the fake page answers, and what it was asked.
struct FakePage {
  bool canVibrate = true;
  std::vector<int> vibrations;
  std::string separator = ".";
  // Top, right, bottom and left insets in CSS pixels, then the number of screen pixels to one CSS
  // pixel. The ratio starts at 1, which leaves the insets unscaled.
  double safeArea[5] = {0, 0, 0, 0, 1};
  void (*changed)(void*) = nullptr;
  void* changedData = nullptr;
};
// Global because most of the C functions below get no context argument. The tests set answers here
// and read back what was asked.
FakePage gPage;

}  // namespace

extern "C" {
int zorvane_web_can_vibrate() { return gPage.canVibrate ? 1 : 0; }
void zorvane_web_vibrate(int milliseconds) { gPage.vibrations.push_back(milliseconds); }
int zorvane_web_decimal_separator(char* out, int capacity) {
  // strncpy writes no terminator when the source fills the space, so the last byte is set by hand.
  // The capacity must be at least 1.
  std::strncpy(out, gPage.separator.c_str(), static_cast<size_t>(capacity - 1));
  out[capacity - 1] = '\0';
  // The full length, even when the copy was cut short, so a caller can detect that by comparing it
  // with the capacity.
  return static_cast<int>(gPage.separator.size());
}
void zorvane_web_safe_area_read(double* out) { std::memcpy(out, gPage.safeArea, sizeof gPage.safeArea); }
void zorvane_web_safe_area_watch(void (*changed)(void*), void* userData) {
  gPage.changed = changed;
  gPage.changedData = userData;
}
// A null function alone means nobody listens; the user data is left as it was.
void zorvane_web_safe_area_unwatch() { gPage.changed = nullptr; }
}

namespace zorvane {
namespace {

class WebServices : public ::testing::Test {
 protected:
  void SetUp() override { gPage = FakePage{}; }
  // The installed instance is a local of a test's body and is gone by now, so the pointer must be
  // cleared before a later test asks through it.
  void TearDown() override { Haptics::SetInstance(nullptr); }
};

TEST_F(WebServices, EveryHapticKindIsAShortVibrationTheLighterKindsShorter) {
  const HapticKind lightToHeavy[] = {HapticKind::Selection, HapticKind::Vibrate, HapticKind::Success,
                                     HapticKind::Heavy};
  // Starting from 0 also demands that the lightest kind vibrates at all.
  int before = 0;
  for (HapticKind kind : lightToHeavy) {
    const int ms = VibrationMilliseconds(kind);
    EXPECT_GT(ms, before) << HapticKindName(kind);
    // A step asks on every move: anything near a tenth of a second would buzz through a drag.
    EXPECT_LE(ms, 60) << HapticKindName(kind);
    before = ms;
  }
}

TEST_F(WebServices, HapticsVibrateOnlyWhereThePageCan) {
  WebHaptics haptics;
  Haptics::SetInstance(&haptics);
  Haptics::Instance().Request(HapticKind::Vibrate);
  Haptics::Instance().Request(HapticKind::Heavy);
  EXPECT_EQ(gPage.vibrations,
            (std::vector<int>{VibrationMilliseconds(HapticKind::Vibrate), VibrationMilliseconds(HapticKind::Heavy)}));

  // A new page also empties the recorded vibrations. The refusal is set before the object is made,
  // so the check holds whether it asks the page then or at each request.
  gPage = FakePage{};
  gPage.canVibrate = false;
  WebHaptics none;
  none.Request(HapticKind::Heavy);
  EXPECT_FALSE(none.CanVibrate());
  EXPECT_TRUE(gPage.vibrations.empty());
}

TEST_F(WebServices, MotionInMetresPerSecondSquaredReadsAsGWithTheGamesAxes) {
  struct Case {
    const char* pose;
    double x, y, z;
    glm::vec3 g;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Readings are divided by 9.80665 and change sign: 2 * 9.80665 on x becomes -2. An axis that is
  // not finite becomes 0 on its own, so (inf, -9.80665, nan) still gives 1 on y.
  const Case cases[] = {
      {"face up on a table", 0, 0, 9.80665, {0, 0, -1}},       {"held upright", 0, 9.80665, 0, {0, -1, 0}},
      {"a shake to the right", 2 * 9.80665, 0, 0, {-2, 0, 0}}, {"no sensor reading", nan, nan, nan, {0, 0, 0}},
      {"one broken axis", inf, -9.80665, nan, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const glm::vec3 g = GravityFromMotion(c.x, c.y, c.z);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(g[i], c.g[i], 1e-6f) << c.pose << " axis " << i;
  }
}

TEST_F(WebServices, TheBrowsersDecimalSeparatorReachesTheRuntimeAndABadOneLeavesThePoint) {
  struct Case {
    const char* from;
    std::string expected;
  };
  const Case cases[] = {
      {",", ","},
      {"\xd9\xab", "\xd9\xab"},  // the Arabic decimal separator, two bytes
      {"", "."},                 // the language has none the browser knows
      {"a separator far too long for any language", "."},
  };
  for (const Case& c : cases) {
    // A new platform for each case, so a separator applied earlier cannot be mistaken for this
    // one's result.
    HeadlessPlatform platform;
    Runtime& rt = platform.GetRuntime();
    gPage.separator = c.from;
    ApplyBrowserDecimalSeparator(rt);
    EXPECT_EQ(rt.DecimalSeparator(), c.expected) << c.from;
  }
}

TEST_F(WebServices, SafeAreaInsetsTurnFromCssPixelsIntoTheCanvassPixels) {
  struct Case {
    const char* what;
    double top, right, bottom, left, ratio;
    SafeAreaInsets px;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each inset is multiplied by the ratio and rounded: 16.5 * 2.625 = 43.3125 gives 43. A large
  // finite product is held at 1 << 20, while 1e300 * 1e10 overflows to infinity and counts as 0.
  const Case cases[] = {
      {"a notched phone at 3x", 47, 0, 34, 0, 3, {141, 0, 102, 0}},
      {"a fractional ratio rounds", 24, 0, 16.5, 0, 2.625, {63, 0, 43, 0}},
      {"negative and broken values count as none", -5, nan, 10, 0, 2, {0, 0, 20, 0}},
      {"a broken ratio counts as one", 20, 0, 0, 0, nan, {20, 0, 0, 0}},
      {"a zero ratio counts as one", 20, 0, 0, 0, 0, {20, 0, 0, 0}},
      {"absurd values stay in range", 1e12, 0, 0, 0, 3, {1 << 20, 0, 0, 0}},
      {"values past any number count as none", 1e300, 0, 0, 0, 1e10, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeAreaInPixels(c.top, c.right, c.bottom, c.left, c.ratio), c.px) << c.what;
  }
}

TEST_F(WebServices, TheSafeAreaIsReadAtStartAndAgainWhenThePageResizes) {
  Display display(1170, 2532);
  gPage.safeArea[0] = 47;
  gPage.safeArea[2] = 34;
  gPage.safeArea[4] = 3;
  {
    // The inner block ends this object's life before the last check, which expects its destructor
    // to have stopped the watch. The insets must be set beforehand, as they are read on
    // construction.
    WebSafeArea safeArea(display);
    EXPECT_EQ(display.SafeArea(), (SafeAreaInsets{141, 0, 102, 0}));
    // Fatal on failure, because the test calls through this pointer below.
    ASSERT_NE(gPage.changed, nullptr);
    // Turned on its side: the notch moves to the left.
    gPage.safeArea[0] = 0;
    gPage.safeArea[2] = 21;
    gPage.safeArea[3] = 47;
    display.SetScreenSize(2532, 1170);
    // Plays the page's resize notice with the user data given at registration. The ratio is still
    // 3, so 21 and 47 become 63 and 141.
    gPage.changed(gPage.changedData);
    EXPECT_EQ(display.SafeArea(), (SafeAreaInsets{0, 0, 63, 141}));
  }
  EXPECT_EQ(gPage.changed, nullptr) << "a safe area gone still listens to the page";
}

}  // namespace
}  // namespace zorvane
