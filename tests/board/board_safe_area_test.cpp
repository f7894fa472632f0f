// The board scenes on screens that report a safe area: the chrome and the
// scan's image of its button rise by the bottom inset, the timer's texts drop
// by the top one, all stay clear of the board (the controls thumb-sized),
// and they follow the insets when they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "scenes/safe_area_anchor.h"
#include "tests/board/board_fixture.h"
#include "tests/support/ui_taps.h"

namespace zorvane::testing {
namespace {

struct Box {
  glm::vec2 lo, hi;
};

Box BoxOf(const Scene& scene, const std::string& name) {
  glm::vec3 c[4];
  scene.Find(name)->GetComponent<UiRect>()->WorldCorners(c);
  return {glm::vec2(c[0]), glm::vec2(c[2])};
}

float Gap(const Box& a, const Box& b) {
  const glm::vec2 gap = glm::max(a.lo - b.hi, b.lo - a.hi);
  return std::max(gap.x, gap.y);
}

// 48 dp on a phone about 411 dp wide, in canvas units.
constexpr float MIN_TOUCH_TARGET = 126;
const char* const CONTROLS[] = {"ReferenceButton", "UndoButton", "RedoButton", "ShuffleButton", "SettingsButton"};

struct ShiftCase {
  SafeAreaInsets insets;
  int width, height;
  unsigned edges;
  float covered;
  glm::vec2 shift;
};

TEST(SafeAreaShift, MovesInFromTheChosenEdgesInCanvasUnits) {
  const ShiftCase cases[] = {
      {{141, 0, 102, 0}, 1170, 2532, SAFE_EDGE_BOTTOM, 0, {0, 102 * 1080.0f / 1170}},
      {{141, 0, 102, 0}, 1170, 2532, SAFE_EDGE_TOP, 0, {0, -141 * 1080.0f / 1170}},
      {{141, 0, 102, 0}, 1170, 2532, 0, 0, {0, 0}},
      {{10, 20, 30, 40}, 540, 960, SAFE_EDGE_TOP | SAFE_EDGE_BOTTOM | SAFE_EDGE_LEFT | SAFE_EDGE_RIGHT, 0, {40, 40}},
      {{0, 90, 0, 0}, 1080, 1920, SAFE_EDGE_RIGHT, 0, {-90, 0}},
      // 4 % of 2532 pixels is 101.28: only the notch's 39.72 pixels past that count.
      {{141, 0, 0, 0}, 1170, 2532, SAFE_EDGE_TOP, 0.04f, {0, -39.72f * 1080.0f / 1170}},
      {{90, 0, 90, 0}, 1080, 2400, SAFE_EDGE_TOP | SAFE_EDGE_BOTTOM, 0.04f, {0, 0}},
      {{90, 0, 0, 0}, 1080, 1920, SAFE_EDGE_TOP, -1, {0, -90}},  // a negative share covers nothing
  };
  for (const ShiftCase& c : cases) {
    const glm::vec2 got = SafeAreaShift(c.insets, c.width, c.height, c.edges, c.covered);
    EXPECT_NEAR(got.x, c.shift.x, 1e-3f) << c.width << " edges " << c.edges;
    EXPECT_NEAR(got.y, c.shift.y, 1e-3f) << c.width << " edges " << c.edges;
  }
}

// A board started on a screen of w x h pixels with `insets`, its fan opened.
struct InsetBoard {
  std::unique_ptr<PreferenceStore> prefs = MakeMemoryPreferenceStore();
  std::unique_ptr<BoardRun> run;
  InsetBoard(const char* sceneName, int w, int h, const SafeAreaInsets& insets) {
    prefs->SetInt(BoardScript::TUTORIAL_KEY, 1);
    // The timer's texts on, so they show once the board starts.
    prefs->SetInt("v1.0-timer", 1);
    prefs->SetInt("Timer-V1.0", 1);
    run = std::make_unique<BoardRun>(sceneName, prefs.get());
    run->rt().GetDisplay().SetScreenSize(w, h);
    run->rt().GetDisplay().SetSafeArea(insets);
    run->Frames(2);
    UiTaps taps(scene(), w, h);
    taps.Tap("StartButton");
    taps.Tap("ReferenceButton");
    run->Frames(30);
  }
  ~InsetBoard() { GameSettings::ResetForTests(); }
  Scene& scene() { return *run->rt().Scenes().ActiveScene(); }
};

struct PhoneCase {
  const char* phone;
  int width, height;
  SafeAreaInsets insets;
};

class BoardSafeArea : public ::testing::TestWithParam<const char*> {};

TEST_P(BoardSafeArea, TheChromeRisesByTheBottomInsetAndStaysThumbSizedAndOffTheBoard) {
  const PhoneCase phones[] = {
      {"notched phone at 3x", 1170, 2532, {141, 0, 102, 0}},
      {"tall phone with a punch hole and a gesture bar", 1080, 2520, {150, 0, 144, 0}},
      {"squat tablet at 2x", 1536, 2048, {48, 0, 40, 0}},
      {"a bottom inset past the usual", 1080, 2160, {0, 0, 160, 0}},
  };
  for (const PhoneCase& p : phones) {
    SCOPED_TRACE(p.phone);
    InsetBoard plain(GetParam(), p.width, p.height, {});
    InsetBoard inset(GetParam(), p.width, p.height, p.insets);
    const float rise = static_cast<float>(p.insets.bottom) * CANVAS_REFERENCE_WIDTH / static_cast<float>(p.width);
    const Box board = BoxOf(inset.scene(), "Board Surface");
    for (const char* name : CONTROLS) {
      const Box before = BoxOf(plain.scene(), name), after = BoxOf(inset.scene(), name);
      EXPECT_NEAR(after.lo.y - before.lo.y, rise, 0.01f) << name;
      EXPECT_NEAR(after.lo.x, before.lo.x, 0.01f) << name;
      EXPECT_GE(after.hi.x - after.lo.x, MIN_TOUCH_TARGET) << name;
      EXPECT_GE(after.hi.y - after.lo.y, MIN_TOUCH_TARGET) << name;
      EXPECT_GE(after.lo.y, rise) << name << " reaches into the bottom inset";
      EXPECT_GE(Gap(after, board), 16.0f) << name << " reaches over the board's touch surface";
    }
    // The timer's stack drops by as much of the top inset as its 4 % margin
    // does not cover, and still ends above the board.
    const float scale = CANVAS_REFERENCE_WIDTH / static_cast<float>(p.width);
    const float drop = std::max(static_cast<float>(p.insets.top) - 0.04f * static_cast<float>(p.height), 0.0f) * scale;
    const float canvasTop = UiEventSystem::CanvasSize(p.width, p.height).y;
    const Box stackBefore = BoxOf(plain.scene(), "TimerToggle"), stack = BoxOf(inset.scene(), "TimerToggle");
    EXPECT_TRUE(inset.scene().Find("ElapsedTimeText")->ActiveInHierarchy());
    EXPECT_NEAR(stackBefore.hi.y - stack.hi.y, drop, 0.01f);
    EXPECT_LE(stack.hi.y, canvasTop - static_cast<float>(p.insets.top) * scale)
        << "the timer's texts reach under the notch";
    EXPECT_GT(stack.lo.y, board.hi.y) << "the timer's texts reach over the board's touch surface";
    // The scan's image of the reference button stands where the real one is.
    const Box fake = BoxOf(inset.scene(), "Fake Reference"), real = BoxOf(inset.scene(), "ReferenceButton");
    EXPECT_NEAR(fake.lo.y, real.lo.y, 0.01f);
    EXPECT_NEAR(fake.lo.x, real.lo.x, 0.01f);
  }
}

TEST_P(BoardSafeArea, TheChromeFollowsInsetsThatChangeWhileItPlays) {
  InsetBoard b(GetParam(), 1170, 2532, {});
  const float before = BoxOf(b.scene(), "ReferenceButton").lo.y;
  Display& display = b.run->rt().GetDisplay();
  // A rotation reports new insets, then the phone comes back upright.
  display.SetSafeArea({141, 0, 102, 0});
  b.run->Frames(1);
  EXPECT_NEAR(BoxOf(b.scene(), "ReferenceButton").lo.y - before, 102 * 1080.0f / 1170, 0.01f);
  EXPECT_NEAR(BoxOf(b.scene(), "Fake Reference").lo.y - before, 102 * 1080.0f / 1170, 0.01f);
  // A narrower screen with the same insets: the same pixels are more canvas units.
  display.SetScreenSize(1080, 2337);
  b.run->Frames(1);
  EXPECT_NEAR(BoxOf(b.scene(), "ReferenceButton").lo.y - before, 102, 0.01f);
  display.SetSafeArea({});
  b.run->Frames(1);
  EXPECT_NEAR(BoxOf(b.scene(), "ReferenceButton").lo.y, before, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardSafeArea, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane::testing
