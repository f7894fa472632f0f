// Summing voices, ramping gains across a buffer, and limiting the sum.
#include "platform/core/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zorvane {
namespace {

// Adds `frames` frames of one voice into `out`, its gain moving linearly from
// g0 to g1, and returns whether the voice goes on afterwards. A clip at the
// output's rate is copied sample for sample; one at another rate is read
// between its samples by a four-point cubic, which keeps a low-rate clip
// (the music) free of the hiss plain straight-line reading would add.
bool MixVoice(const AudioClip& clip, double& position, bool loop, float* out, size_t frames, double step, float g0,
              float g1) {
  // A deferred clip is made here on its first mix if the device did not get to it sooner.
  const std::vector<float>& samples = clip.Samples();
  const size_t n = samples.size();
  if (n == 0) return false;
  const float* s = samples.data();
  const float dg = frames > 0 ? (g1 - g0) / static_cast<float>(frames) : 0.0f;
  float g = g0;

  if (step == 1.0 && position == std::floor(position)) {
    auto k = static_cast<size_t>(position);
    for (size_t i = 0; i < frames; ++i, ++k, g += dg) {
      if (k >= n) {
        if (!loop) {
          position = static_cast<double>(k);
          return false;
        }
        k = 0;
      }
      out[i] += g * s[k];
    }
    if (loop && k >= n) k = 0;
    position = static_cast<double>(k);
    return loop || k < n;
  }

  const auto length = static_cast<double>(n);
  const auto last = static_cast<ptrdiff_t>(n) - 1;
  // Neighbours past either end: the other end for a loop, silence otherwise.
  auto at = [s, n, last, loop](ptrdiff_t j) -> float {
    if (j >= 0 && j <= last) return s[j];
    if (!loop) return 0.0f;
    const auto len = static_cast<ptrdiff_t>(n);
    return s[((j % len) + len) % len];
  };
  double pos = position;
  for (size_t i = 0; i < frames; ++i, g += dg) {
    if (pos >= length) {
      if (!loop) {
        position = pos;
        return false;
      }
      pos = std::fmod(pos, length);
    }
    const auto k = static_cast<ptrdiff_t>(pos);
    const auto f = static_cast<float>(pos - static_cast<double>(k));
    const float xm = at(k - 1), x0 = s[k], x1 = at(k + 1), x2 = at(k + 2);
    const float c1 = 0.5f * (x1 - xm);
    const float c2 = xm - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const float c3 = 0.5f * (x2 - xm) + 1.5f * (x0 - x1);
    out[i] += g * (((c3 * f + c2) * f + c1) * f + x0);
    pos += step;
  }
  if (loop && pos >= length) pos = std::fmod(pos, length);
  position = pos;
  return loop || pos < length;
}

}  // namespace

float SoftClip(float x) {
  constexpr float knee = Mixer::SOFT_CLIP_KNEE;
  constexpr float room = 1.0f - knee;
  const float a = std::fabs(x);
  if (!(a > knee)) return std::isnan(x) ? 0.0f : x;
  const float bent = knee + room * std::tanh((a - knee) / room);
  return std::copysign(std::min(bent, 1.0f), x);
}

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : AUDIO_SAMPLE_RATE) {}

void Mixer::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

bool Mixer::Sum(std::span<AudioChannel* const> channels, size_t frames, bool skipping) {
  mono_.assign(frames, 0.0f);
  float* out = mono_.data();
  bool any = false;
  const auto rate = static_cast<double>(sampleRate_);
  for (AudioChannel* c : channels) {
    if (!c) continue;
    const float target = c->volume_;
    const float from = c->appliedVolume_.value_or(target);
    c->appliedVolume_ = target;
    const float v0 = from * master_;
    const float v1 = target * master_;
    auto stepOf = [rate](const AudioClip& clip) { return clip.sampleRate / rate; };

    // Whether a voice takes part in this sum; from a real mix on, every skip moves it too.
    auto takes = [skipping, &any](AudioChannel::Voice& v) {
      if (skipping && !v.mixed) return false;
      v.mixed = true;
      any = true;
      return true;
    };
    if (c->main_ && takes(*c->main_)) {
      AudioChannel::Voice& v = *c->main_;
      if (!MixVoice(*v.clip, v.position, c->loop_, out, frames, stepOf(*v.clip), v0 * v.gain, v1 * v.gain))
        c->main_.reset();
    }
    auto& shots = c->oneShots_;
    for (auto& v : shots)
      if (takes(v) && !MixVoice(*v.clip, v.position, false, out, frames, stepOf(*v.clip), v0 * v.gain, v1 * v.gain))
        v.clip.reset();
    std::erase_if(shots, [](const AudioChannel::Voice& v) { return !v.clip; });

    auto& fading = c->releasing_;
    for (auto& r : fading) {
      const size_t m = std::min(frames, static_cast<size_t>(r.remaining));
      const float l0 = static_cast<float>(r.remaining) / AudioChannel::RELEASE_FRAMES;
      const float l1 = static_cast<float>(r.remaining - static_cast<int>(m)) / AudioChannel::RELEASE_FRAMES;
      const bool goesOn = MixVoice(*r.voice.clip, r.voice.position, r.loop, out, m, stepOf(*r.voice.clip),
                                   v0 * r.voice.gain * l0, v1 * r.voice.gain * l1);
      r.remaining = goesOn ? r.remaining - static_cast<int>(m) : 0;
      any = true;
    }
    std::erase_if(fading, [](const AudioChannel::Releasing& r) { return r.remaining <= 0; });
  }
  return any;
}

bool Mixer::Skip(std::span<AudioChannel* const> channels, size_t frames) {
  // In pieces, so a long gap costs no more memory than a buffer does.
  constexpr size_t PIECE = 4096;
  bool any = false;
  for (size_t done = 0; done < frames; done += PIECE) any = Sum(channels, std::min(PIECE, frames - done), true) || any;
  return any;
}

void Mixer::Mix(std::span<AudioChannel* const> channels, std::span<float> interleavedStereo) {
  const size_t frames = interleavedStereo.size() / 2;
  Sum(channels, frames);
  float* out = interleavedStereo.data();
  for (size_t i = 0; i < frames; ++i) {
    const float y = SoftClip(mono_[i]);
    out[2 * i] = y;
    out[2 * i + 1] = y;
  }
  if (interleavedStereo.size() % 2) interleavedStereo.back() = 0.0f;
}

void Mixer::Mix(std::span<AudioChannel* const> channels, std::span<int16_t> interleavedStereo) {
  const size_t frames = interleavedStereo.size() / 2;
  Sum(channels, frames);
  int16_t* out = interleavedStereo.data();
  for (size_t i = 0; i < frames; ++i) {
    const auto y = static_cast<int16_t>(std::lround(SoftClip(mono_[i]) * 32767.0f));
    out[2 * i] = y;
    out[2 * i + 1] = y;
  }
  if (interleavedStereo.size() % 2) interleavedStereo.back() = 0;
}

}  // namespace zorvane
