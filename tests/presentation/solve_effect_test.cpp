// The solve pulse: its pool taken in turn, the growth and fade of each
// sprite, the sound and glow of a full play, and blocking.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/renderers.h"
#include "presentation/bloom_script.h"
#include "presentation/solve_effect_script.h"
#include "tests/presentation/effects_fixture.h"

namespace zorvane::testing {
namespace {

constexpr int FPS = 20;  // a frame is 0.05 s: a pulse is five frames
constexpr float START_ALPHA = 0.4f;  // as laid out, before any play

// A pulse with straight curves, so a sprite's scale is 1 + 1.5 t and its alpha 1 - t.
class Pulse : public ::testing::Test {
 protected:
  Pulse()
      : stage([this](Scene& s) {
          SceneObject& o = s.CreateObject("Solve Effect");
          effect = &o.AddComponent<SolveEffectScript>();
          SceneObject& volumeObject = s.CreateObject("Volume");
          PostProcessVolume& volume = volumeObject.AddComponent<PostProcessVolume>();
          volume.bloom = BloomSettings{0.3f};
          bloom = &volumeObject.AddComponent<BloomScript>();
          bloom->Volume = &volume;
          bloom->Curve = AnimationCurve::Linear(0, 0, 1, 1);
          effect->BloomScript = bloom;
          effect->AudioScript = &sound;
          effect->ScaleCurve = AnimationCurve::Linear(0, 0, 1, 1);
          effect->AlphaCurve = AnimationCurve::Linear(0, 0, 1, 1);
          for (int i = 0; i < 3; ++i) {
            SceneObject& p = s.CreateObject("Pulse", &o);
            SpriteRenderer& sprite = p.AddComponent<SpriteRenderer>("solve-pulse");
            sprite.color.a = START_ALPHA;
            effect->Effects.push_back({&sprite, &p});
          }
        }, FPS) {}

  float Scale(int i) const { return effect->Effects[static_cast<size_t>(i)].Transform->LocalScale().x; }
  float Alpha(int i) const { return effect->Effects[static_cast<size_t>(i)].SpriteRenderer->color.a; }
  // The sprite as it shows normalised time t.
  void ExpectAt(int i, float t) {
    EXPECT_NEAR(Scale(i), 1 + 1.5f * t, 1e-4f) << "sprite " << i;
    EXPECT_NEAR(Alpha(i), 1 - t, 1e-4f) << "sprite " << i;
  }

  RecordingSoundPlayer sound;
  SolveEffectScript* effect = nullptr;
  BloomScript* bloom = nullptr;
  Stage stage;
};

TEST_F(Pulse, DoesNothingUntilItsFirstPlay) {
  stage.Frames(10);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Scale(i), 1.0f);
    EXPECT_EQ(Alpha(i), START_ALPHA);
  }
  EXPECT_TRUE(effect->Animations().empty());
}

TEST_F(Pulse, ASpriteSwellsAndFadesInAQuarterSecondAndHoldsItsEndState) {
  effect->PlayAnimation(true);
  stage.Frames(1);
  ExpectAt(0, 0.2f);
  stage.Frames(2);
  ExpectAt(0, 0.6f);
  stage.Frames(2);
  ExpectAt(0, 1.0f);
  stage.Frames(20);
  ExpectAt(0, 1.0f);
  // The others were never played.
  EXPECT_EQ(Scale(1), 1.0f);
  EXPECT_EQ(Alpha(2), START_ALPHA);
}

TEST_F(Pulse, PlaysTakeThePoolInTurnAndTheFourthRestartsTheFirstSprite) {
  std::vector<SceneObject*> used;
  effect->PlayAnimation(false);
  used.push_back(effect->Animations().back().Effect.Transform);
  EXPECT_EQ(effect->NextEffect(), 1);
  stage.Frames(2);  // the first pulse is under way, not finished
  ExpectAt(0, 0.4f);
  for (int expectedNext : {2, 0, 1}) {
    effect->PlayAnimation(false);
    used.push_back(effect->Animations().back().Effect.Transform);
    EXPECT_EQ(effect->NextEffect(), expectedNext);
  }
  const std::vector<SceneObject*> pool{effect->Effects[0].Transform, effect->Effects[1].Transform,
                                       effect->Effects[2].Transform};
  EXPECT_EQ(used, (std::vector<SceneObject*>{pool[0], pool[1], pool[2], pool[0]}));
  stage.Frames(1);
  // Sprite 0 shows the fourth play, begun a frame ago, and not the first.
  ExpectAt(0, 0.2f);
  ExpectAt(1, 0.2f);
  ExpectAt(2, 0.2f);
  // Every play sets the shared rate.
  EXPECT_EQ(effect->Speed(), SolveEffectScript::ANIMATION_SPEED);
}

TEST_F(Pulse, AFullPlaySoundsAndFlashesAndThePulseAloneDoesNeither) {
  stage.Frames(30);  // past the flash that opened the scene
  const double opened = bloom->StartTime();
  effect->PlayAnimation(true);
  EXPECT_TRUE(sound.played.empty());
  EXPECT_EQ(bloom->StartTime(), opened);
  EXPECT_EQ(effect->Animations().size(), 1u);

  effect->PlayAnimation(false);
  EXPECT_EQ(sound.played, std::vector<SfxType>{SfxType::SolvePulse});
  EXPECT_EQ(bloom->StartTime(), stage.rt().Now());
  EXPECT_EQ(effect->Animations().size(), 2u);
}

TEST_F(Pulse, APlayWhileBlockedIsIgnoredAndAPulseUnderWayFinishes) {
  effect->PlayAnimation(true);
  stage.Frames(1);
  effect->Block(true);
  const double opened = bloom->StartTime();
  effect->PlayAnimation(false);
  effect->PlayAnimation(true);
  EXPECT_EQ(effect->NextEffect(), 1);
  EXPECT_TRUE(sound.played.empty());
  EXPECT_EQ(bloom->StartTime(), opened);
  stage.Frames(5);
  ExpectAt(0, 1.0f);
  EXPECT_EQ(Alpha(1), START_ALPHA);

  effect->Block(false);
  effect->PlayAnimation(false);
  EXPECT_EQ(effect->NextEffect(), 2);
  EXPECT_EQ(sound.played, std::vector<SfxType>{SfxType::SolvePulse});
}

TEST(PulsePool, AnEmptyPoolPlaysNothing) {
  RecordingSoundPlayer sound;
  SolveEffectScript* effect = nullptr;
  Stage stage([&](Scene& s) {
    effect = &s.CreateObject("Solve Effect").AddComponent<SolveEffectScript>();
    effect->AudioScript = &sound;
  });
  effect->PlayAnimation(false);
  stage.Frames(2);
  EXPECT_TRUE(effect->Animations().empty());
  EXPECT_EQ(effect->NextEffect(), 0);
}

}  // namespace
}  // namespace zorvane::testing
