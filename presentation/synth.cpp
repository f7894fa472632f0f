// Oscillators, envelopes and filters, written to stay quick even in an
// unoptimised build (the tests run one): no sin per sample, plain loops over
// raw samples, and glides, tremolo and envelopes updated once per small
// block and ramped across it.
#include "presentation/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorvane::synth {
namespace {

constexpr size_t BLOCK = 32;
constexpr double TAU = 2.0 * std::numbers::pi;

// The envelope's rise and end fade at a frame; the decay is applied by the
// caller. Read at block edges only and ramped in between.
class Shape {
 public:
  Shape(const Envelope& e, int rate, size_t frames)
      : attack_(FramesOf(e.attack, rate)), release_(std::min(frames, FramesOf(e.release, rate))), frames_(frames) {}
  float At(size_t i) const {
    float g = 1;
    if (i < attack_) {
      const float x = static_cast<float>(i) / static_cast<float>(attack_);
      g = x * x * (3 - 2 * x);
    }
    if (release_ > 0 && i + release_ > frames_)
      g *= static_cast<float>(frames_ - std::min(i, frames_)) / static_cast<float>(release_);
    return g;
  }

 private:
  size_t attack_, release_, frames_;
};

double DecayStep(double decay, double scale, int rate) {
  if (decay <= 0) return 1.0;
  return std::exp(-scale / (decay * rate));
}

// Adds a block, ramped from g0 to g1, at `start` in the buffer: around its
// end with wrap, cut there without. Returns false once nothing more fits.
bool AddBlock(Buffer& out, size_t start, bool wrap, const float* block, size_t m, float g0, float g1) {
  const size_t n = out.size();
  float* data = out.data();
  const float dg = (g1 - g0) / static_cast<float>(m);
  size_t at = wrap ? start % n : start;
  for (size_t i = 0; i < m; ++i, ++at) {
    if (at >= n) {
      if (!wrap) return false;
      at = 0;
    }
    data[at] += block[i] * (g0 + dg * static_cast<float>(i));
  }
  return true;
}

// Tremolo gain for a phase: 1 at rest, 1 - depth at the trough.
float Wobble(double phase, float depth) { return 1.0f - depth * 0.5f * static_cast<float>(1.0 - std::cos(phase)); }

}  // namespace

size_t FramesOf(double seconds, int rate) {
  if (!(seconds > 0) || rate <= 0) return 0;
  return static_cast<size_t>(std::llround(seconds * rate));
}

void AddTone(Buffer& out, int rate, const Tone& tone, bool wrap) {
  const size_t frames = FramesOf(tone.envelope.length, rate);
  if (frames == 0 || out.empty() || rate <= 0 || !(tone.hz > 0)) return;

  // Each partial runs as a two-tap resonator inside a block (two multiplies
  // a sample, the decay folded in), four partials side by side so their
  // chains of multiplies overlap. Between blocks a partial's state is kept
  // as the sine and cosine parts of its last sample, put back to the
  // amplitude the decay says it should have, so glides and long notes do
  // not drift.
  constexpr size_t MAXP = Tone::MAX_PARTIALS;
  const size_t np = std::min(tone.partials.size(), MAXP);
  double sinPart[MAXP], cosPart[MAXP], amp[MAXP], shrink[MAXP], ratio[MAXP];
  // Each partial's turn per sample, worked out again only when the pitch moves.
  double cosTurn[MAXP], sinTurn[MAXP], shrinkBlock[MAXP];
  bool audible[MAXP];
  double turnHz = -1;
  for (size_t p = 0; p < np; ++p) {
    sinPart[p] = 0;
    cosPart[p] = tone.partials[p].gain;
    amp[p] = tone.partials[p].gain;
    shrink[p] = DecayStep(tone.envelope.decay, tone.partials[p].decayScale, rate);
    shrinkBlock[p] = std::pow(shrink[p], static_cast<double>(BLOCK));
    ratio[p] = tone.partials[p].ratio;
  }

  const Shape shape(tone.envelope, rate, frames);
  const size_t start = FramesOf(tone.start, rate);
  const double glide = tone.glide > 0 ? tone.glide : tone.envelope.length;
  const double nyquist = 0.5 * rate;
  double tremPhase = 0;
  float block[BLOCK];

  for (size_t b = 0; b < frames; b += BLOCK) {
    const size_t m = std::min(BLOCK, frames - b);
    const double mid = (static_cast<double>(b) + 0.5 * static_cast<double>(m)) / rate;
    double hz = tone.hz;
    if (tone.endHz > 0) hz = tone.hz * std::pow(tone.endHz / tone.hz, std::min(1.0, mid / glide));

    if (hz != turnHz) {
      turnHz = hz;
      for (size_t p = 0; p < np; ++p) {
        const double f = hz * ratio[p];
        // Partials above half the rate would fold back down as noise.
        audible[p] = f < nyquist && f > 0;
        cosTurn[p] = audible[p] ? std::cos(TAU * f / rate) : 1.0;
        sinTurn[p] = audible[p] ? std::sin(TAU * f / rate) : 1.0;
      }
    }

    std::fill(block, block + m, 0.0f);
    for (size_t g = 0; g < np; g += 4) {
      double k1[4] = {0, 0, 0, 0}, k2[4] = {0, 0, 0, 0}, y1[4] = {0, 0, 0, 0}, y2[4] = {0, 0, 0, 0};
      double cw[4] = {1, 1, 1, 1}, sw[4] = {1, 1, 1, 1};
      bool live[4] = {false, false, false, false};
      for (size_t j = 0; j < 4 && g + j < np; ++j) {
        const size_t p = g + j;
        if (!audible[p] || amp[p] == 0) continue;
        const double r = shrink[p];
        live[j] = true;
        cw[j] = cosTurn[p];
        sw[j] = sinTurn[p];
        k1[j] = 2 * r * cw[j];
        k2[j] = r * r;
        y1[j] = sinPart[p];
        y2[j] = (sinPart[p] * cw[j] - cosPart[p] * sw[j]) / r;
      }
      if (!live[0] && !live[1] && !live[2] && !live[3]) continue;
      double a1 = y1[0], a2 = y2[0], b1 = y1[1], b2 = y2[1], c1 = y1[2], c2 = y2[2], d1 = y1[3], d2 = y2[3];
      const double ka = k1[0], la = k2[0], kb = k1[1], lb = k2[1], kc = k1[2], lc = k2[2], kd = k1[3], ld = k2[3];
      for (size_t i = 0; i < m; ++i) {
        const double ya = ka * a1 - la * a2;
        const double yb = kb * b1 - lb * b2;
        const double yc = kc * c1 - lc * c2;
        const double yd = kd * d1 - ld * d2;
        block[i] += static_cast<float>((ya + yb) + (yc + yd));
        a2 = a1;
        a1 = ya;
        b2 = b1;
        b1 = yb;
        c2 = c1;
        c1 = yc;
        d2 = d1;
        d1 = yd;
      }
      const double last[4] = {a1, b1, c1, d1}, before[4] = {a2, b2, c2, d2};
      for (size_t j = 0; j < 4; ++j) {
        if (!live[j]) continue;
        const size_t p = g + j;
        const double r = shrink[p];
        amp[p] *= m == BLOCK ? shrinkBlock[p] : std::pow(r, static_cast<double>(m));
        const double sn = last[j], cs = (last[j] * cw[j] - r * before[j]) / sw[j];
        const double now = std::sqrt(sn * sn + cs * cs);
        const double fix = now > 0 ? amp[p] / now : 0.0;
        sinPart[p] = sn * fix;
        cosPart[p] = cs * fix;
      }
    }

    const float trem0 = Wobble(tremPhase, tone.tremoloDepth);
    if (tone.tremoloHz > 0) {
      const double x = mid / tone.envelope.length;
      const double tremHz =
          tone.tremoloEndHz > 0 ? tone.tremoloHz + (tone.tremoloEndHz - tone.tremoloHz) * x : tone.tremoloHz;
      tremPhase += TAU * tremHz * static_cast<double>(m) / rate;
    }
    const float trem1 = Wobble(tremPhase, tone.tremoloDepth);
    const float g0 = tone.gain * shape.At(b) * trem0;
    const float g1 = tone.gain * shape.At(b + m) * trem1;
    if (!AddBlock(out, start + b, wrap, block, m, g0, g1)) return;
  }
}

void AddNoise(Buffer& out, int rate, const Noise& noise, bool wrap) {
  const size_t frames = FramesOf(noise.envelope.length, rate);
  if (frames == 0 || out.empty() || rate <= 0) return;
  const Shape shape(noise.envelope, rate, frames);
  const auto shrink = static_cast<float>(DecayStep(noise.envelope.decay, 1.0, rate));
  const size_t start = FramesOf(noise.start, rate);

  uint32_t state = noise.seed ? noise.seed : 0x9e3779b9u;
  const float damping = 1.0f / std::max(0.5f, noise.q);
  float low = 0, band = 0;
  float level = 1;
  // The filter is stable up to about a sixth of the rate.
  const double maxCenter = rate / 6.0;
  float block[BLOCK];

  for (size_t b = 0; b < frames; b += BLOCK) {
    const size_t m = std::min(BLOCK, frames - b);
    float f = 0;
    if (noise.centerHz > 0) {
      const double x = (static_cast<double>(b) + 0.5 * static_cast<double>(m)) / static_cast<double>(frames);
      double center = noise.centerHz;
      if (noise.endCenterHz > 0) center = noise.centerHz * std::pow(noise.endCenterHz / noise.centerHz, x);
      center = std::min(center, maxCenter);
      f = static_cast<float>(2.0 * std::sin(std::numbers::pi * center / rate));
    }
    for (size_t i = 0; i < m; ++i) {
      // xorshift32: cheap, and the same on every build.
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const float white = static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
      float v = white;
      if (f > 0) {
        low += f * band;
        const float high = white - low - damping * band;
        band += f * high;
        v = band * damping;
      }
      block[i] = level * v;
      level *= shrink;
    }
    const float g0 = noise.gain * shape.At(b);
    const float g1 = noise.gain * shape.At(b + m);
    if (!AddBlock(out, start + b, wrap, block, m, g0, g1)) return;
  }
}

void Normalize(Buffer& buffer, float peak) {
  float* v = buffer.data();
  const size_t n = buffer.size();
  float largest = 0;
  for (size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(v[i]));
  if (largest <= 0) return;
  const float scale = peak / largest;
  for (size_t i = 0; i < n; ++i) v[i] *= scale;
}

void FadeEdges(Buffer& buffer, int rate, double fadeIn, double fadeOut) {
  float* v = buffer.data();
  const size_t n = buffer.size();
  const size_t in = std::min(n, FramesOf(fadeIn, rate));
  const size_t outFrames = std::min(n, FramesOf(fadeOut, rate));
  for (size_t i = 0; i < in; ++i) v[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (size_t i = 0; i < outFrames; ++i) v[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(outFrames);
}

void LowPass(Buffer& buffer, int rate, float cutoffHz) {
  if (rate <= 0 || !(cutoffHz > 0)) return;
  const auto a = static_cast<float>(1.0 - std::exp(-TAU * cutoffHz / rate));
  float* v = buffer.data();
  const size_t n = buffer.size();
  float y = 0;
  for (size_t i = 0; i < n; ++i) {
    y += a * (v[i] - y);
    v[i] = y;
  }
}

}  // namespace zorvane::synth
