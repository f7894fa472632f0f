// The bloom flash: the glow's curve from peak to rest over half a second, held
// to 1.2 s and then left alone, the flash that opens the scene, and restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/core/ease.h"
#include "platform/core/renderers.h"
#include "presentation/bloom_script.h"
#include "tests/presentation/effects_fixture.h"

namespace zorvane::testing {
namespace {

constexpr int FPS = 20;  // a frame is 0.05 s

// The glow at curve value c: c = 0 is the peak, 1 the rest.
float At(float c) { return Lerp(BloomScript::MAX_BLOOM_VALUE, BloomScript::MIN_BLOOM_VALUE, c); }

class Bloom : public ::testing::Test {
 protected:
  // A curve whose value is half its time, so a reading at 0.5 and one at 0.25 differ.
  explicit Bloom(std::optional<BloomSettings> settings = BloomSettings{0.3f},
                 AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 0.5f))
      : stage([this, settings, curve](Scene& s) {
          SceneObject& o = s.CreateObject("Volume");
          volume = &o.AddComponent<PostProcessVolume>();
          volume->bloom = settings;
          bloom = &o.AddComponent<BloomScript>();
          bloom->Volume = volume;
          bloom->Curve = curve;
        }, FPS) {}

  float Intensity() const { return volume->GetBloom()->intensity; }
  // Frames until `e` seconds have passed since the last flash began.
  void RunTo(double e) {
    while (stage.rt().Now() - bloom->StartTime() < e - 1e-9) stage.Frames(1);
  }

  PostProcessVolume* volume = nullptr;
  BloomScript* bloom = nullptr;
  Stage stage;
};

TEST_F(Bloom, TheSceneOpensWithAFlashThatFollowsTheCurveForHalfASecond) {
  // Created when the scene was loaded, a frame before the one that started it.
  EXPECT_NEAR(stage.rt().Now() - bloom->StartTime(), 0.05, 1e-9);
  EXPECT_NEAR(Intensity(), At(0.05f), 1e-4f);
  RunTo(0.25);
  // The curve is read at 2e.
  EXPECT_NEAR(Intensity(), At(0.25f), 1e-4f);
  RunTo(0.5);
  EXPECT_NEAR(Intensity(), At(0.5f), 1e-4f);
  // Its end value holds until 1.2 s.
  RunTo(1.2);
  EXPECT_NEAR(Intensity(), At(0.5f), 1e-4f);
}

TEST_F(Bloom, PastTheFlashTheGlowIsLeftWhereItIs) {
  RunTo(1.25);
  volume->GetBloom()->intensity = 7;
  stage.Frames(10);
  EXPECT_EQ(Intensity(), 7.0f);
}

TEST_F(Bloom, WithLessMotionTheFlashRisesOnlyToTheGentlePeakAndFollowsTheSameCurve) {
  bool reduced = true;
  bloom->ReducedMotion = &reduced;
  bloom->PlayBloomEffect();
  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    stage.Frames(1);
    highest = std::max(highest, Intensity());
  }
  EXPECT_LE(highest, BloomScript::GENTLE_BLOOM_VALUE);
  EXPECT_GT(highest, BloomScript::MIN_BLOOM_VALUE);
  // The curve's end: half way from the gentle peak to rest, as the full flash goes half way from its peak.
  EXPECT_NEAR(Intensity(), Lerp(BloomScript::GENTLE_BLOOM_VALUE, BloomScript::MIN_BLOOM_VALUE, 0.5f), 1e-4f);
}

TEST_F(Bloom, ASecondFlashRestartsTheCurveFromThePeak) {
  RunTo(0.3);
  EXPECT_NEAR(Intensity(), At(0.3f), 1e-4f);
  bloom->PlayBloomEffect();
  EXPECT_EQ(bloom->StartTime(), stage.rt().Now());
  stage.Frames(1);
  EXPECT_NEAR(Intensity(), At(0.05f), 1e-4f);
  // A flash after the last one had ended takes the glow up again too.
  RunTo(2);
  bloom->PlayBloomEffect();
  stage.Frames(1);
  EXPECT_NEAR(Intensity(), At(0.05f), 1e-4f);
}

class BloomRestCurve : public Bloom {
 protected:
  BloomRestCurve() : Bloom(BloomSettings{0.3f}, AnimationCurve::EaseInOut(0, 0, 1, 1)) {}
};

TEST_F(BloomRestCurve, ACurveEndingAtOneLandsExactlyOnTheRestingGlow) {
  RunTo(0.6);
  EXPECT_EQ(Intensity(), BloomScript::MIN_BLOOM_VALUE);
}

class BloomWildCurve : public Bloom {
 protected:
  BloomWildCurve() : Bloom(BloomSettings{0.3f}, AnimationCurve::Linear(0, -1, 1, 2)) {}
};

TEST_F(BloomWildCurve, ACurveOutsideZeroToOneIsClampedToPeakAndRest) {
  EXPECT_EQ(Intensity(), BloomScript::MAX_BLOOM_VALUE);  // the curve is below 0 at first
  RunTo(0.5);
  EXPECT_EQ(Intensity(), BloomScript::MIN_BLOOM_VALUE);  // and ends above 1
}

class BloomWithoutSettings : public Bloom {
 protected:
  BloomWithoutSettings() : Bloom(std::nullopt) {}
};

TEST_F(BloomWithoutSettings, AProfileWithoutBloomLeavesTheFlashNothingToDrive) {
  RunTo(0.3);
  bloom->PlayBloomEffect();
  stage.Frames(2);
  EXPECT_EQ(volume->GetBloom(), nullptr);
}

}  // namespace
}  // namespace zorvane::testing
