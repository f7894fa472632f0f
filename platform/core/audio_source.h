// A sound source on a scene object: plays its clip from the start, stops,
// lays one-shots over it, has a volume and a loop flag. Every start and stop
// is told to the current audio output with the game time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/audio_channel.h"
#include "platform/core/audio_clip.h"
#include "platform/core/audio_output.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // Set in the scene: what Play() plays.
  std::shared_ptr<const AudioClip> Clip;

  float Volume() const { return channel_.Volume(); }
  void SetVolume(float volume) { channel_.SetVolume(volume); }
  bool Loop() const { return channel_.Loop(); }
  void SetLoop(bool loop) { channel_.SetLoop(loop); }

  // Plays Clip from its start, restarting it if it plays already. Without a
  // clip nothing plays, and the scene's mistake is logged once.
  void Play();
  // Sets Clip and plays it.
  void Play(std::shared_ptr<const AudioClip> clip);
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const { return channel_.IsPlaying(); }

  uint64_t Id() const { return id_; }
  AudioChannel& Channel() { return channel_; }
  const AudioChannel& Channel() const { return channel_; }

  // The channels of every source alive in the process, for a device back
  // end's mixer.
  static std::span<AudioChannel* const> LiveChannels();

 private:
  void Tell(AudioEventKind kind, const AudioClip* clip);

  uint64_t id_;
  AudioChannel channel_;
  bool warnedNoClip_ = false;
};

}  // namespace zorvane
