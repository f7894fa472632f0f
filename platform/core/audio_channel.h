// What one sound source is playing: its own clip, which restarts and may
// loop, and the one-shots laid over it. The mixer reads and advances it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/audio_clip.h"

namespace zorvane {

class AudioChannel {
 public:
  // Older one-shots give way beyond this, so a burst of snaps cannot pile up
  // voices without end (nor where nothing mixes them, as in headless runs).
  static constexpr size_t MAX_ONE_SHOTS = 16;
  // A stopped or replaced voice fades over this many output frames (5 ms at
  // 48 kHz) instead of being cut, which would click.
  static constexpr int RELEASE_FRAMES = 240;
  static constexpr size_t MAX_RELEASING = 8;

  // Clamped to [0, 1].
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Plays `clip` from its start in place of whatever the channel's own clip
  // was doing; the one-shots go on. A null or empty clip only stops it.
  void Play(std::shared_ptr<const AudioClip> clip);
  // Plays `clip` once over everything else, at volumeScale times the
  // channel's volume. A null or empty clip does nothing.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  // Stops the channel's own clip and every one-shot.
  void Stop();

  bool IsPlaying() const { return main_.has_value() || !oneShots_.empty(); }
  size_t OneShotCount() const { return oneShots_.size(); }
  // Seconds into the channel's own clip, when it plays.
  std::optional<double> Position() const;

 private:
  friend class Mixer;
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in the clip's frames
    float gain = 1;
    bool mixed = false;   // some of it has gone out; a skip passes over only what has
  };
  struct Releasing {
    Voice voice;
    bool loop = false;
    int remaining = RELEASE_FRAMES;
  };
  void Release(Voice voice, bool loop);

  float volume_ = 1;
  bool loop_ = false;
  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  std::vector<Releasing> releasing_;
  // The volume the mixer last applied; it ramps from there to volume_ over
  // the next buffer, so a volume change does not click either.
  std::optional<float> appliedVolume_;
};

}  // namespace zorvane
