// The focus rings' pulse and stop fade, and the start overlay's press and
// hide, on a scene of their own; the test ticks the rings as the chrome would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "presentation/button_focus_script.h"
#include "presentation/start_script.h"
#include "tests/presentation/effects_fixture.h"

namespace zorvane::testing {
namespace {

// Rings of the given phases in a container, and two targets apart from each other.
struct RingScene {
  ButtonFocusScript* rings = nullptr;
  SceneObject* first = nullptr;
  SceneObject* second = nullptr;

  std::function<void(Scene&)> Builder(std::vector<float> phases) {
    return [this, phases](Scene& s) {
      SceneObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<UiCanvas>();
      canvas.AddComponent<UiRect>();
      first = &s.CreateObject("First", &canvas);
      first->AddComponent<UiRect>();
      first->SetLocalPosition({100, 200, 0});
      second = &s.CreateObject("Second", &canvas);
      second->AddComponent<UiRect>();
      second->SetLocalPosition({700, 300, 0});
      SceneObject& container = s.CreateObject("Rings", &canvas);
      rings = &container.AddComponent<ButtonFocusScript>();
      rings->RectTransform = &container;
      for (float phase : phases) {
        SceneObject& ring = s.CreateObject("Ring", &container);
        ring.AddComponent<UiRect>();
        rings->Data.push_back({&ring.AddComponent<UiText>(), &ring, phase});
      }
    };
  }
  float Scale(size_t i) const { return rings->Data[i].RectTransform->LocalScale().x; }
  float Alpha(size_t i) const { return rings->Data[i].Image->color.a; }
  glm::vec3 At() const { return rings->Owner().Position(); }
};

// Frames, each followed by the chrome's tick of the rings, until game time reaches `t`.
void TickUntil(Stage& stage, ButtonFocusScript& rings, double t) {
  while (stage.rt().Now() < t - 1e-9) {
    stage.Frames(1);
    rings.ExplicitLateUpdate();
  }
}

TEST(FocusRings, EachRingContractsAndFadesOnceEveryTwoSecondsFromItsPhase) {
  struct Case {
    float phase;
    double time;
    float scale, alpha;
  };
  const Case cases[] = {
      {0.25f, 1.5, 1.5f, 1.0f},   // at the start of its cycle: large and opaque
      {0.0f, 1.5, 1.05f, 0.25f},  // three quarters through
      {0.5f, 0.5, 1.05f, 0.25f},  // the same, a second earlier with half a cycle's head start
      {0.9f, 2.0, 0.96f, 0.1f},   // nearly done: small and faint
      {0.0f, 2.0, 1.5f, 1.0f},    // a whole cycle on, again from the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("phase " + std::to_string(c.phase) + " at " + std::to_string(c.time) + " s");
    RingScene r;
    Stage stage(r.Builder({c.phase}), 20);
    r.rings->FocusButton(r.first, 0);
    TickUntil(stage, *r.rings, c.time);
    ASSERT_NEAR(stage.rt().Now(), c.time, 1e-9);
    EXPECT_NEAR(r.Scale(0), c.scale, 1e-5f);
    EXPECT_NEAR(r.Alpha(0), c.alpha, 1e-5f);
    EXPECT_EQ(r.At(), r.first->Position());
  }
}

TEST(FocusRings, AStoppedRingRunsOutItsCycleQuicklyAndStaysWhereItWas) {
  RingScene r;
  Stage stage(r.Builder({0.9f, 0.0f}), 40);  // a frame is 0.025 s
  r.rings->FocusButton(r.first, 0);
  TickUntil(stage, *r.rings, 2.0);
  ASSERT_NEAR(r.rings->FadeTimes()[0], 0.9f, 1e-5f);
  ASSERT_NEAR(r.rings->FadeTimes()[1], 0.0f, 1e-5f);
  r.rings->StopFocus();
  EXPECT_FALSE(r.rings->Focusing());
  // (1 - 0.9) / 4 = 0.025 s: one frame and the first ring is gone, at 0.9 times its size.
  TickUntil(stage, *r.rings, 2.025);
  EXPECT_NEAR(r.Alpha(0), 0.0f, 1e-5f);
  EXPECT_NEAR(r.Scale(0), 0.9f, 1e-5f);
  EXPECT_NEAR(r.Alpha(1), 0.9f, 1e-5f);
  // From its start the second takes the full quarter second.
  TickUntil(stage, *r.rings, 2.225);
  EXPECT_GT(r.Alpha(1), 0.0f);
  TickUntil(stage, *r.rings, 2.25);
  EXPECT_NEAR(r.Alpha(1), 0.0f, 1e-5f);
  EXPECT_NEAR(r.Scale(1), 0.9f, 1e-5f);
  // After the fade window nothing is written: the rings keep their last look.
  TickUntil(stage, *r.rings, 3.5);
  EXPECT_EQ(r.Alpha(0), 0.0f);
  EXPECT_EQ(r.Alpha(1), 0.0f);
  EXPECT_EQ(r.At(), r.first->Position());
}

TEST(FocusRings, ANewFocusWithADelayFadesAtTheOldPlaceFirstThenPulsesAtTheNew) {
  RingScene r;
  Stage stage(r.Builder({0.0f}), 20);
  r.rings->FocusButton(r.first, 0);
  TickUntil(stage, *r.rings, 1.0);
  r.rings->StopFocus();
  r.rings->FocusButton(r.second, 0.5f);
  float last = r.rings->FadeTimes()[0];
  while (stage.rt().Now() < 1.45 - 1e-9) {
    TickUntil(stage, *r.rings, stage.rt().Now() + 0.05);
    EXPECT_EQ(r.At(), r.first->Position());
    EXPECT_GE(r.rings->FadeTimes()[0], last);  // running out, not pulsing
    last = r.rings->FadeTimes()[0];
  }
  EXPECT_EQ(last, 1.0f);
  // At 1.5 s both passes run, the pulse last: its values stand.
  TickUntil(stage, *r.rings, 1.5);
  EXPECT_EQ(r.At(), r.second->Position());
  EXPECT_NEAR(r.rings->FadeTimes()[0], 0.75f, 1e-5f);
  EXPECT_NEAR(r.Alpha(0), 0.25f, 1e-5f);
}

TEST(FocusRings, ADelayedFocusLeavesTheRingsUntouchedUntilItsTime) {
  RingScene r;
  Stage stage(r.Builder({0.0f}), 20);
  r.rings->Data[0].Image->color = {0.2f, 0.3f, 0.4f, 0.5f};
  r.rings->Data[0].RectTransform->SetLocalScale(glm::vec3(2));
  const glm::vec3 before = r.At();
  const double from = stage.rt().Now();
  r.rings->FocusButton(r.first, 0.5f);
  TickUntil(stage, *r.rings, from + 0.45);
  EXPECT_EQ(r.At(), before);
  EXPECT_EQ(r.rings->Data[0].Image->color, Color(0.2f, 0.3f, 0.4f, 0.5f));
  EXPECT_EQ(r.Scale(0), 2.0f);
  TickUntil(stage, *r.rings, from + 0.5);
  EXPECT_EQ(r.At(), r.first->Position());
  EXPECT_EQ(r.rings->Data[0].Image->color.r, 1.0f);
}

// ---- the start overlay ----------------------------------------------------------

struct OverlayScene {
  StartScript* start = nullptr;
  UiGroup* group = nullptr;
  UiButton* button = nullptr;
  RingScene rings;

  std::function<void(Scene&)> Builder() {
    return [this](Scene& s) {
      rings.Builder({0.0f, 0.5f})(s);
      SceneObject& overlay = s.CreateObject("Overlay", s.Find("Canvas"));
      overlay.AddComponent<UiRect>();
      group = &overlay.AddComponent<UiGroup>();
      button = &rings.first->AddComponent<UiButton>();
      start = &overlay.AddComponent<StartScript>();
      start->CanvasGroup = group;
      start->StartButton = button;
      start->StartButtonTransform = rings.first;
      start->ButtonFocusScript = rings.rings;
    };
  }
};

TEST(StartOverlay, ThePressStartsPlayThenStopsTheRingsAndAsksForAVibration) {
  OverlayScene o;
  Stage stage(o.Builder());
  // The rings pulse around the button from the scene's start.
  EXPECT_TRUE(o.rings.rings->Focusing());
  EXPECT_EQ(o.rings.rings->Target(), o.rings.first);
  RecordingHaptics haptics(stage.rt().Time());
  Haptics::SetInstance(&haptics);
  int started = 0;
  o.start->OnStart.Subscribe([&] {
    ++started;
    EXPECT_TRUE(o.rings.rings->Focusing()) << "the rings stop after the start is heard";
    EXPECT_TRUE(haptics.Entries().empty());
  });
  o.button->onClick.Raise();
  Haptics::SetInstance(nullptr);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(o.rings.rings->Focusing());
  ASSERT_EQ(haptics.Entries().size(), 1u);
  EXPECT_EQ(haptics.Entries()[0].kind, HapticKind::Vibrate);
}

TEST(StartOverlay, APressNobodyHearsIsReportedAndStillStopsTheRings) {
  OverlayScene o;
  Stage stage(o.Builder());
  ::testing::internal::CaptureStderr();
  o.button->onClick.Raise();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("nothing listens"), std::string::npos) << err;
  EXPECT_FALSE(o.rings.rings->Focusing());
}

TEST(StartOverlay, HideBlocksTouchesAtOnceAndSwitchesOffAfterOneSecondWhateverTheAlpha) {
  OverlayScene o;
  Stage stage(o.Builder(), 60);
  o.start->Hide();
  EXPECT_FALSE(o.group->blocksRaycasts);
  EXPECT_FALSE(o.group->interactable);
  // The first step ran at once.
  EXPECT_LT(o.group->alpha, 1.0f);
  const double t0 = stage.rt().Now();
  float last = o.group->alpha;
  while (stage.rt().Now() - t0 < 1.0 - 1e-9) {
    EXPECT_TRUE(o.start->Owner().ActiveSelf()) << "at " << stage.rt().Now() - t0 << " s";
    stage.Frames(1);
    EXPECT_LE(o.group->alpha, last);
    last = o.group->alpha;
  }
  stage.Frames(1);
  EXPECT_FALSE(o.start->Owner().ActiveSelf());
  // At seven a second the alpha has not quite reached nothing when the second is up.
  EXPECT_GT(o.group->alpha, 0.0f);
  EXPECT_LT(o.group->alpha, 0.01f);
}

}  // namespace
}  // namespace zorvane::testing
