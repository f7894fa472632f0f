// The game's sound design, recipe by recipe. Menus get soft clicks, switches
// rise when they turn on and fall when they turn off, undo and redo sweep
// the two ways in a hollow (odd-harmonic) voice, the shuffle charges up, the
// solve rings like a small bell, and the scan sweeps across the board.
#include "presentation/sound_bank.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "presentation/music_loop.h"
#include "presentation/synth.h"

namespace zorvane {
namespace {

using synth::Buffer;
using synth::Envelope;
using synth::Noise;
using synth::Tone;

constexpr int RATE = AUDIO_SAMPLE_RATE;

float Hz(int midi) { return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0)); }

// A clip of `seconds`, made on first need: the recipe laid into silence,
// then brought to its peak with its edges faded.
std::shared_ptr<const AudioClip> Clip(std::string name, double seconds, float peak, std::function<void(Buffer&)> recipe) {
  auto make = [recipe = std::move(recipe), peak](Buffer& b) {
    recipe(b);
    synth::Normalize(b, peak);
    synth::FadeEdges(b, RATE, 0.0005, 0.004);
  };
  return AudioClip::Deferred(std::move(name), RATE, synth::FramesOf(seconds, RATE), {std::move(make)});
}

// A short tick of filtered noise: the "touch" at the front of a click.
void AddTick(Buffer& b, double start, float centerHz, float gain, uint32_t seed) {
  Noise n;
  n.start = start;
  n.envelope = {0.0003, 0.003, 0.004, 0.025};
  n.gain = gain;
  n.centerHz = centerHz;
  n.q = 1.5f;
  n.seed = seed;
  synth::AddNoise(b, RATE, n);
}

// A soft plucked note with a faint octave.
void AddPluck(Buffer& b, double start, float hz, double decay, float gain) {
  Tone t;
  t.start = start;
  t.envelope = {0.002, decay, 0.02, decay * 3.5};
  t.hz = hz;
  t.gain = gain;
  t.partials = {{1, 1, 1}, {2, 0.25f, 2}};
  synth::AddTone(b, RATE, t);
}

// The reference menu fans out (up) or folds (down): two quick notes.
void Fan(Buffer& b, bool opening) {
  const float first = opening ? Hz(76) : Hz(83);  // E5, B5
  const float second = opening ? Hz(83) : Hz(76);
  AddTick(b, 0, 3500, 0.15f, opening ? 11u : 12u);
  AddPluck(b, 0.0, first, 0.05, 0.5f);
  AddPluck(b, 0.06, second, 0.06, 0.45f);
}

// The settings panel slides in or out: a breath of air with a soft tone in it.
void Panel(Buffer& b, bool opening) {
  Noise air;
  air.envelope = {0.08, 0, 0.14, 0.3};
  air.gain = 0.5f;
  air.centerHz = opening ? 500.0f : 3000.0f;
  air.endCenterHz = opening ? 3000.0f : 500.0f;
  air.q = 2;
  air.seed = opening ? 21u : 22u;
  synth::AddNoise(b, RATE, air);
  Tone t;
  t.envelope = {0.03, 0.12, 0.08, 0.3};
  t.hz = opening ? Hz(69) : Hz(76);
  t.endHz = opening ? Hz(76) : Hz(69);
  t.gain = 0.25f;
  t.partials = {{1, 1, 1}, {2, 0.2f, 1.5f}};
  synth::AddTone(b, RATE, t);
}

// A settings switch: up a fifth for on, down a fifth for off.
void Switch(Buffer& b, bool on) {
  AddTick(b, 0, 4000, 0.12f, on ? 31u : 32u);
  Tone t;
  t.envelope = {0.003, 0.07, 0.03, 0.16};
  t.hz = on ? Hz(72) : Hz(79);  // C5, G5
  t.endHz = on ? Hz(79) : Hz(72);
  t.glide = 0.06;
  t.gain = on ? 0.5f : 0.42f;
  t.partials = {{1, 1, 1}, {2, 0.3f, 1.5f}, {3, 0.1f, 2}};
  synth::AddTone(b, RATE, t);
}

// Undo swells in like a sound played backwards and sweeps down; redo
// strikes and sweeps up. The odd harmonics keep them apart from the switches.
void Sweep(Buffer& b, bool forward) {
  Tone t;
  t.hz = forward ? Hz(69) : Hz(81);  // A4 up to A5, or back down
  t.endHz = forward ? Hz(81) : Hz(69);
  t.glide = forward ? 0.05 : 0.1;
  t.envelope = forward ? Envelope{0.003, 0.07, 0.03, 0.2} : Envelope{0.09, 0, 0.03, 0.13};
  t.gain = 0.5f;
  t.partials = {{1, 1, 1}, {3, 0.15f, 1}, {5, 0.05f, 1}};
  synth::AddTone(b, RATE, t);
  Noise tape;
  tape.envelope = forward ? Envelope{0.002, 0.04, 0.02, 0.12} : Envelope{0.08, 0, 0.02, 0.12};
  tape.gain = 0.12f;
  tape.centerHz = forward ? 800.0f : 2000.0f;
  tape.endCenterHz = forward ? 2000.0f : 800.0f;
  tape.q = 1.5f;
  tape.seed = forward ? 41u : 42u;
  synth::AddNoise(b, RATE, tape);
}

// Pressing the shuffle button: a firm click with a low thump behind it.
void ShuffleClick(Buffer& b) {
  Noise n;
  n.envelope = {0.0003, 0.004, 0.006, 0.03};
  n.gain = 1.0f;
  n.centerHz = 2500;
  n.q = 1.2f;
  n.seed = 51;
  synth::AddNoise(b, RATE, n);
  Tone thump;
  thump.envelope = {0.001, 0.025, 0.02, 0.09};
  thump.hz = 110;
  thump.endHz = 70;
  thump.gain = 0.7f;
  thump.partials = {{1, 1, 1}, {2, 0.3f, 2}};
  synth::AddTone(b, RATE, thump);
}

// The hold before a shuffle: a buzzing swell two octaves up over the second
// the hold takes, its wobble quickening, then a short release.
void ShuffleCharge(Buffer& b) {
  Tone t;
  t.envelope = {0.9, 0, 0.4, 1.4};
  t.hz = Hz(48);  // C3
  t.endHz = Hz(72);
  t.glide = 1.0;
  t.gain = 0.35f;
  t.partials = {{1, 1, 1}, {2, 0.5f, 1}, {3, 0.33f, 1}, {4, 0.25f, 1}, {5, 0.2f, 1}};
  t.tremoloHz = 6;
  t.tremoloEndHz = 24;
  t.tremoloDepth = 0.5f;
  synth::AddTone(b, RATE, t);
  Noise rush;
  rush.envelope = {0.9, 0, 0.4, 1.4};
  rush.gain = 0.25f;
  rush.centerHz = 400;
  rush.endCenterHz = 4000;
  rush.q = 2;
  rush.seed = 61;
  synth::AddNoise(b, RATE, rush);
  synth::LowPass(b, RATE, 5000);
}

// A small bell: inharmonic partials, the high ones dying first.
void AddBell(Buffer& b, double start, float hz, double decay, float gain) {
  Tone t;
  t.start = start;
  t.envelope = {0.001, decay, 0.1, decay * 2.6};
  t.hz = hz;
  t.gain = gain;
  t.partials = {{1, 1, 1}, {2.0f, 0.5f, 1.4f}, {2.76f, 0.35f, 2}, {5.4f, 0.2f, 3}, {8.93f, 0.08f, 4}};
  synth::AddTone(b, RATE, t);
}

// The board is solved: two bright bells a fifth apart and a glint of air.
void SolvePulse(Buffer& b) {
  AddBell(b, 0, Hz(84), 0.6, 0.5f);     // C6
  AddBell(b, 0.06, Hz(91), 0.5, 0.3f);  // G6
  Noise glint;
  glint.envelope = {0.001, 0.05, 0.05, 0.2};
  glint.gain = 0.08f;
  glint.centerHz = 7000;
  glint.q = 4;
  glint.seed = 71;
  synth::AddNoise(b, RATE, glint);
}

// The chrome hides (down) or shows (up) by tap: the softest of clicks.
void Tap(Buffer& b, bool showing) {
  AddTick(b, 0, 3000, 0.2f, showing ? 81u : 82u);
  Tone t;
  t.envelope = {0.001, 0.02, 0.02, 0.07};
  t.hz = showing ? 460.0f : 760.0f;
  t.endHz = showing ? 760.0f : 460.0f;
  t.gain = 0.5f;
  synth::AddTone(b, RATE, t);
}

// The tutorial's scan: three seconds of a flickering tone sweeping up with
// a hiss riding along, as the lines cross the board.
void Scan(Buffer& b) {
  Tone t;
  t.envelope = {0.2, 0, 0.5, 3.0};
  t.hz = 300;
  t.endHz = 1400;
  t.glide = 2.6;
  t.gain = 0.4f;
  t.partials = {{1, 1, 1}, {2, 0.3f, 1}, {0.5f, 0.5f, 1}};
  t.tremoloHz = 12;
  t.tremoloEndHz = 20;
  t.tremoloDepth = 0.6f;
  synth::AddTone(b, RATE, t);
  Noise hiss;
  hiss.envelope = {0.2, 0, 0.5, 3.0};
  hiss.gain = 0.12f;
  hiss.centerHz = 600;
  hiss.endCenterHz = 5000;
  hiss.q = 6;
  hiss.seed = 91;
  synth::AddNoise(b, RATE, hiss);
}

// Play starts on a board still to solve: a mallet's "ready", up a fifth.
void AddMallet(Buffer& b, double start, float hz, float gain) {
  Tone t;
  t.start = start;
  t.envelope = {0.002, 0.25, 0.1, 0.6};
  t.hz = hz;
  t.gain = gain;
  t.partials = {{1, 1, 1}, {3.9f, 0.2f, 2.5f}, {9.2f, 0.05f, 5}};
  synth::AddTone(b, RATE, t);
}

void StartUnsolved(Buffer& b) {
  AddMallet(b, 0, Hz(67), 0.5f);     // G4
  AddMallet(b, 0.11, Hz(74), 0.5f);  // D5
}

// The snap of a piece rolling into its slot: a woody knock (a ringing mode
// struck by a burst of noise) over a small body thump. `variant` shifts the
// pitches and decays so repeated steps do not sound machine-made.
void Snap(Buffer& b, int variant, double scale) {
  const auto v = static_cast<float>(variant);
  Noise strike;
  strike.envelope = {0.0003, 0.006 * scale, 0.005, 0.03 * scale};
  strike.gain = 0.9f;
  strike.centerHz = 2600 + 250 * v;
  strike.q = 3;
  strike.seed = 101u + static_cast<uint32_t>(variant);
  synth::AddNoise(b, RATE, strike);
  Tone knock;
  knock.envelope = {0.0005, 0.016 * scale + 0.002 * v, 0.01, 0.08 * scale};
  knock.hz = static_cast<float>((1350 + 170 * v) / scale);
  knock.endHz = knock.hz * 0.82f;
  knock.gain = 0.6f;
  knock.partials = {{1, 1, 1}, {2.31f, 0.4f, 1.6f}};
  synth::AddTone(b, RATE, knock);
  Tone body;
  body.envelope = {0.0008, 0.02 * scale, 0.01, 0.08 * scale};
  body.hz = static_cast<float>((190 + 14 * v) / scale);
  body.endHz = body.hz * 0.78f;
  body.gain = 0.5f;
  synth::AddTone(b, RATE, body);
}

constexpr int SNAP_VARIANTS = 6;

// The intro's closing dong: a deep bell left to ring out.
void Dong(Buffer& b) {
  Tone t;
  t.envelope = {0.004, 1.1, 0.6, 3.1};
  t.hz = Hz(43);  // G2
  t.gain = 0.5f;
  t.partials = {{1, 1, 1}, {2.0f, 0.6f, 1.3f}, {2.76f, 0.4f, 1.8f}, {4.07f, 0.25f, 2.4f}, {5.4f, 0.15f, 3}};
  synth::AddTone(b, RATE, t);
  Noise strike;
  strike.envelope = {0.001, 0.02, 0.03, 0.1};
  strike.gain = 0.2f;
  strike.centerHz = 900;
  strike.q = 2;
  strike.seed = 121;
  synth::AddNoise(b, RATE, strike);
}

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::Effect(SfxType type) const {
  const auto i = static_cast<int32_t>(type) - 1;
  if (i < 0 || i >= SFX_TYPE_COUNT) return nullptr;
  return effects[static_cast<size_t>(i)];
}

std::vector<std::shared_ptr<const AudioClip>> SoundBank::All() const {
  std::vector<std::shared_ptr<const AudioClip>> all(effects.begin(), effects.end());
  all.insert(all.end(), snaps.begin(), snaps.end());
  for (const auto& clip : {introSnap1, introSnap2, introDong, music}) all.push_back(clip);
  return all;
}

SoundBank MakeSoundBank() {
  SoundBank bank;
  // Declared in the order they are first heard, so a device that makes them
  // over its first frames has each ready before it plays: the intro's, the
  // snaps, the effects, and the music last, which waits for a board's fade-in.
  // The intro's two snaps are the board's snap, bigger and slower.
  bank.introSnap1 = Clip("IntroSnap1", 0.09 * 1.6, 0.85f, [](Buffer& b) { Snap(b, 0, 1.6); });
  bank.introSnap2 = Clip("IntroSnap2", 0.09 * 1.4, 0.85f, [](Buffer& b) { Snap(b, 3, 1.4); });
  bank.introDong = Clip("IntroDong", 3.2, 0.8f, Dong);
  for (int i = 0; i < SNAP_VARIANTS; ++i)
    bank.snaps.push_back(Clip("MoveSnap" + std::to_string(i + 1), 0.09, 0.8f, [i](Buffer& b) { Snap(b, i, 1.0); }));

  auto set = [&bank](SfxType type, double seconds, float peak, std::function<void(Buffer&)> recipe) {
    bank.effects[static_cast<size_t>(static_cast<int32_t>(type) - 1)] =
        Clip(std::string(SfxTypeName(type)), seconds, peak, std::move(recipe));
  };
  set(SfxType::ReferenceOpen, 0.28, 0.55f, [](Buffer& b) { Fan(b, true); });
  set(SfxType::ReferenceClose, 0.28, 0.5f, [](Buffer& b) { Fan(b, false); });
  set(SfxType::SettingsOpen, 0.34, 0.5f, [](Buffer& b) { Panel(b, true); });
  set(SfxType::SettingsClose, 0.34, 0.45f, [](Buffer& b) { Panel(b, false); });
  set(SfxType::SettingsItemOn, 0.18, 0.55f, [](Buffer& b) { Switch(b, true); });
  set(SfxType::SettingsItemOff, 0.18, 0.5f, [](Buffer& b) { Switch(b, false); });
  set(SfxType::Undo, 0.16, 0.55f, [](Buffer& b) { Sweep(b, false); });
  set(SfxType::Redo, 0.22, 0.55f, [](Buffer& b) { Sweep(b, true); });
  set(SfxType::ShuffleClick, 0.1, 0.7f, ShuffleClick);
  set(SfxType::ShuffleCharge, 1.45, 0.6f, ShuffleCharge);
  set(SfxType::SolvePulse, 1.7, 0.7f, SolvePulse);
  set(SfxType::MenuHide, 0.08, 0.4f, [](Buffer& b) { Tap(b, false); });
  set(SfxType::MenuShow, 0.08, 0.4f, [](Buffer& b) { Tap(b, true); });
  set(SfxType::Scan, 3.0, 0.55f, Scan);
  set(SfxType::StartUnsolved, 0.75, 0.6f, StartUnsolved);

  bank.music = MakeMusicLoop();
  return bank;
}

SoundBank SynthesizeSoundBank() {
  SoundBank bank = MakeSoundBank();
  for (const auto& clip : bank.All()) clip->Samples();
  return bank;
}

const SoundBank& GameSoundBank() {
  static const SoundBank bank = MakeSoundBank();
  return bank;
}

}  // namespace zorvane
