// Deferred clips: made on first need, or a step at a time in declaration order.
#include "platform/core/audio_clip.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace zorvane {
namespace {

// Oldest first. Never destroyed: clips may outlive static destruction's order.
std::deque<std::weak_ptr<const AudioClip>>& Unmade() {
  static auto* unmade = new std::deque<std::weak_ptr<const AudioClip>>();
  return *unmade;
}

// Clips declared and dropped again and again, with no device to make them,
// would otherwise pile up here; the list is swept whenever it doubles.
void Enlist(const std::shared_ptr<const AudioClip>& clip) {
  static size_t sweepAt = 64;
  auto& unmade = Unmade();
  if (unmade.size() >= sweepAt) {
    std::erase_if(unmade, [](const std::weak_ptr<const AudioClip>& w) {
      const auto c = w.lock();
      return !c || c->Made();
    });
    sweepAt = std::max<size_t>(64, 2 * unmade.size());
  }
  unmade.push_back(clip);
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
    Enlist(clip);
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
    unmade.pop_front();
  }
  return false;
}

}  // namespace zorvane
