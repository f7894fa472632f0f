// The scan: each line's place clamped to its path, its flicker and its fill,
// and the three-second sequence with its sound and the reference image.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/core/ui.h"
#include "presentation/scan_line_script.h"
#include "presentation/scan_script.h"
#include "tests/presentation/effects_fixture.h"

namespace zorvane::testing {
namespace {

constexpr int FPS = 20;
constexpr float HEIGHT = 10;
constexpr float WIDTH = 300;
const glm::vec3 MAIN_START{100, 900, 0}, MAIN_END{100, 300, 0};
const glm::vec3 REF_START{400, 50, 0}, REF_END{600, 50, 0};

// A canvas with two lines: the board's, without a fill, and the reference's, with one.
class Scan : public ::testing::Test {
 protected:
  Scan()
      : stage([this](Scene& s) {
          SceneObject& canvas = s.CreateObject("Canvas");
          canvas.AddComponent<UiCanvas>();
          canvas.AddComponent<UiRect>();
          auto line = [&](const glm::vec3& from, const glm::vec3& to) -> ScanLineScript& {
            SceneObject& o = s.CreateObject("Line", &canvas);
            UiRect& rect = o.AddComponent<UiRect>();
            rect.size = {WIDTH, HEIGHT};
            ScanLineScript& l = o.AddComponent<ScanLineScript>();
            l.ScanLineTransform = &rect;
            l.LineStartTransform = &s.CreateObject("Start", &canvas);
            l.LineStartTransform->SetPosition(from);
            l.LineEndTransform = &s.CreateObject("End", &canvas);
            l.LineEndTransform->SetPosition(to);
            return l;
          };
          mainLine = &line(MAIN_START, MAIN_END);
          refLine = &line(REF_START, REF_END);
          fill = &s.CreateObject("Fill", &canvas).AddComponent<UiImage>();
          fill->fillAmount = 0.5f;
          refLine->FillImage = fill;
          fake = &s.CreateObject("Fake Reference", &canvas);
          fake->SetActive(false);
          scan = &s.CreateObject("Scan").AddComponent<ScanScript>();
          scan->MainScanLine = mainLine;
          scan->RefScanLine = refLine;
          scan->FakeReference = fake;
          scan->AudioScript = &sound;
          scan->LineCurve = AnimationCurve::Linear(0, 0, 3, 1);
          scan->RefCurve = AnimationCurve::Linear(1, 0, 2, 1);
        }, FPS) {}

  static glm::vec3 Where(const ScanLineScript& l) { return l.ScanLineTransform->Owner().Position(); }
  static float Height(const ScanLineScript& l) { return l.ScanLineTransform->size.y; }

  RecordingSoundPlayer sound;
  ScanLineScript* mainLine = nullptr;
  ScanLineScript* refLine = nullptr;
  UiImage* fill = nullptr;
  SceneObject* fake = nullptr;
  ScanScript* scan = nullptr;
  Stage stage;
};

TEST_F(Scan, ALineRemembersItsLaidOutHeight) {
  EXPECT_EQ(mainLine->StartHeight(), HEIGHT);
  EXPECT_EQ(refLine->StartHeight(), HEIGHT);
}

TEST_F(Scan, ALineStaysOnItsPathAndItsFillInRangeWhateverTheProgress) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float progress;
    float share;  // of the way from start to end
  };
  for (const Case c : {Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{-0.5f, 0}, Case{1.7f, 1},
                       Case{-std::numeric_limits<float>::infinity(), 0}, Case{nan, 0}}) {
    SCOPED_TRACE(c.progress);
    refLine->UpdateAnimation(c.progress);
    const glm::vec3 want = REF_START + (REF_END - REF_START) * c.share;
    EXPECT_NEAR(Where(*refLine).x, want.x, 1e-3f);
    EXPECT_NEAR(Where(*refLine).y, want.y, 1e-3f);
    EXPECT_EQ(fill->fillAmount, c.share);
    EXPECT_EQ(refLine->ScanLineTransform->size.x, WIDTH);
  }
}

TEST_F(Scan, ALineFlickersWithinAFifthOfItsHeight) {
  std::set<float> heights;
  for (int i = 0; i < 200; ++i) {
    mainLine->UpdateAnimation(0.5f);
    const float h = Height(*mainLine);
    EXPECT_GE(h, 0.8f * HEIGHT);
    EXPECT_LE(h, 1.2f * HEIGHT);
    heights.insert(h);
  }
  // Drawn anew every update, not once.
  EXPECT_GT(heights.size(), 100u);
  // The height never drifts from the laid-out one: its range stays the same.
  EXPECT_EQ(mainLine->StartHeight(), HEIGHT);
}

TEST_F(Scan, WithLessMotionALineKeepsItsHeightButStillRunsItsPath) {
  bool reduced = true;
  mainLine->ReducedMotion = &reduced;
  for (const float progress : {0.0f, 0.3f, 0.6f, 1.0f}) {
    mainLine->UpdateAnimation(progress);
    EXPECT_EQ(Height(*mainLine), HEIGHT) << progress;
    EXPECT_NEAR(Where(*mainLine).y, MAIN_START.y + (MAIN_END.y - MAIN_START.y) * progress, 1e-3f) << progress;
  }
  // Asked for again in play, the flicker comes back with the next update.
  reduced = false;
  std::set<float> heights;
  for (int i = 0; i < 20; ++i) {
    mainLine->UpdateAnimation(0.5f);
    heights.insert(Height(*mainLine));
  }
  EXPECT_GT(heights.size(), 10u);
}

TEST_F(Scan, TheScanUpdatesBothLinesFromTheirCurves) {
  scan->UpdateAnimation(1.5f);
  EXPECT_NEAR(Where(*mainLine).y, (MAIN_START + (MAIN_END - MAIN_START) * 0.5f).y, 1e-3f);
  EXPECT_NEAR(Where(*refLine).x, (REF_START + (REF_END - REF_START) * 0.5f).x, 1e-3f);
  EXPECT_EQ(fill->fillAmount, 0.5f);
}

TEST_F(Scan, TheSequenceRunsThreeSecondsAndAFrameAndLeavesTheImageShown) {
  const SequenceId id = scan->Owner().StartSequence(scan->Animation());
  // Its first step runs at once.
  EXPECT_TRUE(fake->ActiveSelf());
  EXPECT_EQ(sound.played, std::vector<SfxType>{SfxType::Scan});
  EXPECT_NEAR(Where(*mainLine).y, MAIN_START.y, 1e-3f);
  const double started = stage.rt().Now();
  while (stage.rt().Now() - started <= 3.0 + 1e-9) {
    ASSERT_TRUE(stage.rt().Sequences().IsRunning(id)) << "at " << stage.rt().Now() - started << " s";
    stage.Frames(1);
  }
  // The frame past three seconds made the last update, with both lines at
  // their ends; the sequence ends when it resumes after it.
  EXPECT_NEAR(Where(*mainLine).y, MAIN_END.y, 1e-3f);
  EXPECT_NEAR(Where(*refLine).x, REF_END.x, 1e-3f);
  EXPECT_EQ(fill->fillAmount, 1.0f);
  const float lastHeight = Height(*mainLine);
  stage.Frames(1);
  EXPECT_FALSE(stage.rt().Sequences().IsRunning(id));
  stage.Frames(5);
  EXPECT_EQ(Height(*mainLine), lastHeight);
  EXPECT_TRUE(fake->ActiveSelf());
  EXPECT_EQ(sound.played.size(), 1u);
  scan->HideFakeReference();
  EXPECT_FALSE(fake->ActiveSelf());
}

}  // namespace
}  // namespace zorvane::testing
