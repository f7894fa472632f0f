// The building blocks our sounds are made of: tones of a few partials with
// glides, tremolo and a shaped envelope, filtered noise bursts, and the
// finishing steps that level a buffer and soften its edges. Everything is
// deterministic: noise comes from fixed seeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorvane::synth {

using Buffer = std::vector<float>;

size_t FramesOf(double seconds, int rate);

// How loud a sound is over its life: a smooth rise over `attack`, an
// exponential fall with time constant `decay` (0: none), and a straight fade
// to silence over the last `release` seconds of `length`.
struct Envelope {
  double attack = 0.002;
  double decay = 0.1;
  double release = 0.01;
  double length = 0.2;
};

// One partial of a tone: its frequency as a multiple of the tone's, its
// gain, and how much faster than the envelope's decay it dies away.
struct Partial {
  float ratio = 1;
  float gain = 1;
  float decayScale = 1;
};

struct Tone {
  // Partials past this many are not played.
  static constexpr size_t MAX_PARTIALS = 16;

  double start = 0;  // s into the buffer
  Envelope envelope;
  float hz = 440;
  // Glides exponentially to endHz over `glide` seconds (0: the whole
  // length), then holds it. endHz 0: no glide.
  float endHz = 0;
  double glide = 0;
  float gain = 0.5f;
  std::vector<Partial> partials{{1, 1, 1}};
  // Amplitude wobble: depth 0..1 at a rate moving from tremoloHz to
  // tremoloEndHz (0: steady) over the length.
  float tremoloHz = 0;
  float tremoloEndHz = 0;
  float tremoloDepth = 0;
};

// Noise through a band-pass filter whose centre moves from centerHz to
// endCenterHz (0: stays); centerHz 0 leaves the noise white.
struct Noise {
  double start = 0;
  Envelope envelope;
  float gain = 0.3f;
  float centerHz = 2000;
  float endCenterHz = 0;
  float q = 1;
  uint32_t seed = 1;
};

// Add into `out` at the given rate. With wrap the buffer is a ring: what runs
// past its end continues from its start (how loops are made seamless);
// otherwise it is cut at the end.
void AddTone(Buffer& out, int rate, const Tone& tone, bool wrap = false);
void AddNoise(Buffer& out, int rate, const Noise& noise, bool wrap = false);

// Scales the buffer so its largest magnitude is `peak` (silence stays silent).
void Normalize(Buffer& buffer, float peak);
// Straight fades over the first and last seconds, so a clip never starts or
// ends on a jump.
void FadeEdges(Buffer& buffer, int rate, double fadeIn, double fadeOut);
// A one-pole low-pass over the whole buffer, for softening.
void LowPass(Buffer& buffer, int rate, float cutoffHz);

}  // namespace zorvane::synth
