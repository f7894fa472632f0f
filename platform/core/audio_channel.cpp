// Starting, overlapping and stopping the voices of one channel.
#include "platform/core/audio_channel.h"

#include <algorithm>
#include <utility>

namespace zorvane {

// Moves voices between three places: a single own clip, the one-shots laid over it and a fading
// list, which Release fills with whatever is replaced, stopped or crowded out.
void AudioChannel::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioChannel::Release(Voice voice, bool loop) {
  // A ninth fading voice pushes out the oldest, which is cut at once.
  if (releasing_.size() >= MAX_RELEASING) releasing_.erase(releasing_.begin());
  releasing_.push_back({std::move(voice), loop, RELEASE_FRAMES});
}

void AudioChannel::Play(std::shared_ptr<const AudioClip> clip) {
  if (main_) Release(std::move(*main_), loop_);
  // A moved-from optional still holds a value, so without this a null clip would leave main_ set.
  main_.reset();
  if (clip && clip->Frames() > 0) main_ = Voice{std::move(clip), 0.0, 1.0f};
}

void AudioChannel::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || clip->Frames() == 0) return;
  if (oneShots_.size() >= MAX_ONE_SHOTS) {
    Release(std::move(oneShots_.front()), false);
    oneShots_.erase(oneShots_.begin());
  }
  oneShots_.push_back({std::move(clip), 0.0, std::max(0.0f, volumeScale)});
}

void AudioChannel::Stop() {
  if (main_) Release(std::move(*main_), loop_);
  main_.reset();
  for (Voice& v : oneShots_) Release(std::move(v), false);
  oneShots_.clear();
}

std::optional<double> AudioChannel::Position() const {
  if (!main_ || main_->clip->sampleRate <= 0) return std::nullopt;
  return main_->position / main_->clip->sampleRate;
}

}  // namespace zorvane
