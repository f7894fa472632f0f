// A sound clip: mono float samples at a fixed rate, shared by every source that plays it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorvane {

// The rate our clips are made at and the mixer runs at; a clip at another
// rate is resampled as it is mixed.
inline constexpr int AUDIO_SAMPLE_RATE = 48000;

struct AudioClip {
  std::string name;
  int sampleRate = AUDIO_SAMPLE_RATE;
  std::vector<float> samples;  // nominally in [-1, 1]

  size_t Frames() const { return samples.size(); }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

}  // namespace zorvane
