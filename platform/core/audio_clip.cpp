// Deferred clips: made on first need, or a step at a time in declaration order.
#include "platform/core/audio_clip.h"

#include <utility>

namespace zorvane {
namespace {

// Never destroyed: clips may outlive static destruction's order.
std::vector<std::weak_ptr<const AudioClip>>& Unmade() {
  static auto* unmade = new std::vector<std::weak_ptr<const AudioClip>>();
  return *unmade;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate, size_t frames,
                                                     std::vector<MakeStep> steps) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->frames_ = frames;
  clip->steps_ = std::move(steps);
  if (clip->Made())
    clip->samples.assign(frames, 0.0f);  // nothing to make: silence of the promised length
  else
    Unmade().push_back(clip);
  return clip;
}

bool AudioClip::MakeNextStep() const {
  if (Made()) return false;
  if (next_ == 0) samples.assign(frames_, 0.0f);
  steps_[next_++](samples);
  if (Made()) {
    // A step that changed the length breaks the promise Frames() made; the
    // promise wins, so a source never reads past what it was told.
    samples.resize(frames_, 0.0f);
    steps_ = {};
    next_ = 0;
  }
  return !Made();
}

const std::vector<float>& AudioClip::Samples() const {
  while (MakeNextStep()) {
  }
  return samples;
}

bool MakeNextDeferredClipStep() {
  auto& unmade = Unmade();
  while (!unmade.empty()) {
    const std::shared_ptr<const AudioClip> clip = unmade.front().lock();
    if (clip && !clip->Made()) {
      clip->MakeNextStep();
      return true;
    }
    unmade.erase(unmade.begin());
  }
  return false;
}

}  // namespace zorvane
