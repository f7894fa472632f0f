// Sound sources on scene objects: what they tell the audio output and when,
// the live list a device mixes, and the recorder's bound.
#include "platform/core/audio_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/audio_output.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// Drives audio sources and reads back what they report through a recorder installed as the shared
// AudioOutput::Instance(). In the fixture tests a headless runtime builds a scene with two
// sources, and each RunFrame moves game time on by a tenth of a second, so event times can be
// stated exactly. The last two tests need no scene: one nests scoped outputs, the other overfills
// a recorder.
std::shared_ptr<const AudioClip> Clip(std::string name) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->samples.assign(480, 0.25f);
  return c;
}

// Compares channel addresses, so it tells whether this very source is in the list, whether or not
// it is playing anything.
bool IsLive(const AudioSource& s) {
  const auto live = AudioSource::LiveChannels();
  return std::find(live.begin(), live.end(), &s.Channel()) != live.end();
}

// Two sources in a scene at 10 frames a second, heard by a recorder.
class SourceTest : public ::testing::Test {
 protected:
  // The builder callback is what fills in music and clicks. The constructor runs one frame after
  // LoadScene so that both pointers are set before a test body begins.
  SourceTest() {
    HeadlessOptions o;
    o.framesPerSecond = 10;
    platform = std::make_unique<HeadlessPlatform>(o);
    rt().Scenes().Register("S", [this](Scene& s) {
      music = &s.CreateObject("Music").AddComponent<AudioSource>();
      clicks = &s.CreateObject("Clicks").AddComponent<AudioSource>();
    });
    rt().Scenes().LoadScene(0);
    rt().RunFrame();
  }
  Runtime& rt() { return platform->GetRuntime(); }

  // Declaration order matters: members are destroyed in reverse, so the platform and its sources
  // go while the recorder is still installed, then the scope puts the earlier output back, and the
  // recorder goes last.
  RecordingAudioOutput recorder;
  ScopedAudioOutput scope{recorder};
  std::unique_ptr<HeadlessPlatform> platform;
  AudioSource* music = nullptr;
  AudioSource* clicks = nullptr;
};

TEST_F(SourceTest, StartsAndStopsReachTheOutputWithGameTimeAndNames) {
  music->Clip = Clip("loop");
  rt().RunFrame();  // 0.1 s
  music->Play();
  clicks->PlayOneShot(Clip("click"));
  rt().RunFrame();  // 0.2 s
  clicks->PlayOneShot(Clip("click"));
  music->Stop();
  struct Expected {
    AudioEventKind kind;
    double time;
    const AudioSource* source;
    std::string name, clip;
  };
  // Sounds started between two frames carry the time of the frame that ran last, so the first pair
  // reads 0.1 and the second 0.2. A Stop names its source but no clip.
  const Expected expected[] = {
      {AudioEventKind::Play, 0.1, music, "Music", "loop"},
      {AudioEventKind::OneShot, 0.1, clicks, "Clicks", "click"},
      {AudioEventKind::OneShot, 0.2, clicks, "Clicks", "click"},
      {AudioEventKind::Stop, 0.2, music, "Music", ""},
  };
  ASSERT_EQ(recorder.Events().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const AudioEvent& e = recorder.Events()[i];
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    EXPECT_DOUBLE_EQ(e.time, expected[i].time) << i;
    EXPECT_EQ(e.sourceId, expected[i].source->Id()) << i;
    EXPECT_EQ(e.source, expected[i].name) << i;
    EXPECT_EQ(e.clip, expected[i].clip) << i;
  }
  EXPECT_EQ(recorder.EventsOf(clicks->Id()).size(), 2u);
  EXPECT_NE(music->Id(), clicks->Id());
  EXPECT_FALSE(music->IsPlaying());
  // One-shots count as playing even though this source was never given a Clip of its own.
  EXPECT_TRUE(clicks->IsPlaying());
}

TEST_F(SourceTest, PlayWithoutAClipPlaysNothingAndSaysSoOnce) {
  ::testing::internal::CaptureStderr();
  music->Play();
  music->Play();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(recorder.Events().empty());
  EXPECT_THAT(err, ::testing::HasSubstr("source 'Music' has no clip"));
  // Equal first and last positions mean one message for two Play calls. They would also be equal
  // if the text were absent, which the check above rules out.
  EXPECT_EQ(err.find("no clip"), err.rfind("no clip"));
  // An empty one-shot is ignored as well, without a word.
  clicks->PlayOneShot(nullptr);
  EXPECT_TRUE(recorder.Events().empty());
}

TEST_F(SourceTest, VolumeAndLoopAreTheChannels) {
  // Volume is clamped to the range 0 to 1: 1.5 becomes 1 and -1 becomes 0.
  music->SetVolume(1.5f);
  EXPECT_EQ(music->Volume(), 1.0f);
  music->SetVolume(-1);
  EXPECT_EQ(music->Volume(), 0.0f);
  music->SetLoop(true);
  EXPECT_TRUE(music->Channel().Loop());
}

TEST_F(SourceTest, OnlyLiveSourcesAreMixed) {
  EXPECT_TRUE(IsLive(*music));
  EXPECT_TRUE(IsLive(*clicks));
  // The address is taken before the unload and afterwards only compared, never dereferenced, since
  // the source may no longer exist by then.
  const AudioChannel* gone = &music->Channel();
  rt().Scenes().UnloadAll();
  const auto live = AudioSource::LiveChannels();
  EXPECT_EQ(std::find(live.begin(), live.end(), gone), live.end());
}

TEST(AudioOutput, AScopeInstallsAnOutputAndPutsBackTheOneBefore) {
  AudioOutput* before = &AudioOutput::Instance();
  {
    RecordingAudioOutput outer;
    ScopedAudioOutput a(outer);
    EXPECT_EQ(&AudioOutput::Instance(), &outer);
    {
      RecordingAudioOutput inner;
      ScopedAudioOutput b(inner);
      EXPECT_EQ(&AudioOutput::Instance(), &inner);
    }
    EXPECT_EQ(&AudioOutput::Instance(), &outer);
  }
  EXPECT_EQ(&AudioOutput::Instance(), before);
  // With nothing installed, the stand-in recorder hears everything.
  AudioOutput::SetInstance(nullptr);
  EXPECT_EQ(&AudioOutput::Instance(), &StandInAudioRecorder());
}

TEST(AudioOutput, TheRecorderKeepsTheNewestEventsUpToItsBound) {
  RecordingAudioOutput recorder;
  ::testing::internal::CaptureStderr();
  // Ids run from 0 to MAX_EVENTS + 2, three more than fit. Ids 0, 1 and 2 are pushed out, so the
  // oldest one kept is 3.
  for (size_t i = 0; i < RecordingAudioOutput::MAX_EVENTS + 3; ++i) {
    AudioEvent e;
    e.sourceId = i;
    recorder.Record(e);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(recorder.Events().size(), RecordingAudioOutput::MAX_EVENTS);
  EXPECT_EQ(recorder.Events().front().sourceId, 3u);
  EXPECT_EQ(recorder.Events().back().sourceId, RecordingAudioOutput::MAX_EVENTS + 2);
  // Three events are lost but the warning appears once. The next line is needed because this one
  // would also pass with no warning at all.
  EXPECT_EQ(err.find("dropped"), err.rfind("dropped"));
  EXPECT_NE(err.find("dropped"), std::string::npos);
}

}  // namespace
}  // namespace zorvane
