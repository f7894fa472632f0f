// A test scene wired the way the intro and the shake detector will be: a
// script whose sound operations an authored clip calls at its keyframes,
// started by a trigger from the script's sequence, which then switches
// scenes; a probe that reads the acceleration sensor in the update pass; and
// a clock label written with the locale's decimal separator.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/animation_player.h"
#include "platform/core/audio_output.h"
#include "platform/core/audio_source.h"
#include "platform/core/decimal_text.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// Plays three sounds when its animation says so, and moves on to the next
// scene once the animation has had its time.
class ChimeScript final : public Component {
 public:
  AnimationPlayer* Animator = nullptr;
  AudioSource* AudioSource1 = nullptr;
  AudioSource* AudioSource2 = nullptr;
  AudioSource* AudioSource3 = nullptr;
  bool sfxEnabled = true;

  void PlaySnap1() { Play(AudioSource1); }
  void PlaySnap2() { Play(AudioSource2); }
  void PlayDong() { Play(AudioSource3); }

  void Start() override { Owner().StartSequence(Run()); }

 private:
  void Play(AudioSource* source) {
    if (sfxEnabled && source) source->Play();
  }
  Sequence Run() {
    co_await WaitSeconds(0.25);
    Animator->SetTrigger("Go");
    co_await WaitSeconds(2);
    GetRuntime().Scenes().LoadScene("After");
  }
};

// Reads the device's acceleration once per update pass, as the shake
// detector will, and tells of each frame whose reading moved by more than 2 g.
class JoltProbe final : public Component {
 public:
  static constexpr float JOLT_THRESHOLD = 4;  // g squared

  Event<> OnJolt;
  std::vector<glm::vec3> readings;

  void Update() override {
    const glm::vec3 a = GetRuntime().Accelerometer().Acceleration();
    if (!readings.empty()) {
      const glm::vec3 d = a - readings.back();
      if (glm::dot(d, d) > JOLT_THRESHOLD) OnJolt.Raise();
    }
    readings.push_back(a);
  }
};

// Game time in the timer's two-decimal form.
class ClockLabel final : public Component {
 public:
  std::string text;
  void LateUpdate() override { text = TwoDecimalText(GetRuntime().Now(), GetRuntime().DecimalSeparator()) + "s"; }
};

std::shared_ptr<const AudioClip> Tone(std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples.assign(4800, 0.1f);
  return clip;
}

AnimationClip ChimeClip() {
  AnimationClip clip;
  clip.name = "Chime";
  clip.duration = 1.5;
  clip.tracks.push_back({"LogoScale", AnimationCurve::EaseInOut(0, 0, 0.5f, 1)});
  clip.events = {{0.3, "PlaySnap1"}, {0.6, "PlaySnap2"}, {1.2, "PlayDong"}};
  return clip;
}

void BuildChimeScene(Scene& s, bool sfxEnabled) {
  SceneObject& root = s.CreateObject("Chimes");
  ChimeScript& script = root.AddComponent<ChimeScript>();
  AnimationPlayer& animator = root.AddComponent<AnimationPlayer>();
  SceneObject& logo = s.CreateObject("Logo");
  logo.SetLocalScale(glm::vec3(0));
  auto source = [&s](const char* name) -> AudioSource* {
    AudioSource& a = s.CreateObject(name).AddComponent<AudioSource>();
    a.Clip = Tone(name);
    return &a;
  };

  script.Animator = &animator;
  script.AudioSource1 = source("Snap1");
  script.AudioSource2 = source("Snap2");
  script.AudioSource3 = source("Dong");
  script.sfxEnabled = sfxEnabled;

  animator.AddClip(ChimeClip());
  animator.BindTrigger("Go", "Chime");
  animator.BindOperation("PlaySnap1", [&script] { script.PlaySnap1(); });
  animator.BindOperation("PlaySnap2", [&script] { script.PlaySnap2(); });
  animator.BindOperation("PlayDong", [&script] { script.PlayDong(); });
  animator.BindProperty("LogoScale", [&logo](float scale) { logo.SetLocalScale(glm::vec3(scale)); });

  s.CreateObject("Sensor").AddComponent<JoltProbe>();
  s.CreateObject("Clock").AddComponent<ClockLabel>();
}

HeadlessOptions TenFps(const char* locale = "C") {
  HeadlessOptions o;
  o.framesPerSecond = 10;
  o.locale = locale;
  return o;
}

class ChimeScene : public ::testing::Test {
 protected:
  explicit ChimeScene(bool sfxEnabled = true, const char* locale = "C") : platform(TenFps(locale)) {
    Runtime& rt = platform.GetRuntime();
    rt.Scenes().Register("Chimes", [sfxEnabled](Scene& s) { BuildChimeScene(s, sfxEnabled); });
    rt.Scenes().Register("After", [](Scene& s) { s.CreateObject("Empty"); });
    rt.Scenes().LoadScene("Chimes");
  }
  Runtime& rt() { return platform.GetRuntime(); }
  // Runs frames up to and including the one at `seconds` of game time.
  void RunTo(double seconds) {
    while (rt().Time().now < SecondsToNanos(seconds) || rt().FrameCount() == 0) rt().RunFrame();
  }
  template <typename T>
  T& Find(const char* object) {
    return *rt().Scenes().ActiveScene()->Find(object)->GetComponent<T>();
  }
  std::vector<std::pair<std::string, double>> Played() const {
    std::vector<std::pair<std::string, double>> out;
    for (const AudioEvent& e : recorder.Events())
      if (e.kind == AudioEventKind::Play) out.emplace_back(e.source, e.time);
    return out;
  }

  RecordingAudioOutput recorder;
  ScopedAudioOutput scope{recorder};
  HeadlessPlatform platform;
};

TEST_F(ChimeScene, TheClipCallsTheScriptsSoundsAtItsKeyframesAndTheSceneMovesOn) {
  // Frame 1 (0 s) loads, frame 2 (0.1 s) starts the script, whose trigger
  // comes 0.25 s later, on the first frame at or after 0.35 s.
  RunTo(0.3);
  EXPECT_FALSE(Find<AnimationPlayer>("Chimes").IsPlaying());
  RunTo(0.4);
  EXPECT_EQ(Find<AnimationPlayer>("Chimes").PlayingClip(), "Chime");
  RunTo(0.9);
  EXPECT_EQ(rt().Scenes().ActiveScene()->Find("Logo")->LocalScale(), glm::vec3(1));
  RunTo(2.3);
  EXPECT_EQ(Played(), (std::vector<std::pair<std::string, double>>{{"Snap1", 0.7}, {"Snap2", 1.0}, {"Dong", 1.6}}));
  EXPECT_EQ(rt().Scenes().ActiveSceneName(), "Chimes");
  RunTo(2.4);
  EXPECT_EQ(rt().Scenes().ActiveSceneName(), "After");
}

class SilentChimeScene : public ChimeScene {
 protected:
  SilentChimeScene() : ChimeScene(false) {}
};

TEST_F(SilentChimeScene, WithSoundsOffTheClipStillPlaysSilently) {
  RunTo(1.0);
  const SceneObject& logo = *rt().Scenes().ActiveScene()->Find("Logo");
  EXPECT_EQ(logo.LocalScale(), glm::vec3(1));
  RunTo(2.5);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(rt().Scenes().ActiveSceneName(), "After");
}

TEST_F(ChimeScene, TheProbeReadsZeroUntilTheSensorSaysOtherwise) {
  RunTo(0.2);
  JoltProbe& probe = Find<JoltProbe>("Sensor");
  int jolts = 0;
  probe.OnJolt.Subscribe([&jolts] { ++jolts; });
  // Lying still, then a jolt of 3 g held for two frames, then still again.
  const glm::vec3 rest(0, 0, -1), jolt(3, 0, -1);
  for (const glm::vec3& a : {rest, rest, jolt, jolt, rest}) {
    platform.Accelerometer().Set(a);
    rt().RunFrame();
  }
  EXPECT_EQ(probe.readings, (std::vector<glm::vec3>{glm::vec3(0), glm::vec3(0), rest, rest, jolt, jolt, rest}));
  EXPECT_EQ(jolts, 2);  // onto the jolt and off it
}

struct LocaleCase {
  const char* locale;
  const char* text;
};

class ClockScene : public ChimeScene, public ::testing::WithParamInterface<LocaleCase> {
 protected:
  ClockScene() : ChimeScene(true, GetParam().locale) {}
};

TEST_P(ClockScene, TheClockIsWrittenWithTheLocalesSeparator) {
  if (!LocaleDecimalSeparator(GetParam().locale)) GTEST_SKIP() << GetParam().locale << " is not installed";
  RunTo(0.7);
  EXPECT_EQ(Find<ClockLabel>("Clock").text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Locales, ClockScene,
                         ::testing::Values(LocaleCase{"C", "0.70s"}, LocaleCase{"de_DE.UTF-8", "0,70s"}),
                         [](const auto& p) { return std::string(p.param.locale) == "C" ? "C" : "German"; });

TEST(AccelerationSensor, TheRuntimeReadsZeroUnlessItsBackEndSetsASensor) {
  HeadlessPlatform platform;
  Runtime& rt = platform.GetRuntime();
  EXPECT_EQ(rt.Accelerometer().Acceleration(), glm::vec3(0));
  platform.Accelerometer().Set({0.5f, -1, 2});
  EXPECT_EQ(rt.Accelerometer().Acceleration(), glm::vec3(0.5f, -1, 2));
  // A broken reading says nothing: those components read 0.
  platform.Accelerometer().Set({std::nanf(""), 1, INFINITY});
  EXPECT_EQ(rt.Accelerometer().Acceleration(), glm::vec3(0, 1, 0));
  rt.SetAccelerometer(nullptr);
  EXPECT_EQ(rt.Accelerometer().Acceleration(), glm::vec3(0));
  HeldAccelerationSensor other;
  other.Set({1, 2, 3});
  rt.SetAccelerometer(&other);
  EXPECT_EQ(rt.Accelerometer().Acceleration(), glm::vec3(1, 2, 3));
  rt.SetAccelerometer(nullptr);
}

}  // namespace
}  // namespace zorvane
