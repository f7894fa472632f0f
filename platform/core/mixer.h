// Our mixer: every channel's voices summed into interleaved stereo, with
// volumes applied, loops wrapped, clips at other rates resampled, and the sum
// kept inside full scale.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/audio_channel.h"

namespace zorvane {

// Leaves quiet signals alone and bends loud ones smoothly toward ±1, never
// past it, so overlapping sounds get rounder instead of cracking.
float SoftClip(float x);

class Mixer {
 public:
  // Below SOFT_CLIP_KNEE the output is the plain sum.
  static constexpr float SOFT_CLIP_KNEE = 0.75f;

  explicit Mixer(int sampleRate = AUDIO_SAMPLE_RATE);

  int SampleRate() const { return sampleRate_; }
  float MasterVolume() const { return master_; }
  void SetMasterVolume(float volume);

  // Fills `interleavedStereo` (left, right, left, ...; an odd last value is
  // written as silence) with the next frames of every channel and advances
  // their voices by as much; finished voices end. Mono clips go to both sides.
  void Mix(std::span<AudioChannel* const> channels, std::span<float> interleavedStereo);
  void Mix(std::span<AudioChannel* const> channels, std::span<int16_t> interleavedStereo);
  // Advances every channel's voices by `frames` frames exactly as mixing
  // them would, writing nothing: for the time a device played silence
  // because nobody fed it, so the sounds go on where the game is. A voice
  // none of which has been mixed yet started after that silence, and waits.
  // Returns whether any voice was skipped: whether the silence cut a sound.
  bool Skip(std::span<AudioChannel* const> channels, size_t frames);

 private:
  // The unlimited mono sum of the next `frames` frames, into mono_; when
  // skipping, of the voices already heard only.
  // Returns whether any voice took part.
  bool Sum(std::span<AudioChannel* const> channels, size_t frames, bool skipping = false);

  int sampleRate_;
  float master_ = 1;
  std::vector<float> mono_;
};

}  // namespace zorvane
