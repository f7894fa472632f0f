// The game's own sounds: every clip is there, audible, distinct and clean at
// its ends; each effect has the character its moment asks for; the snaps
// are short variants; and the music is long and loops without a seam.
#include "presentation/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/core/audio_channel.h"
#include "platform/core/mixer.h"
#include "presentation/music_loop.h"

namespace zorvane {
namespace {

using ClipPtr = std::shared_ptr<const AudioClip>;

std::span<const float> Window(const AudioClip& c, double from, double to) {
  const auto a = std::min(c.Frames(), static_cast<size_t>(from * c.sampleRate));
  const auto b = std::min(c.Frames(), static_cast<size_t>(to * c.sampleRate));
  return std::span<const float>(c.samples).subspan(a, b > a ? b - a : 0);
}

double Rms(std::span<const float> s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The strongest pitch in a stretch, by autocorrelation between 60 Hz and
// 3 kHz; the shortest period that correlates nearly as well as the best one
// wins, so a tone is not mistaken for its lower octave.
double PitchHz(const AudioClip& c, double from, double to) {
  const std::span<const float> s = Window(c, from, to);
  const auto minLag = static_cast<size_t>(c.sampleRate / 3000);
  const auto maxLag = std::min(s.size() / 2, static_cast<size_t>(c.sampleRate / 60));
  std::vector<double> r(maxLag + 1, 0);
  double best = 0;
  for (size_t lag = minLag; lag <= maxLag; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i + lag < s.size(); ++i) {
      xy += static_cast<double>(s[i]) * s[i + lag];
      xx += static_cast<double>(s[i]) * s[i];
      yy += static_cast<double>(s[i + lag]) * s[i + lag];
    }
    r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    best = std::max(best, r[lag]);
  }
  for (size_t lag = minLag + 1; lag < maxLag; ++lag)
    if (r[lag] >= 0.85 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
      return static_cast<double>(c.sampleRate) / static_cast<double>(lag);
  return 0;
}

// How bright a stretch is: half its zero crossings a second, which for a
// tone is its pitch and for a chord or a bell leans toward its high partials.
double CrossingsHz(const AudioClip& c, double from, double to) {
  const std::span<const float> s = Window(c, from, to);
  size_t crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return s.empty() ? 0 : 0.5 * static_cast<double>(crossings) * c.sampleRate / static_cast<double>(s.size());
}

// Made now, samples and all, so the tests may read them.
const SoundBank& Bank() {
  static const SoundBank bank = SynthesizeSoundBank();
  return bank;
}

TEST(SoundBank, EveryClipIsAudibleFiniteAndStartsAndEndsQuietly) {
  for (const ClipPtr& clip : Bank().All()) {
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name);
    ASSERT_GT(clip->Frames(), 0u);
    EXPECT_GT(clip->sampleRate, 0);
    float peak = 0;
    for (float v : clip->samples) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 0.9f);
    EXPECT_GT(Rms(clip->samples), 0.01);
    // A clip that begins or ends on a jump clicks. The music is a loop, not
    // a clip with ends; it is checked at its seam below.
    if (clip != Bank().music) {
      EXPECT_LT(std::fabs(clip->samples.front()), 1e-3f);
      EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f);
    }
  }
}

TEST(SoundBank, EveryEffectHasItsOwnClipNamedAfterIt) {
  const std::vector<ClipPtr> all = Bank().All();
  for (int32_t v = 1; v <= SFX_TYPE_COUNT; ++v) {
    const auto type = static_cast<SfxType>(v);
    ASSERT_TRUE(Bank().Effect(type)) << v;
    EXPECT_EQ(Bank().Effect(type)->name, SfxTypeName(type));
  }
  EXPECT_FALSE(Bank().Effect(static_cast<SfxType>(0)));
  EXPECT_FALSE(Bank().Effect(static_cast<SfxType>(SFX_TYPE_COUNT + 1)));
  // No two clips are the same sound: they differ in length or clearly in content.
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = i + 1; j < all.size(); ++j) {
      const AudioClip& a = *all[i];
      const AudioClip& b = *all[j];
      SCOPED_TRACE(a.name + " / " + b.name);
      EXPECT_NE(a.name, b.name);
      if (a.Frames() != b.Frames() || a.sampleRate != b.sampleRate) continue;
      std::vector<float> diff(a.Frames());
      for (size_t k = 0; k < diff.size(); ++k) diff[k] = a.samples[k] - b.samples[k];
      EXPECT_GT(Rms(diff), 0.2 * std::max(Rms(a.samples), Rms(b.samples)));
    }
  }
}

enum class Glide { Rises, Falls };

struct Character {
  SfxType type;
  double maxSeconds;
  Glide glide;
  // Where to read the pitch early and late in the clip.
  double earlyFrom, earlyTo, lateFrom, lateTo;
};

// Switches rise when they turn on and fall when they turn off, and so on
// for the other pairs; menu sounds are short.
TEST(SoundBank, PairedEffectsMoveInOppositeDirections) {
  const Character cases[] = {
      {SfxType::SettingsItemOn, 0.25, Glide::Rises, 0.02, 0.045, 0.09, 0.14},
      {SfxType::SettingsItemOff, 0.25, Glide::Falls, 0.02, 0.045, 0.09, 0.14},
      {SfxType::Redo, 0.3, Glide::Rises, 0.005, 0.03, 0.07, 0.12},
      {SfxType::Undo, 0.3, Glide::Falls, 0.01, 0.04, 0.09, 0.125},
      {SfxType::ReferenceOpen, 0.35, Glide::Rises, 0.005, 0.05, 0.08, 0.14},
      {SfxType::ReferenceClose, 0.35, Glide::Falls, 0.005, 0.05, 0.08, 0.14},
      {SfxType::MenuShow, 0.1, Glide::Rises, 0.005, 0.02, 0.04, 0.06},
      {SfxType::MenuHide, 0.1, Glide::Falls, 0.005, 0.02, 0.04, 0.06},
      {SfxType::Scan, 3.5, Glide::Rises, 0.3, 0.35, 2.0, 2.05},
      {SfxType::ShuffleCharge, 1.6, Glide::Rises, 0.2, 0.25, 0.9, 0.95},
  };
  for (const Character& c : cases) {
    const AudioClip& clip = *Bank().Effect(c.type);
    SCOPED_TRACE(clip.name);
    EXPECT_LE(clip.Seconds(), c.maxSeconds);
    const double early = PitchHz(clip, c.earlyFrom, c.earlyTo);
    const double late = PitchHz(clip, c.lateFrom, c.lateTo);
    ASSERT_GT(early, 0);
    ASSERT_GT(late, 0);
    if (c.glide == Glide::Rises) {
      EXPECT_GT(late, early * 1.15) << early << " Hz -> " << late << " Hz";
    } else {
      EXPECT_LT(late, early / 1.15) << early << " Hz -> " << late << " Hz";
    }
  }
}

TEST(SoundBank, EffectsHaveTheShapesTheirMomentsAskFor) {
  const SoundBank& bank = Bank();
  // The charge swells toward the moment the shuffle starts, a second in.
  const AudioClip& charge = *bank.Effect(SfxType::ShuffleCharge);
  EXPECT_GT(Rms(Window(charge, 0.8, 1.0)), 3 * Rms(Window(charge, 0.0, 0.2)));
  // The solve chime is bright and rings on; the clicks are over at once.
  const AudioClip& chime = *bank.Effect(SfxType::SolvePulse);
  EXPECT_GT(CrossingsHz(chime, 0.1, 0.3), 900);
  EXPECT_GT(Rms(Window(chime, 0.8, 1.0)), 0.01);
  EXPECT_LE(bank.Effect(SfxType::ShuffleClick)->Seconds(), 0.12);
  // The scan lasts as long as its sweep, three seconds.
  EXPECT_NEAR(bank.Effect(SfxType::Scan)->Seconds(), 3.0, 0.25);
  // The intro's dong is deep and rings out; its snaps are the board's, bigger.
  EXPECT_GE(bank.introDong->Seconds(), 2.0);
  EXPECT_LT(PitchHz(*bank.introDong, 0.2, 0.3), 200);
  EXPECT_LT(CrossingsHz(*bank.introDong, 0.2, 0.5), 300);
  EXPECT_GT(bank.introSnap1->Seconds(), bank.snaps.front()->Seconds());
  EXPECT_LE(bank.introSnap1->Seconds(), 0.25);
  EXPECT_LE(bank.introSnap2->Seconds(), 0.25);
}

TEST(SoundBank, TheSnapIsAGroupOfShortVariants) {
  const auto& snaps = Bank().snaps;
  ASSERT_GE(snaps.size(), 4u);
  for (const ClipPtr& s : snaps) {
    SCOPED_TRACE(s->name);
    // Heard at every step of a fast drag: short, and loudest at once.
    EXPECT_LE(s->Seconds(), 0.12);
    EXPECT_GT(Rms(Window(*s, 0, 0.02)), 4 * Rms(Window(*s, 0.06, 0.09)));
  }
}

TEST(SoundBank, MakingItTwiceGivesTheSameSamples) {
  const SoundBank again = SynthesizeSoundBank();
  const std::vector<ClipPtr> a = Bank().All();
  const std::vector<ClipPtr> b = again.All();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i]->name, b[i]->name);
    EXPECT_TRUE(a[i]->samples == b[i]->samples) << a[i]->name;
  }
}

// FNV-1a over the samples' bits.
uint64_t Fingerprint(const std::vector<float>& samples) {
  uint64_t h = 1469598103934665603ull;
  for (float f : samples) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    for (int k = 0; k < 4; ++k) {
      h ^= (u >> (8 * k)) & 0xffu;
      h *= 1099511628211ull;
    }
  }
  return h;
}

// The samples every clip had when the whole bank was made before the first
// frame. Whatever order and pace the clips are made in now, the mixer must
// get exactly these: a changed one is a changed sound.
struct Heard {
  const char* name;
  size_t frames;
  uint64_t fingerprint;
};
constexpr Heard HEARD[] = {
    {"ReferenceOpen", 13440, 0xb847751837004abbull},   {"ReferenceClose", 13440, 0x6ca24bc83f2b0a41ull},
    {"SettingsOpen", 16320, 0x6f49808424b25681ull},    {"SettingsClose", 16320, 0x15e6769e1421578bull},
    {"SettingsItemOn", 8640, 0x79e97121100e5abaull},   {"SettingsItemOff", 8640, 0x032960b42ad7cd2eull},
    {"Undo", 7680, 0x4b26ce1cf65ee437ull},             {"Redo", 10560, 0x37104b9531c12ffbull},
    {"ShuffleClick", 4800, 0xc48173169404d0a9ull},     {"ShuffleCharge", 69600, 0xa3dc27bf8f98734eull},
    {"SolvePulse", 81600, 0x7d7af512b95533c8ull},      {"MenuHide", 3840, 0x4999de3b332fd01eull},
    {"MenuShow", 3840, 0xaa7dfc3a2b45ff79ull},         {"Scan", 144000, 0xd017f7bb7b587954ull},
    {"StartUnsolved", 36000, 0x965197ba50de6e7bull},   {"MoveSnap1", 4320, 0xa115c72e38e09c37ull},
    {"MoveSnap2", 4320, 0x614dc450341c07f3ull},        {"MoveSnap3", 4320, 0x46b166d30e0ce0abull},
    {"MoveSnap4", 4320, 0xe213a25d6126ac82ull},        {"MoveSnap5", 4320, 0xdf6dd6c312ce9d57ull},
    {"MoveSnap6", 4320, 0xdc53f870c07a3122ull},        {"IntroSnap1", 6912, 0x3157bd55cc7a2613ull},
    {"IntroSnap2", 6048, 0x0be78d6a5e1c8f2dull},       {"IntroDong", 153600, 0xcf5abea3aa4658cdull},
    {"Music", 384000, 0x45429b2b2a0e6197ull},
};

// Three ways to come by a clip: all at once, a step a frame over the whole
// bank as a device does, and made by the mixer the moment it first plays.
enum class Making { AtOnce, StepByStep, OnFirstMix };

class SoundBankMaking : public ::testing::TestWithParam<Making> {};

TEST_P(SoundBankMaking, EveryClipComesOutAsItWasHeardBefore) {
  const SoundBank bank = MakeSoundBank();
  const std::vector<ClipPtr> clips = bank.All();
  ASSERT_EQ(clips.size(), std::size(HEARD));
  for (const ClipPtr& clip : clips) {
    // Known before a sample is made, so sources can tell whether it sounds.
    EXPECT_FALSE(clip->Made()) << clip->name;
    ASSERT_GT(clip->Frames(), 0u) << clip->name;
  }
  const std::vector<size_t> frames = [&] {
    std::vector<size_t> f;
    for (const ClipPtr& clip : clips) f.push_back(clip->Frames());
    return f;
  }();

  switch (GetParam()) {
    case Making::AtOnce:
      for (const ClipPtr& clip : clips) clip->Samples();
      break;
    case Making::StepByStep:
      while (MakeNextDeferredClipStep()) {
      }
      break;
    case Making::OnFirstMix:
      for (const ClipPtr& clip : clips) {
        AudioChannel channel;
        channel.Play(clip);
        AudioChannel* live[] = {&channel};
        std::vector<float> out(64);
        Mixer().Mix(live, std::span<float>(out));
      }
      break;
  }

  for (size_t i = 0; i < clips.size(); ++i) {
    const AudioClip& clip = *clips[i];
    SCOPED_TRACE(clip.name);
    EXPECT_TRUE(clip.Made());
    EXPECT_EQ(clip.name, HEARD[i].name);
    EXPECT_EQ(clip.Frames(), frames[i]);
    EXPECT_EQ(clip.samples.size(), HEARD[i].frames);
    EXPECT_EQ(Fingerprint(clip.samples), HEARD[i].fingerprint);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, SoundBankMaking,
                         ::testing::Values(Making::AtOnce, Making::StepByStep, Making::OnFirstMix),
                         [](const ::testing::TestParamInfo<Making>& way) {
                           switch (way.param) {
                             case Making::AtOnce: return "AtOnce";
                             case Making::StepByStep: return "StepByStep";
                             case Making::OnFirstMix: return "OnFirstMix";
                           }
                           return "Unknown";
                         });

// The music's last sample runs into its first as neighbours do in the
// quarter second on either side of the seam: no step in value and no kink in
// slope beyond what the music itself makes there. And it is a real loop: it
// is not faded to silence at its ends to hide a seam.
TEST(SoundBank, TheMusicIsACalmLoopOfHalfAMinuteWithoutASeam) {
  const AudioClip& music = *Bank().music;
  EXPECT_GE(music.Seconds(), 30.0);
  EXPECT_EQ(music.sampleRate, MUSIC_SAMPLE_RATE);
  const std::vector<float>& x = music.samples;
  const size_t n = x.size();
  const auto near = static_cast<size_t>(0.25 * music.sampleRate);
  // The samples around the seam in playing order: the end, then the start.
  std::vector<float> around(x.end() - static_cast<ptrdiff_t>(near), x.end());
  around.insert(around.end(), x.begin(), x.begin() + static_cast<ptrdiff_t>(near));
  float maxStep = 0, maxKink = 0;
  for (size_t i = 2; i < around.size(); ++i) {
    if (i == near || i == near + 1) continue;  // the seam itself
    maxStep = std::max(maxStep, std::fabs(around[i] - around[i - 1]));
    maxKink = std::max(maxKink, std::fabs(around[i] - 2 * around[i - 1] + around[i - 2]));
  }
  EXPECT_LE(std::fabs(x[0] - x[n - 1]), maxStep);
  EXPECT_LE(std::fabs(x[0] - 2 * x[n - 1] + x[n - 2]), maxKink);
  EXPECT_LE(std::fabs(x[1] - 2 * x[0] + x[n - 1]), maxKink);
  EXPECT_GT(Rms(Window(music, music.Seconds() - 0.5, music.Seconds())), 0.02);
  EXPECT_GT(Rms(Window(music, 0, 0.5)), 0.02);
  // Calm: no sudden loud moments anywhere in it.
  for (double t = 0; t + 1 <= music.Seconds(); t += 1) EXPECT_LT(Rms(Window(music, t, t + 1)), 0.25) << t;
}

TEST(SoundBank, TheMixerLoopsTheMusicAsIfItsEndWereSplicedToItsStart) {
  // The looping music, mixed at the output rate up to and across its seam,
  // sounds exactly like its last half second joined to its first and played
  // straight through.
  const ClipPtr& music = Bank().music;
  const size_t n = music->Frames();
  const auto k = static_cast<size_t>(music->sampleRate / 2);
  auto splice = std::make_shared<AudioClip>();
  splice->sampleRate = music->sampleRate;
  splice->samples.assign(music->samples.end() - static_cast<ptrdiff_t>(k), music->samples.end());
  splice->samples.insert(splice->samples.end(), music->samples.begin(),
                         music->samples.begin() + static_cast<ptrdiff_t>(k));

  const size_t up = AUDIO_SAMPLE_RATE / MUSIC_SAMPLE_RATE;
  AudioChannel looped, straight;
  looped.SetLoop(true);
  looped.Play(music);
  straight.Play(splice);
  Mixer a, b;
  std::vector<AudioChannel*> loopedOnly{&looped}, straightOnly{&straight};
  std::vector<float> lead(2 * (n - k) * up);
  a.Mix(loopedOnly, std::span<float>(lead));
  std::vector<float> x(4 * k * up), y(4 * k * up);
  a.Mix(loopedOnly, std::span<float>(x));
  b.Mix(straightOnly, std::span<float>(y));
  // Past the splice's own first and last samples, whose outer neighbours differ.
  for (size_t i = 2 * up * 2; i + 2 * up * 2 < x.size(); ++i) ASSERT_NEAR(x[i], y[i], 1e-6f) << "value " << i;
  EXPECT_TRUE(looped.IsPlaying());
}

}  // namespace
}  // namespace zorvane
