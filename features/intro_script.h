// The intro: plays the authored opening with its three sounds while the
// difficulty scene loads behind it, then lets that scene in once both the
// opening's time has passed and the load is done.
#pragma once

#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace zorvane {

class AnimationPlayer;
class AudioSource;

class IntroScript final : public Component {
 public:
  // The scene that follows the intro, by its position in the build's list.
  static constexpr int NEXT_SCENE = 1;
  // Game time before the opening starts, and how long it holds the screen after that.
  static constexpr double START_DELAY = 0.25;
  static constexpr double SHOW_SECONDS = 2.0;

  // ---- set in the scene -------------------------------------------------
  AnimationPlayer* Animator = nullptr;
  AudioSource* AudioSource1 = nullptr;  // first snap
  AudioSource* AudioSource2 = nullptr;  // second snap
  AudioSource* AudioSource3 = nullptr;  // closing dong

  // Called by the opening's keyframes.
  void PlaySnap1();
  void PlaySnap2();
  void PlayDong();

  void Start() override;
  bool SfxEnabled() const { return sfxEnabled_; }

 private:
  Sequence StartSequence();
  void Play(AudioSource* source) const;

  bool sfxEnabled_ = true;
};

}  // namespace zorvane
