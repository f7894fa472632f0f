// The sound player: the effects switch, the once-a-frame snap, the random
// snap clip, the music's fade and its delayed stop, and scenes that lack a
// source or clips.
#include "presentation/audio_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/audio_output.h"
#include "platform/core/audio_source.h"
#include "platform/core/ease.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// Builds a clip of 4800 equal samples. Its content does not matter to the tests, but its name
// does, because recorded events carry it and are compared by it.
std::shared_ptr<const AudioClip> Clip(std::string name) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples.assign(4800, 0.1f);
  return c;
}

// Ticks the player after the update pass, as the board's frame tick does.
class Ticker final : public Component {
 public:
  explicit Ticker(AudioScript* audio) : audio_(audio) {}
  // Fades move only when this call is made. The rig gives a Ticker to its first player alone, so
  // the second player can be used for snaps but its music would never ease.
  void LateUpdate() override { audio_->ExplicitLateUpdate(); }

 private:
  AudioScript* audio_;
};

// Each test changes only the fields it cares about. The defaults give a full scene: four snap
// clips and a source for every effect.
struct RigOptions {
  int fps = 60;
  uint64_t seed = 1;
  size_t snapClips = 4;
  // Effects left without a source.
  std::vector<SfxType> missing;
};

// A scene with a sound player wired as a board scene wires it: one source
// per effect, a snap source and group, and looping music. A second player
// shares the snap group, as the two board scenes share the asset.
class AudioRig {
 public:
  // The recorder is handed to the scoped output before the platform exists, so nothing the scene
  // plays while loading can go anywhere else.
  explicit AudioRig(const RigOptions& o = {}) : scope_(recorder) {
    HeadlessOptions ho;
    ho.framesPerSecond = o.fps;
    ho.seed = o.seed;
    platform_ = std::make_unique<HeadlessPlatform>(ho);
    // The clips are named snap1, snap2 and so on. With snapClips at 0 the group stays empty but is
    // still wired to both players, which is the case of a snap with nothing to draw.
    for (size_t i = 0; i < o.snapClips; ++i) group.Clips.push_back(Clip("snap" + std::to_string(i + 1)));
    // The options are captured by value because this builder is stored by the scene registry and
    // must not depend on a constructor argument. The rig itself is captured by pointer, so it has
    // to stay where it was built.
    rt().Scenes().Register("Audio", [this, o](Scene& s) {
      SceneObject& object = s.CreateObject("Audio");
      audio = &object.AddComponent<AudioScript>();
      object.AddComponent<Ticker>(audio);
      // Each source gets its own child object, and recorded events report that object's name as
      // their source. That is why a snap shows up as coming from MoveSnap while its clip is snap1
      // to snap4.
      auto source = [&s, &object](const std::string& name) -> AudioSource& {
        return s.CreateObject(name, &object).AddComponent<AudioSource>();
      };
      audio->SfxAudioSource = &source("MoveSnap");
      audio->BgmAudioSource = &source("Music");
      audio->BgmAudioSource->Clip = Clip("music");
      audio->BgmAudioSource->SetLoop(true);
      audio->SnapClipGroup = &group;
      // Effect values start at 1, and 0 names no effect, so the loop runs from 1 up to and
      // including the count.
      for (int32_t v = 1; v <= SFX_TYPE_COUNT; ++v) {
        const auto type = static_cast<SfxType>(v);
        // A missing effect gets neither a source nor an entry, so the player's lookup has nothing
        // at all for it.
        if (std::find(o.missing.begin(), o.missing.end(), type) != o.missing.end()) continue;
        AudioSource& effect = source(std::string(SfxTypeName(type)));
        effect.Clip = Clip(std::string(SfxTypeName(type)));
        audio->AudioEntries.push_back({&effect, type});
      }
      SceneObject& other = s.CreateObject("Other Audio");
      second = &other.AddComponent<AudioScript>();
      second->SfxAudioSource = &source("Other Snap");
      // Both players point at the same group object, so whatever one writes there, such as the
      // time of the last snap, is seen by the other.
      second->SnapClipGroup = &group;
    });
    rt().Scenes().LoadScene(0);
    // The frames let the components be created and started. Whatever was recorded on the way is
    // then dropped, so each test counts events from zero.
    rt().RunFrame();
    rt().RunFrame();
    recorder.Clear();
  }
  Runtime& rt() { return platform_->GetRuntime(); }
  AudioSource& Music() { return *audio->BgmAudioSource; }
  void Frame() { rt().RunFrame(); }
  // Runs whole frames until at least the given time has passed. The small slack absorbs rounding
  // in the summed clock: half a second at 60 frames per second takes 30 frames, not a 31st because
  // the sum fell a hair short.
  void RunFor(double seconds) {
    const double end = rt().Now() + seconds;
    while (rt().Now() < end - 1e-9) Frame();
  }
  // Matches by the source's id rather than its name, so two sources with the same object name
  // would not be mixed up.
  std::vector<AudioEvent> EventsOf(const AudioSource& s) const { return recorder.EventsOf(s.Id()); }
  size_t Count(AudioEventKind kind) const {
    return static_cast<size_t>(std::count_if(recorder.Events().begin(), recorder.Events().end(),
                                             [kind](const AudioEvent& e) { return e.kind == kind; }));
  }

  // Declaration order matters here. Members are destroyed in reverse, so the platform and its
  // scene go first, then the scoped output, and only then the group and the recorder that they
  // point to.
  RecordingAudioOutput recorder;
  AudioClipGroupObject group;
  AudioScript* audio = nullptr;
  AudioScript* second = nullptr;

 private:
  ScopedAudioOutput scope_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

// Runs every operation once with effects on and once with them off. The run with effects on proves
// that the call would have produced an event, so the silence of the other run means something.
TEST(AudioScript, WithEffectsOffPlaySfxStopSfxAndPlaySnapDoNothing) {
  struct Op {
    const char* name;
    std::function<void(AudioScript&)> call;
    AudioEventKind kind;
    const char* source;
  };
  const Op ops[] = {
      {"PlaySfx", [](AudioScript& a) { a.PlaySfx(SfxType::Undo); }, AudioEventKind::Play, "Undo"},
      {"StopSfx", [](AudioScript& a) { a.StopSfx(SfxType::ShuffleCharge); }, AudioEventKind::Stop, "ShuffleCharge"},
      {"PlaySnap", [](AudioScript& a) { a.PlaySnap(); }, AudioEventKind::OneShot, "MoveSnap"},
  };
  for (const Op& op : ops) {
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(std::string(op.name) + (enabled ? " with effects on" : " with effects off"));
      // A fresh rig for each combination keeps sources started by one operation from counting in
      // the next.
      AudioRig rig;
      // Something for StopSfx to stop, started while effects were on.
      rig.audio->PlaySfx(SfxType::ShuffleCharge);
      rig.audio->ToggleSfx(enabled);
      rig.Frame();
      // Drops the Play event of the shuffle charge started above, leaving only what the operation
      // itself causes.
      rig.recorder.Clear();
      op.call(*rig.audio);
      if (enabled) {
        ASSERT_EQ(rig.recorder.Events().size(), 1u);
        EXPECT_EQ(rig.recorder.Events()[0].kind, op.kind);
        EXPECT_EQ(rig.recorder.Events()[0].source, op.source);
      } else {
        EXPECT_TRUE(rig.recorder.Events().empty());
        // The charge began before the switch, and neither the switch nor the ignored StopSfx ends
        // it. Turning effects off blocks new calls but does not cut a sound already running.
        EXPECT_TRUE(rig.audio->SourceOf(SfxType::ShuffleCharge)->IsPlaying());
        EXPECT_FALSE(rig.audio->SourceOf(SfxType::Undo)->IsPlaying());
        EXPECT_FALSE(rig.audio->SfxAudioSource->IsPlaying());
      }
    }
  }
}

TEST(AudioScript, TheEffectsSwitchIsAlsoTheSnapSourcesVolume) {
  AudioRig rig;
  rig.audio->ToggleSfx(false);
  EXPECT_FALSE(rig.audio->SfxEnabled());
  // The snap source is muted through its volume as well as by the flag, so one-shots already laid
  // on it fall silent too.
  EXPECT_EQ(rig.audio->SfxAudioSource->Volume(), 0.0f);
  // The per-effect sources keep their volume; the flag alone silences them.
  EXPECT_EQ(rig.audio->SourceOf(SfxType::Scan)->Volume(), 1.0f);
  rig.audio->ToggleSfx(true);
  EXPECT_EQ(rig.audio->SfxAudioSource->Volume(), 1.0f);
}

TEST(AudioScript, PlaySfxRestartsTheEffectsOwnSource) {
  AudioRig rig;
  rig.audio->PlaySfx(SfxType::SolvePulse);
  rig.Frame();
  // The effect is still playing at this point. The second call must give another Play on the same
  // source with no Stop between, so the expected events are Play, Play, Stop.
  rig.audio->PlaySfx(SfxType::SolvePulse);
  rig.audio->StopSfx(SfxType::SolvePulse);
  const std::vector<AudioEvent> events = rig.EventsOf(*rig.audio->SourceOf(SfxType::SolvePulse));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, AudioEventKind::Play);
  EXPECT_EQ(events[0].clip, "SolvePulse");
  EXPECT_EQ(events[1].kind, AudioEventKind::Play);
  EXPECT_EQ(events[2].kind, AudioEventKind::Stop);
  // Nothing else was touched.
  EXPECT_EQ(rig.recorder.Events().size(), 3u);
}

// The limit is one snap for each moment of game time. Time stands still between calls within a
// frame, so the second and third calls are refused until a frame has run.
TEST(AudioScript, TwoSnapsInOneFramePlayOneClip) {
  AudioRig rig;
  rig.audio->PlaySnap();
  rig.audio->PlaySnap();
  // The limit lives on the shared group, so another player is held too.
  rig.second->PlaySnap();
  EXPECT_EQ(rig.Count(AudioEventKind::OneShot), 1u);
  // The group keeps its time as a float while the clock is a double, so the clock is narrowed
  // before the two are compared.
  EXPECT_FLOAT_EQ(rig.group.LastPlayedTime, static_cast<float>(rig.rt().Now()));

  rig.Frame();
  rig.audio->PlaySnap();
  EXPECT_EQ(rig.Count(AudioEventKind::OneShot), 2u);
  // The second snap lays over the first, which is still sounding.
  EXPECT_EQ(rig.audio->SfxAudioSource->Channel().OneShotCount(), 2u);
  rig.Frame();
  rig.second->PlaySnap();
  // One event, not two: this player's attempt in the first frame was refused and not saved up for
  // later.
  EXPECT_EQ(rig.EventsOf(*rig.second->SfxAudioSource).size(), 1u);
}

TEST(AudioScript, SnapClipsAreDrawnEvenlyFromTheGroupAndReplayWithTheSeed) {
  auto draw = [](uint64_t seed) {
    RigOptions o;
    o.seed = seed;
    AudioRig rig(o);
    std::vector<std::string> clips;
    // Each snap needs its own frame, or the limit on the shared group would swallow it and fewer
    // than 400 events would come back.
    for (int i = 0; i < 400; ++i) {
      rig.audio->PlaySnap();
      rig.Frame();
    }
    for (const AudioEvent& e : rig.EventsOf(*rig.audio->SfxAudioSource)) clips.push_back(e.clip);
    return clips;
  };
  const std::vector<std::string> clips = draw(7);
  ASSERT_EQ(clips.size(), 400u);
  std::map<std::string, int> counts;
  for (const std::string& c : clips) ++counts[c];
  EXPECT_EQ(counts.size(), 4u);
  // With 400 draws over four clips the count of one clip has a standard deviation of about 8.7, so
  // 60 lies more than four deviations below the mean. The seed is fixed, so the result is the same
  // at every run.
  for (const auto& [clip, n] : counts) EXPECT_GT(n, 60) << clip;  // 100 expected each
  // Each call to draw builds a new rig, so equal lists show that the order depends on the
  // platform's seed and not on state left over from the first run.
  EXPECT_EQ(draw(7), clips);
  EXPECT_NE(draw(8), clips);
}

// At several frame rates: the fade is per frame, the stop is by game time.
class MusicFade : public ::testing::TestWithParam<int> {
 protected:
  // Music playing at full volume.
  void StartMusic(AudioRig& rig) {
    // Switching on starts the source and aims the fade at full volume. Setting the volume by hand
    // skips the fade in, so the tests begin from exactly 1. A failed assertion here leaves only
    // this helper, not the test that called it.
    rig.audio->ToggleBgm(true);
    rig.Music().SetVolume(1);
    rig.Frame();
    ASSERT_TRUE(rig.Music().IsPlaying());
  }
};

TEST_P(MusicFade, OffStopsTheSourceAfterOneSecondWithItsVolumeEasedAtRateSeven) {
  RigOptions o;
  o.fps = GetParam();
  AudioRig rig(o);
  StartMusic(rig);
  const double off = rig.rt().Now();
  rig.audio->ToggleBgm(false);
  EXPECT_EQ(rig.audio->TargetBgmVolume(), 0.0f);
  // The stop is a delayed call on the player's owner, separate from the fade, so it is already
  // pending before any frame has run.
  EXPECT_TRUE(rig.audio->Owner().IsInvoking(AudioScript::STOP_BGM));

  // A model of the fade, stepped beside the real one. Each frame covers the fraction delta time
  // times 7 of what is left: at 10 frames per second that is 0.7, giving 1, 0.3, 0.09, 0.027.
  float expected = 1;
  bool stopped = false;
  // Runs half a second past the stop to show that the source stays stopped.
  while (rig.rt().Now() < off + 1.5) {
    rig.Frame();
    // Uses the delta of the frame just run, so it must come after Frame. The cap at 1 keeps a very
    // long frame from carrying the volume past its target.
    expected += (0 - expected) * std::min(1.0f, rig.rt().DeltaTime() * 7);
    // Close enough to silence, the fade lands on it.
    if (expected <= EASE_SETTLE_DISTANCE) expected = 0;
    EXPECT_NEAR(rig.Music().Volume(), expected, 1e-6f) << "at " << rig.rt().Now();
    // The stop falls on the first frame whose time reaches one second after the switch. The slack
    // keeps rounding from moving that frame by one.
    const bool due = rig.rt().Now() >= off + 1.0 - 1e-9;
    EXPECT_EQ(rig.Music().IsPlaying(), !due) << "at " << rig.rt().Now();
    if (due && !stopped) {
      stopped = true;
      const std::vector<AudioEvent> events = rig.EventsOf(rig.Music());
      ASSERT_EQ(events.size(), 2u);  // the start, then the stop
      EXPECT_EQ(events[1].kind, AudioEventKind::Stop);
      EXPECT_DOUBLE_EQ(events[1].time, rig.rt().Now());
      // About a second at rate 7 has brought it close to silence.
      EXPECT_LT(rig.Music().Volume(), 0.01f);
    }
  }
  // Without this the checks inside the loop could be skipped unnoticed if the stop never came due.
  EXPECT_TRUE(stopped);
}

TEST_P(MusicFade, OffThenOnWithinOneSecondNeverStopsAndEasesBackToFull) {
  // Every gap is shorter than the one second delay, so the stop is still pending when the music is
  // switched back on.
  for (double gap : {0.1, 0.5, 0.9}) {
    SCOPED_TRACE(::testing::Message() << "back on after " << gap << " s");
    RigOptions o;
    o.fps = GetParam();
    AudioRig rig(o);
    StartMusic(rig);
    rig.audio->ToggleBgm(false);
    rig.RunFor(gap);
    const float low = rig.Music().Volume();
    EXPECT_LT(low, 1.0f);
    rig.audio->ToggleBgm(true);
    // Switching on must cancel the pending stop. If it stayed, the music would be cut off in the
    // middle of its fade back up.
    EXPECT_FALSE(rig.audio->Owner().IsInvoking(AudioScript::STOP_BGM));
    float previous = low;
    // The bound is a point on the game clock, not a span. It lies well past the moment the
    // cancelled stop would have fired, so a stop that survived would be caught.
    while (rig.rt().Now() < 3.0) {
      rig.Frame();
      EXPECT_TRUE(rig.Music().IsPlaying()) << "at " << rig.rt().Now();
      // Equal readings are allowed because the volume stops changing once it has settled at full.
      EXPECT_GE(rig.Music().Volume(), previous);
      previous = rig.Music().Volume();
    }
    EXPECT_GT(rig.Music().Volume(), 0.999f);
    // It played on from where it was: one start, no stop.
    const std::vector<AudioEvent> events = rig.EventsOf(rig.Music());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, AudioEventKind::Play);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, MusicFade, ::testing::Values(10, 30, 60, 144));

TEST(AudioScript, SwitchingMusicOffAgainPutsTheStopASecondAfterTheLastSwitch) {
  AudioRig rig;
  rig.audio->ToggleBgm(true);
  rig.RunFor(0.5);
  rig.audio->ToggleBgm(false);
  rig.RunFor(0.5);
  const double last = rig.rt().Now();
  rig.audio->ToggleBgm(false);
  rig.RunFor(0.9);
  // It is now 1.4 s since the first switch off and 0.9 s since the second. Had the first delayed
  // stop been kept, the music would have ended already.
  EXPECT_TRUE(rig.Music().IsPlaying());
  rig.RunFor(0.2);
  EXPECT_FALSE(rig.Music().IsPlaying());
  const std::vector<AudioEvent> events = rig.EventsOf(rig.Music());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].kind, AudioEventKind::Stop);
  // The stop can only happen on a frame, so it may come up to one frame, 1/60 s, after the exact
  // second.
  EXPECT_NEAR(events[1].time, last + 1.0, 1.0 / 60 + 1e-9);
}

TEST(AudioScript, MusicOnAfterItHasStoppedStartsItAgain) {
  AudioRig rig;
  rig.audio->ToggleBgm(true);
  rig.audio->ToggleBgm(false);
  rig.RunFor(1.1);
  ASSERT_FALSE(rig.Music().IsPlaying());
  rig.audio->ToggleBgm(true);
  // Checked before any frame runs: the source starts inside the call itself. The three events are
  // the first start, the delayed stop and this new start.
  EXPECT_TRUE(rig.Music().IsPlaying());
  const std::vector<AudioEvent> events = rig.EventsOf(rig.Music());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].kind, AudioEventKind::Play);
  EXPECT_EQ(events[2].clip, "music");
}

TEST(AudioScript, ALaterEntryForTheSameEffectWins) {
  AudioRig rig;
  // Entries are read when the player is created; a fresh player over the rig's sources.
  SceneObject& object = rig.rt().Scenes().ActiveScene()->CreateObject("Late");
  AudioScript& audio = object.AddComponent<AudioScript>();
  AudioSource* first = rig.audio->SourceOf(SfxType::Undo);
  AudioSource* later = rig.audio->SourceOf(SfxType::Redo);
  // The entries must be set before the next frame, which creates the player and reads them. Both
  // map to Undo, and the second borrows the rig's Redo source so the two can be told apart.
  audio.AudioEntries = {{first, SfxType::Undo}, {later, SfxType::Undo}};
  rig.Frame();
  ASSERT_TRUE(audio.WasCreated());
  audio.PlaySfx(SfxType::Undo);
  EXPECT_TRUE(later->IsPlaying());
  EXPECT_FALSE(first->IsPlaying());
}

// Plays an effect as it starts, as the board and the menus do.
class PlaysAtStart final : public Component {
 public:
  // Must be set before the component starts, since Start uses it unchecked.
  AudioScript* Audio = nullptr;
  void Start() override { Audio->PlaySfx(SfxType::StartUnsolved); }
};

TEST(AudioScript, TheLookupIsReadyForComponentsThatStartBeforeThePlayer) {
  HeadlessPlatform platform;
  AudioSource* source = nullptr;
  platform.GetRuntime().Scenes().Register("S", [&source](Scene& s) {
    // Added first, so it starts before the player does.
    PlaysAtStart& early = s.CreateObject("Board").AddComponent<PlaysAtStart>();
    SceneObject& object = s.CreateObject("Audio");
    AudioScript& audio = object.AddComponent<AudioScript>();
    source = &s.CreateObject("StartUnsolved", &object).AddComponent<AudioSource>();
    source->Clip = Clip("start");
    audio.AudioEntries.push_back({source, SfxType::StartUnsolved});
    // The player is built after this component, so the link can only be made at the end of the
    // builder, still ahead of any Start.
    early.Audio = &audio;
  });
  platform.GetRuntime().Scenes().LoadScene(0);
  platform.GetRuntime().RunFrame();
  platform.GetRuntime().RunFrame();
  // Passes only if the player fills its lookup when it is created, before any component starts.
  // Filling it in the player's own Start would be too late for the earlier component.
  EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioScript, AnEffectWithoutASourceOrASnapWithoutClipsIsSilentNotAFault) {
  RigOptions o;
  o.missing = {SfxType::Scan};
  o.snapClips = 0;
  AudioRig rig(o);
  ::testing::internal::CaptureStderr();
  rig.audio->PlaySfx(SfxType::Scan);
  rig.audio->StopSfx(SfxType::Scan);
  rig.audio->PlaySnap();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(rig.recorder.Events().empty());
  // Said once for the effect, not at every call.
  EXPECT_THAT(err, ::testing::HasSubstr("no source for effect Scan (14)"));
  // The first and last matches are the same, so the text appears once although both PlaySfx and
  // StopSfx met the gap. The check above rules out the case where neither search finds anything.
  EXPECT_EQ(err.find("no source"), err.rfind("no source"));
  EXPECT_EQ(rig.audio->SourceOf(SfxType::Scan), nullptr);

  // A player with nothing set at all.
  SceneObject& object = rig.rt().Scenes().ActiveScene()->CreateObject("Bare");
  AudioScript& bare = object.AddComponent<AudioScript>();
  ::testing::internal::CaptureStderr();
  // No frame has run since this player was added, so these calls also reach it before its entries
  // are read. They must leave no event behind.
  bare.PlaySnap();
  bare.ToggleSfx(false);
  bare.ToggleBgm(true);
  bare.ExplicitLateUpdate();
  bare.StopBgm();
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(rig.recorder.Events().empty());
}

TEST(AudioScript, EffectsAreNamedAndNumberedOneToFifteen) {
  const char* names[] = {"ReferenceOpen",   "ReferenceClose", "SettingsOpen", "SettingsClose", "SettingsItemOn",
                         "SettingsItemOff", "Undo",           "Redo",         "ShuffleClick",  "ShuffleCharge",
                         "SolvePulse",      "MenuHide",       "MenuShow",     "Scan",          "StartUnsolved"};
  // Checked first because the loop below indexes the array up to this count.
  ASSERT_EQ(std::size(names), static_cast<size_t>(SFX_TYPE_COUNT));
  // The names are in value order, so value v is at index v - 1: Undo is 7 and sits at index 6.
  for (int32_t v = 1; v <= SFX_TYPE_COUNT; ++v) EXPECT_EQ(SfxTypeName(static_cast<SfxType>(v)), names[v - 1]) << v;
  EXPECT_EQ(SfxTypeName(static_cast<SfxType>(0)), "Unknown");
  EXPECT_EQ(SfxGroupTypeName(SfxGroupType::MoveSnap), "MoveSnap");
  EXPECT_EQ(static_cast<int32_t>(SfxGroupType::MoveSnap), 0);
}

}  // namespace
}  // namespace zorvane
