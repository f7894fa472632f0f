// The mixer: voices summed with their volumes, one-shots over a playing
// clip, loops and ends, clips at other rates, the limiter, the fades that
// keep stops and volume changes from clicking, and the skips over a device's
// silence.
#include "platform/core/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/core/audio_channel.h"

namespace zorvane {
namespace {

std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int rate = AUDIO_SAMPLE_RATE) {
  auto c = std::make_shared<AudioClip>();
  c->name = "test";
  c->sampleRate = rate;
  c->samples = std::move(samples);
  return c;
}
std::shared_ptr<const AudioClip> Constant(float value, size_t frames) {
  return Clip(std::vector<float>(frames, value));
}
// 0, 1/n, 2/n, ... scaled by `scale`: every frame tells where it came from.
std::shared_ptr<const AudioClip> Ramp(size_t n, float scale, int rate = AUDIO_SAMPLE_RATE) {
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = scale * static_cast<float>(i) / static_cast<float>(n);
  return Clip(std::move(s), rate);
}

// Mixes `frames` stereo frames and returns the left side, checking the
// right matches it.
std::vector<float> MixLeft(Mixer& mixer, std::vector<AudioChannel*> channels, size_t frames) {
  std::vector<float> stereo(frames * 2, 99.0f);
  mixer.Mix(channels, std::span<float>(stereo));
  std::vector<float> left(frames);
  for (size_t i = 0; i < frames; ++i) {
    left[i] = stereo[2 * i];
    EXPECT_EQ(stereo[2 * i + 1], left[i]) << "frame " << i;
  }
  return left;
}

TEST(Mixer, SumsEveryChannelScaledByItsVolumeAndTheMaster) {
  struct Case {
    float volumeA, volumeB, master;
    float expected;
  };
  const Case cases[] = {
      {1, 1, 1, 0.3f},
      {1, 0.5f, 1, 0.2f},
      {0, 1, 1, 0.2f},
      {1, 1, 0.5f, 0.15f},
      {0, 0, 1, 0},
      // Volumes outside [0, 1] are clamped.
      {2, -1, 1, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.volumeA << " " << c.volumeB << " " << c.master);
    AudioChannel a, b;
    a.Play(Constant(0.1f, 100));
    b.Play(Constant(0.2f, 100));
    a.SetVolume(c.volumeA);
    b.SetVolume(c.volumeB);
    Mixer mixer;
    mixer.SetMasterVolume(c.master);
    for (float v : MixLeft(mixer, {&a, &b}, 50)) EXPECT_NEAR(v, c.expected, 1e-6f);
  }
}

TEST(Mixer, OneShotsOverlapTheClipAndEachOther) {
  AudioChannel channel;
  channel.Play(Constant(0.1f, 1000));
  Mixer mixer;
  MixLeft(mixer, {&channel}, 10);
  channel.PlayOneShot(Ramp(100, 0.2f));
  MixLeft(mixer, {&channel}, 30);
  // The second starts while the first is 30 frames in; both go on, scaled.
  channel.PlayOneShot(Ramp(100, 0.2f), 0.5f);
  EXPECT_EQ(channel.OneShotCount(), 2u);
  const std::vector<float> out = MixLeft(mixer, {&channel}, 100);
  for (size_t i = 0; i < out.size(); ++i) {
    const float first = i + 30 < 100 ? 0.2f * static_cast<float>(i + 30) / 100 : 0.0f;
    const float second = 0.5f * 0.2f * static_cast<float>(i) / 100;
    EXPECT_NEAR(out[i], 0.1f + first + second, 1e-5f) << "frame " << i;
  }
  // The first ran out within that buffer; the second is just finishing.
  EXPECT_EQ(channel.OneShotCount(), 0u);
  EXPECT_TRUE(channel.IsPlaying());
}

TEST(Mixer, LoopingClipsWrapAndOthersEnd) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    AudioChannel channel;
    channel.SetLoop(loop);
    channel.Play(Ramp(10, 0.5f));
    Mixer mixer;
    // Two buffers, the wrap falling inside the second.
    std::vector<float> out = MixLeft(mixer, {&channel}, 7);
    const std::vector<float> more = MixLeft(mixer, {&channel}, 18);
    out.insert(out.end(), more.begin(), more.end());
    for (size_t i = 0; i < out.size(); ++i) {
      const float expected = loop || i < 10 ? 0.5f * static_cast<float>(i % 10) / 10 : 0.0f;
      EXPECT_NEAR(out[i], expected, 1e-6f) << "frame " << i;
    }
    EXPECT_EQ(channel.IsPlaying(), loop);
    if (loop) {
      ASSERT_TRUE(channel.Position());
      EXPECT_NEAR(*channel.Position(), 5.0 / AUDIO_SAMPLE_RATE, 1e-12);
    }
  }
}

TEST(Mixer, AClipAtAnotherRateIsResampledSmoothly) {
  // A ramp at half the output rate lasts twice as many output frames; the
  // frames between its samples fall half way (the cubic reads a straight
  // line as straight).
  AudioChannel channel;
  channel.Play(Ramp(100, 0.5f, AUDIO_SAMPLE_RATE / 2));
  Mixer mixer;
  const std::vector<float> out = MixLeft(mixer, {&channel}, 210);
  for (size_t i = 2; i < 196; ++i) EXPECT_NEAR(out[i], 0.5f * static_cast<float>(i) / 200, 1e-5f) << "frame " << i;
  for (size_t i = 200; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f) << "frame " << i;
  EXPECT_FALSE(channel.IsPlaying());
}

TEST(Mixer, ALoopAtAnotherRateRunsOnAcrossItsEnd) {
  // One cycle of a sine at a quarter of the rate, looped: resampled across
  // the wrap, it stays a sine with no step where the clip starts again.
  constexpr size_t n = 64;
  std::vector<float> cycle(n);
  for (size_t i = 0; i < n; ++i)
    cycle[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * static_cast<double>(i) / n));
  AudioChannel channel;
  channel.SetLoop(true);
  channel.Play(Clip(cycle, AUDIO_SAMPLE_RATE / 4));
  Mixer mixer;
  const std::vector<float> out = MixLeft(mixer, {&channel}, 4 * n * 3);
  for (size_t i = 0; i < out.size(); ++i)
    EXPECT_NEAR(out[i], 0.5f * std::sin(2 * std::numbers::pi * static_cast<double>(i) / (4.0 * n)), 2e-3)
        << "frame " << i;
}

TEST(Mixer, LoudSumsAreBentInsideFullScaleAndQuietOnesPassUntouched) {
  EXPECT_EQ(SoftClip(0.5f), 0.5f);
  EXPECT_EQ(SoftClip(-Mixer::SOFT_CLIP_KNEE), -Mixer::SOFT_CLIP_KNEE);
  EXPECT_EQ(SoftClip(NAN), 0.0f);
  float previous = 0;
  for (float x = 0.7f; x < 20; x *= 1.05f) {
    const float y = SoftClip(x);
    EXPECT_LE(y, 1.0f);
    EXPECT_GE(y, previous) << x;  // louder in, never quieter out
    EXPECT_EQ(SoftClip(-x), -y);
    previous = y;
  }
  // No corner at the knee: the slope just past it is still about 1.
  const float k = Mixer::SOFT_CLIP_KNEE;
  EXPECT_NEAR((SoftClip(k + 1e-3f) - SoftClip(k)) / 1e-3f, 1.0f, 0.01f);

  // Eight full-scale voices in both output formats: no wrap-around, no overshoot.
  std::vector<AudioChannel> channels(8);
  std::vector<AudioChannel*> live;
  for (AudioChannel& c : channels) {
    c.Play(Constant(-1.0f, 64));
    live.push_back(&c);
  }
  Mixer mixer;
  for (float v : MixLeft(mixer, live, 32)) {
    EXPECT_GE(v, -1.0f);
    EXPECT_LT(v, -0.99f);
  }
  std::vector<int16_t> pcm(64);
  mixer.Mix(live, std::span<int16_t>(pcm));
  for (int16_t v : pcm) EXPECT_LT(v, -32000);
}

TEST(Mixer, StopsAndVolumeChangesFadeInsteadOfClicking) {
  AudioChannel channel;
  channel.SetLoop(true);
  channel.Play(Constant(0.5f, 1000));
  Mixer mixer;
  MixLeft(mixer, {&channel}, 16);

  // A volume change ramps across the next buffer.
  channel.SetVolume(0.0f);
  std::vector<float> out = MixLeft(mixer, {&channel}, 100);
  EXPECT_NEAR(out.front(), 0.5f, 0.01f);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_NEAR(out[i], 0.5f * (1 - static_cast<float>(i) / 100), 1e-5f);
  EXPECT_EQ(MixLeft(mixer, {&channel}, 10), std::vector<float>(10, 0.0f));

  // A stop ends playing at once but fades the sound out over RELEASE_FRAMES.
  channel.SetVolume(1.0f);
  MixLeft(mixer, {&channel}, 16);
  channel.Stop();
  EXPECT_FALSE(channel.IsPlaying());
  out = MixLeft(mixer, {&channel}, AudioChannel::RELEASE_FRAMES + 20);
  EXPECT_NEAR(out.front(), 0.5f, 0.01f);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);
  for (size_t i = AudioChannel::RELEASE_FRAMES; i < out.size(); ++i) EXPECT_EQ(out[i], 0.0f);
}

TEST(Mixer, PlayRestartsTheClipFromItsStart) {
  AudioChannel channel;
  channel.Play(Ramp(1000, 0.5f));
  Mixer mixer;
  MixLeft(mixer, {&channel}, 300);
  ASSERT_TRUE(channel.Position());
  EXPECT_DOUBLE_EQ(*channel.Position(), 300.0 / AUDIO_SAMPLE_RATE);
  channel.Play(Ramp(1000, 0.5f));
  EXPECT_DOUBLE_EQ(*channel.Position(), 0.0);
  // The old voice fades out under the new one.
  const std::vector<float> out = MixLeft(mixer, {&channel}, 2);
  EXPECT_NEAR(out[0], 0.5f * 300 / 1000, 1e-4f);
}

// A skip is the time the device played silence: what was sounding goes on
// from where it would have been, and what had not been heard yet waits.
TEST(Mixer, ASkipMovesTheVoicesHeardAsAMixWouldAndLeavesTheNewOnesWaiting) {
  struct Case {
    const char* what;
    bool loop;
    size_t before, skip;  // frames mixed before the skip, frames skipped
    size_t next;          // the clip's frame the next mix starts on (a 100-frame ramp)
    bool skipCutSound;
  };
  const Case cases[] = {
      {"a clip heard, skipped within it", false, 5, 30, 35, true},
      {"a loop heard, skipped across its end", true, 5, 230, 35, true},
      {"a clip not heard yet", false, 0, 30, 0, false},
      {"a loop not heard yet", true, 0, 230, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioChannel channel;
    channel.SetLoop(c.loop);
    channel.Play(Ramp(100, 0.5f));
    Mixer mixer;
    if (c.before > 0) MixLeft(mixer, {&channel}, c.before);
    EXPECT_EQ(mixer.Skip(std::vector<AudioChannel*>{&channel}, c.skip), c.skipCutSound);
    const std::vector<float> out = MixLeft(mixer, {&channel}, 3);
    for (size_t i = 0; i < out.size(); ++i)
      EXPECT_NEAR(out[i], 0.5f * static_cast<float>(c.next + i) / 100, 1e-6f) << "frame " << i;
  }
}

TEST(Mixer, ASkipLongerThanAClipEndsItAndOneOverNothingCutsNoSound) {
  AudioChannel channel;
  channel.PlayOneShot(Constant(0.1f, 50));
  Mixer mixer;
  MixLeft(mixer, {&channel}, 10);
  // Longer than the skip's own pieces, too.
  EXPECT_TRUE(mixer.Skip(std::vector<AudioChannel*>{&channel}, 10000));
  EXPECT_FALSE(channel.IsPlaying());
  EXPECT_FALSE(mixer.Skip(std::vector<AudioChannel*>{&channel}, 100));
  for (float v : MixLeft(mixer, {&channel}, 4)) EXPECT_EQ(v, 0.0f);
}

TEST(Mixer, OneShotsBeyondTheLimitRetireTheOldest) {
  AudioChannel channel;
  for (size_t i = 0; i < AudioChannel::MAX_ONE_SHOTS + 5; ++i) channel.PlayOneShot(Constant(0.01f, 1000));
  EXPECT_EQ(channel.OneShotCount(), AudioChannel::MAX_ONE_SHOTS);
}

TEST(Mixer, NothingToPlayIsSilenceNotAFault) {
  AudioChannel channel;
  channel.Play(nullptr);
  channel.PlayOneShot(nullptr);
  channel.Play(Clip({}));
  channel.PlayOneShot(Clip({}));
  EXPECT_FALSE(channel.IsPlaying());
  Mixer mixer;
  std::vector<AudioChannel*> none;
  // Odd lengths leave their last value silent too.
  std::vector<float> out(7, 1.0f);
  mixer.Mix(std::vector<AudioChannel*>{&channel, nullptr}, std::span<float>(out));
  EXPECT_EQ(out, std::vector<float>(7, 0.0f));
  mixer.Mix(none, std::span<float>());
}

}  // namespace
}  // namespace zorvane
