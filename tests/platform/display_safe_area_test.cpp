// The screen's safe area: the insets a back end reports, fitted to the screen
// they apply to, and the notice the layout follows.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/core/display.h"

namespace zorvane {
namespace {

// Checks how Display turns reported insets into the ones that apply. SetSafeArea takes raw values,
// SafeArea gives them fitted to the current screen, and SafeAreaRect gives what is left between
// them. The reported values outlive a resize, so SetScreenSize fits them afresh, and
// OnSafeAreaChanged is raised when the fitted result differs from the one before.
TEST(DisplaySafeArea, IsZeroUntilABackEndReportsOne) {
  Display display(1080, 1920);
  EXPECT_EQ(display.SafeArea(), SafeAreaInsets{});
  EXPECT_EQ(display.SafeAreaRect(), (SafeRect{0, 0, 1080, 1920}));
}

// Insets run top, right, bottom, left, and the rect is x, y, width, height with y counted from the
// bottom edge: in the first case below y is the bottom inset 102 and the height is 2532 - 141 -
// 102 = 2289.
struct FitCase {
  const char *what;
  int width, height;
  SafeAreaInsets reported, applied;
  SafeRect rect;
};

class DisplaySafeAreaFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(DisplaySafeAreaFit, FitsTheScreen) {
  const FitCase &c = GetParam();
  SCOPED_TRACE(c.what);
  Display display(c.width, c.height);
  display.SetSafeArea(c.reported);
  EXPECT_EQ(display.SafeArea(), c.applied);
  EXPECT_EQ(display.SafeAreaRect(), c.rect);
}

// Facing insets leave at least one pixel. On a side of 200, 300 and 100 share 199: the top gets
// 300 * 199 / 400 = 149, rounded down, and the bottom the remaining 50. Cases are named by index
// because a gtest name can't hold the spaces in their descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplaySafeAreaFit,
    ::testing::Values(
        // A notched phone in portrait at 3x: 47 CSS px at the top, 34 at the
        // bottom.
        FitCase{"notched phone", 1170, 2532, {141, 0, 102, 0}, {141, 0, 102, 0}, {0, 102, 1170, 2289}},
        FitCase{"landscape notch", 2532, 1170, {0, 141, 63, 141}, {0, 141, 63, 141}, {141, 63, 2250, 1107}},
        FitCase{"negative counts as zero", 1080, 1920, {-5, 10, -1, -300}, {0, 10, 0, 0}, {0, 0, 1070, 1920}},
        FitCase{"facing insets that meet shrink in proportion",
                100,
                200,
                {300, 0, 100, 0},
                {149, 0, 50, 0},
                {0, 50, 100, 1}},
        FitCase{"one inset past the whole side", 100, 200, {0, 500, 0, 0}, {0, 99, 0, 0}, {0, 0, 1, 200}},
        FitCase{"huge values do not overflow",
                100,
                200,
                {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                {99, 50, 100, 49},
                {49, 100, 1, 1}},
        FitCase{"a one pixel screen leaves no room for any", 1, 1, {3, 3, 3, 3}, {0, 0, 0, 0}, {0, 0, 1, 1}}),
    [](const auto &param) { return std::to_string(param.index); });

TEST(DisplaySafeArea, ANewScreenSizeRefitsTheReportedInsetsAndRaisesTheChange) {
  Display display(1080, 1920);
  std::vector<SafeAreaInsets> seen;
  display.OnSafeAreaChanged.Subscribe([&](SafeAreaInsets in) { seen.push_back(in); });
  display.SetSafeArea({600, 0, 600, 0});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.back(), (SafeAreaInsets{600, 0, 600, 0}));

  // Squeezed below what the insets need, then given the room back: the full
  // insets return.
  display.SetScreenSize(1080, 1001);
  // Height 1001 leaves 1000 to share, so 500 each.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.back(), (SafeAreaInsets{500, 0, 500, 0}));
  display.SetScreenSize(1080, 1920);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen.back(), (SafeAreaInsets{600, 0, 600, 0}));
}

TEST(DisplaySafeArea, RaisesNothingWhenWhatAppliesStaysTheSame) {
  Display display(1080, 1920);
  int raised = 0;
  display.OnSafeAreaChanged.Subscribe([&](SafeAreaInsets) { ++raised; });
  display.SetSafeArea({});
  display.SetSafeArea({-4, 0, 0, 0});  // still zero once fitted
  display.SetScreenSize(720, 1280);    // nothing to refit
  EXPECT_EQ(raised, 0);
  display.SetSafeArea({0, 0, 90, 0});
  display.SetSafeArea({0, 0, 90, 0});
  display.SetScreenSize(720, 1000);
  // The single raise is the first 90: repeating it changes nothing, and 90 still fits a height of
  // 1000.
  EXPECT_EQ(raised, 1);
}

TEST(DisplaySafeArea, TheSizeNoticeComesFirstSoListenersSeeTheNewScreen) {
  Display display(1080, 1920);
  // 1500 fits in 1920 but not in 1000, so the resize must shrink it to 999 and both notices are
  // due.
  display.SetSafeArea({0, 0, 1500, 0});
  std::vector<char> order;
  display.OnScreenSizeChanged.Subscribe([&](int, int) { order.push_back('s'); });
  display.OnSafeAreaChanged.Subscribe([&](SafeAreaInsets) {
    order.push_back('a');
    EXPECT_EQ(display.Height(), 1000);
  });
  display.SetScreenSize(1080, 1000);
  EXPECT_EQ(order, (std::vector<char>{'s', 'a'}));
}

}  // namespace
}  // namespace zorvane
