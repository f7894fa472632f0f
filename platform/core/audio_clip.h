// A sound clip: mono float samples at a fixed rate, shared by every source that plays it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zorvane {

// The rate our clips are made at and the mixer runs at; a clip at another
// rate is resampled as it is mixed.
inline constexpr int AUDIO_SAMPLE_RATE = 48000;

struct AudioClip {
  // One piece of the work of making a deferred clip's samples: it adds into
  // (or finishes) the buffer, which starts as the clip's length of silence.
  using MakeStep = std::function<void(std::vector<float>&)>;

  std::string name;
  int sampleRate = AUDIO_SAMPLE_RATE;
  // Nominally in [-1, 1]. A deferred clip's stay empty until they are made
  // (Samples() or MakeNextStep()); they are a cache of a fixed recipe, which
  // is why they may fill in through a const clip.
  mutable std::vector<float> samples;

  // A clip whose samples are made on first need, or a step at a time by
  // MakeNextDeferredClipStep(), so that no one waits for sound to start the
  // game and a run that never mixes never makes them. Its length is known
  // before its samples are: whoever asks only whether it would sound makes
  // nothing. Main thread only, like the mixing.
  static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate, size_t frames,
                                                   std::vector<MakeStep> steps);

  size_t Frames() const { return Made() ? samples.size() : frames_; }
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }

  bool Made() const { return next_ >= steps_.size(); }
  // The samples, made now if they are not yet (the mixer reads them so).
  const std::vector<float>& Samples() const;
  // Does the next step of the making; false when the samples are complete.
  bool MakeNextStep() const;

 private:
  size_t frames_ = 0;
  mutable std::vector<MakeStep> steps_;
  mutable size_t next_ = 0;
};

// Does one step of the oldest deferred clip still alive and unmade, so that a
// device back end can spread the making over its first frames, the clips in
// the order they were declared. False once there is nothing left to make.
bool MakeNextDeferredClipStep();

}  // namespace zorvane
