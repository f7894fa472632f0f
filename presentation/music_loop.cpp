// The music: four slow chords in D (Dmaj7, Bm7, Gmaj7, A7sus4), two bars
// each at 60 beats a minute, under a sparse pentatonic mallet line with one
// echo. Every note is laid into the buffer as into a ring, so the tails that
// run past the end sound again at the start: the loop joins like any other
// two neighbouring samples.
#include "presentation/music_loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "presentation/synth.h"

namespace zorvane {
namespace {

using synth::Buffer;

float Hz(int midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0)); }

struct Chord {
  int bass;
  std::array<int, 4> pad;
};
// Voiced so each voice moves as little as it can from chord to chord.
constexpr Chord CHORDS[] = {
    {38, {50, 57, 61, 66}},  // Dmaj7
    {35, {47, 54, 57, 62}},  // Bm7
    {43, {47, 54, 59, 62}},  // Gmaj7 (the G in the bass)
    {45, {50, 55, 57, 64}},  // A7sus4
};
constexpr int BEATS_PER_CHORD = 8;

struct Note {
  double beat;
  int midi;
  float velocity;
};
// D major pentatonic, three notes to a chord's first bar and two to its second.
constexpr Note MELODY[] = {
    {0, 78, 0.8f},  {1.5, 81, 0.6f},  {3, 76, 0.6f},  {4.5, 74, 0.6f},  {6, 69, 0.5f},
    {8, 74, 0.8f},  {9.5, 78, 0.6f},  {11, 76, 0.6f}, {12.5, 71, 0.6f}, {14, 74, 0.5f},
    {16, 83, 0.8f}, {17.5, 81, 0.6f}, {19, 78, 0.6f}, {20.5, 74, 0.6f}, {22, 76, 0.5f},
    {24, 76, 0.8f}, {25.5, 74, 0.6f}, {27, 69, 0.6f}, {28.5, 71, 0.6f}, {30, 76, 0.5f},
};
constexpr double ECHO_SECONDS = 0.75;  // a dotted eighth
constexpr float ECHO_GAIN = 0.3f;

// One chord's pad: all four notes as one tone (they share an envelope), each
// with a slightly detuned twin for the slow beating of a soft string pad.
void AddPad(Buffer& out, int rate, double start, const Chord& chord) {
  synth::Tone t;
  t.start = start;
  // Swells in over the first bar and fades across the next chord's swell.
  t.envelope = {2.5, 0, 3.0, 10.5};
  t.hz = Hz(chord.pad[0]);
  t.gain = 0.07f;
  t.partials.clear();
  for (int midi : chord.pad) {
    const float ratio = Hz(midi) / t.hz;
    t.partials.push_back({ratio, 1, 1});
    t.partials.push_back({ratio * 1.004f, 0.6f, 1});
  }
  t.tremoloHz = 0.15f;
  t.tremoloDepth = 0.2f;
  synth::AddTone(out, rate, t, true);
}

void AddBass(Buffer& out, int rate, double start, int midi) {
  synth::Tone t;
  t.start = start;
  t.envelope = {0.3, 4.0, 1.0, 8.5};
  t.hz = Hz(midi);
  t.gain = 0.18f;
  // The octave is what a phone's speaker can actually play.
  t.partials = {{1, 1, 1}, {2, 0.4f, 1.5f}};
  synth::AddTone(out, rate, t, true);
}

void AddMallet(Buffer& out, int rate, double start, int midi, float velocity) {
  synth::Tone t;
  t.start = start;
  t.envelope = {0.004, 0.6, 0.3, 2.2};
  t.hz = Hz(midi);
  t.gain = 0.22f * velocity;
  t.partials = {{1, 1, 1}, {2, 0.12f, 2}, {3.98f, 0.06f, 3.5f}};
  synth::AddTone(out, rate, t, true);
}

}  // namespace

std::shared_ptr<const AudioClip> MakeMusicLoop() {
  const int rate = MUSIC_SAMPLE_RATE;
  const double beat = 60.0 / MUSIC_BEATS_PER_MINUTE;
  const size_t frames = synth::FramesOf(MUSIC_BARS * 4 * beat, rate);
  // Made in steps a device can spread over frames, none of them more than a
  // few milliseconds: each chord's bass, then its pad, the melody five notes
  // at a time into a line of its own, then the echo and the level.
  std::vector<AudioClip::MakeStep> steps;
  for (size_t c = 0; c < std::size(CHORDS); ++c) {
    const double start = static_cast<double>(c) * BEATS_PER_CHORD * beat;
    steps.emplace_back([c, rate, start](Buffer& music) { AddBass(music, rate, start, CHORDS[c].bass); });
    steps.emplace_back([c, rate, start](Buffer& music) { AddPad(music, rate, start, CHORDS[c]); });
  }

  auto line = std::make_shared<Buffer>();
  constexpr size_t NOTES_PER_STEP = 5;
  for (size_t first = 0; first < std::size(MELODY); first += NOTES_PER_STEP) {
    steps.emplace_back([line, first, rate, beat](Buffer& music) {
      if (line->empty()) line->assign(music.size(), 0.0f);
      const size_t end = std::min(first + NOTES_PER_STEP, std::size(MELODY));
      for (size_t i = first; i < end; ++i) AddMallet(*line, rate, MELODY[i].beat * beat, MELODY[i].midi, MELODY[i].velocity);
    });
  }
  steps.emplace_back([line](Buffer& music) {
    // The echo reads the line as a ring as well, so the last notes echo at the top.
    const size_t n = line->size();
    const size_t delay = synth::FramesOf(ECHO_SECONDS, MUSIC_SAMPLE_RATE) % n;
    const float* dry = line->data();
    float* mix = music.data();
    for (size_t i = 0; i < n; ++i) mix[i] += dry[i] + ECHO_GAIN * dry[i >= delay ? i - delay : i + n - delay];
    *line = Buffer();
    // Under the effects: their peaks reach 0.8, and the sum stays clear of the limiter.
    synth::Normalize(music, 0.35f);
  });
  return AudioClip::Deferred("Music", rate, frames, std::move(steps));
}

}  // namespace zorvane
