// The intro, the difficulty menu and the fade cover, frame by frame: when
// the intro hands over and what it plays, a choice made while the menu still
// moves, smoothing that lands on its targets at long frames, and a fade that
// ends clear.
#include <gtest/gtest.h>

#include <string>

#include "features/difficulty_script.h"
#include "features/fade_script.h"
#include "features/game_settings.h"
#include "features/intro_script.h"
#include "platform/core/audio_source.h"
#include "platform/core/rotation.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "scenes/scene_list.h"

namespace zorvane {
namespace {

class Game {
 public:
  explicit Game(int fps) : platform_(Options(fps)) {
    GameSettings::ResetForTests();
    RegisterScenes(rt().Scenes());
    activations_ = rt().Scenes().OnSceneActivated.Subscribe([this](const std::string& name) {
      loads.push_back({rt().Now(), name});
    });
  }
  ~Game() { GameSettings::ResetForTests(); }

  Runtime& rt() { return platform_.GetRuntime(); }
  PreferenceStore& prefs() { return platform_.Prefs(); }
  Scene& scene() { return *rt().Scenes().ActiveScene(); }
  template <typename T>
  T& Get(const char* object) {
    SceneObject* o = scene().Find(object);
    EXPECT_TRUE(o) << object;
    return *o->GetComponent<T>();
  }
  void Open(const char* name) {
    rt().Scenes().LoadScene(name);
    rt().RunFrame();
  }
  // Runs frames until `seconds` of game time have passed since the run began.
  void RunUntil(double seconds) {
    while (rt().Now() < seconds - 1e-9) rt().RunFrame();
  }

  struct Load {
    double time;
    std::string scene;
  };
  std::vector<Load> loads;

 private:
  static HeadlessOptions Options(int fps) {
    HeadlessOptions o;
    o.framesPerSecond = fps;
    return o;
  }
  HeadlessPlatform platform_;
  Subscription activations_;
};

// ---- intro -------------------------------------------------------------------

TEST(IntroScene, HandsOverAtTheFirstFrameAt225SecondsAfterItStarts) {
  for (int fps : {60, 8, 30}) {
    Game g(fps);
    g.Open("IntroScene");
    const double started = g.rt().Now() + 1.0 / fps;  // its components start in the next frame
    g.RunUntil(4);
    ASSERT_EQ(g.loads.size(), 2u) << fps;
    EXPECT_EQ(g.loads[1].scene, "DifficultyScene");
    EXPECT_GE(g.loads[1].time, started + 2.25 - 1e-9) << fps;
    EXPECT_LT(g.loads[1].time, started + 2.25 + 1.0 / fps + 1e-9) << fps;
  }
}

struct SfxCase {
  const char* name;
  bool stored;
  int value;
  bool plays;
};

class IntroSound : public ::testing::TestWithParam<SfxCase> {};

TEST_P(IntroSound, PlaysItsSoundsOnlyWithSoundEffectsOnAsTheIntroStarts) {
  Game g(60);
  if (GetParam().stored) g.prefs().SetInt("v1.0-sfx", GetParam().value);
  g.Open("IntroScene");
  g.rt().RunFrame();  // starts, reading the switch
  // Turned the other way while the intro runs: the intro keeps what it read.
  g.prefs().SetInt("v1.0-sfx", GetParam().plays ? 0 : 1);
  bool snap1 = false, snap2 = false, dong = false;
  while (g.rt().Now() < 2.2) {
    g.rt().RunFrame();
    snap1 = snap1 || g.Get<AudioSource>("Snap1").IsPlaying();
    snap2 = snap2 || g.Get<AudioSource>("Snap2").IsPlaying();
    dong = dong || g.Get<AudioSource>("Dong").IsPlaying();
  }
  EXPECT_EQ(snap1, GetParam().plays);
  EXPECT_EQ(snap2, GetParam().plays);
  EXPECT_EQ(dong, GetParam().plays);
}

INSTANTIATE_TEST_SUITE_P(Switch, IntroSound,
                         ::testing::Values(SfxCase{"Absent", false, 0, true}, SfxCase{"On", true, 1, true},
                                           SfxCase{"Off", true, 0, false}, SfxCase{"Other", true, 7, true}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- difficulty menu -----------------------------------------------------------

TEST(DifficultyMenu, AChoiceDuringTheMenusAnimationLoadsAtOnceWhileTheMenuMovesOn) {
  Game g(60);
  g.Open("DifficultyScene");
  g.RunUntil(0.3);
  UiButton& easy = g.Get<UiButton>("EasyButton");
  UiButton& hard = g.Get<UiButton>("HardButton");
  SceneObject& menu = *g.scene().Find("Menu");
  const glm::vec3 before = menu.LocalPosition();
  hard.onClick.Raise();
  const double clicked = g.rt().Now();
  // Off in the click's own frame.
  EXPECT_FALSE(easy.interactable);
  EXPECT_FALSE(hard.interactable);
  // The menu's slide starts at 0.5 s all the same, and no second choice is taken.
  g.RunUntil(0.7);
  EXPECT_GT(menu.LocalPosition().y, before.y + 100);
  easy.onClick.Raise();
  while (g.loads.size() < 2) g.rt().RunFrame();
  EXPECT_EQ(g.loads[1].scene, "HardScene");
  EXPECT_GE(g.loads[1].time, clicked + 0.8 - 1e-9);
  EXPECT_LE(g.loads[1].time, clicked + 0.8 + 2.0 / 60 + 1e-9);
}

TEST(DifficultyMenu, FramesOfAnEighthOfASecondOrLongerReachEveryTargetAtOnce) {
  for (int fps : {8, 4, 2}) {
    Game g(fps);
    g.Open("DifficultyScene");
    UiImage& cover = g.Get<UiImage>("Cover");
    SceneObject& menu = *g.scene().Find("Menu");
    SceneObject& target = *g.scene().Find("MoveTarget");
    SceneObject& easyPivot = *g.scene().Find("Easy Pivot");
    SceneObject& hardPivot = *g.scene().Find("Hard Pivot");
    g.rt().RunFrame();  // starts, then its first smoothing
    EXPECT_EQ(cover.color.a, 0) << fps;
    // Each target is set on a frame and reached in that frame's late pass.
    while (g.rt().Now() < 2.5) {
      g.rt().RunFrame();
      if (g.rt().Now() >= 0.5 + 1.0 / fps) {
        EXPECT_EQ(menu.LocalPosition(), target.LocalPosition()) << fps;
      }
    }
    EXPECT_EQ(easyPivot.LocalRotation(), glm::quat(1, 0, 0, 0)) << fps;
    EXPECT_EQ(hardPivot.LocalRotation(), glm::quat(1, 0, 0, 0)) << fps;
    g.Get<UiButton>("EasyButton").onClick.Raise();
    g.RunUntil(2.5 + 0.1 + 2.0 / fps);
    if (g.loads.size() == 1) {
      EXPECT_EQ(cover.color.a, 1) << fps;
    }
  }
}

// ---- fade cover --------------------------------------------------------------

TEST(FadeCover, ShowsItsStartColourThenRunsDownToExactlyNothing) {
  for (int fps : {60, 7, 1000}) {
    Game g(fps);
    g.Open("EasyScene");
    FadeScript& fade = g.Get<FadeScript>("Fade");
    UiImage& cover = g.Get<UiImage>("Fade");
    EXPECT_EQ(cover.color, fade.StartColor);
    float last = 2;
    while (!fade.Done()) {
      g.rt().RunFrame();
      if (g.rt().Now() < FadeScript::HOLD_SECONDS - 1e-9) {
        EXPECT_EQ(cover.color, fade.StartColor);
        continue;
      }
      // From just under full, down every frame.
      EXPECT_LT(cover.color.a, 1);
      EXPECT_LT(cover.color.a, last);
      last = cover.color.a;
      ASSERT_LT(g.rt().Now(), 1.0) << fps;
    }
    EXPECT_EQ(cover.color.a, 0) << fps;
    EXPECT_EQ(glm::vec3(cover.color), glm::vec3(fade.StartColor));
    g.rt().RunFor(0.5);
    EXPECT_EQ(cover.color.a, 0) << fps;
  }
}

}  // namespace
}  // namespace zorvane
