// The sound player of a board scene: named effects, each on a source of its
// own; the snap of every chain step, picked at random from a group of clips
// and heard at most once a frame; and background music that fades with the
// music switch.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/audio_clip.h"
#include "platform/core/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "presentation/sound_player.h"

namespace zorvane {

enum class SfxGroupType : int32_t { MoveSnap = 0 };

// "MoveSnap"; "Unknown" for a value outside the enumeration.
std::string_view SfxGroupTypeName(SfxGroupType type);

// A group of interchangeable clips. LastPlayedTime lives on the group, so
// every player that shares it shares the once-a-frame limit.
class AudioClipGroupObject {
 public:
  zorvane::SfxGroupType SfxGroupType = zorvane::SfxGroupType::MoveSnap;
  std::vector<std::shared_ptr<const AudioClip>> Clips;
  // Game time of the last play; before any play, earlier than every time.
  float LastPlayedTime = -std::numeric_limits<float>::infinity();

  // A clip chosen uniformly at random; null for an empty group.
  std::shared_ptr<const AudioClip> GetRandomClip(Random& random) const;
};

class AudioScript final : public Component, public SoundPlayer {
 public:
  static constexpr float BGM_FADE_RATE = 7.0f;   // per second
  static constexpr double BGM_STOP_DELAY = 1.0;  // s of game time after the music is switched off
  static constexpr const char* STOP_BGM = "StopBgm";

  struct AudioEntry {
    zorvane::AudioSource* AudioSource = nullptr;
    zorvane::SfxType SfxType = zorvane::SfxType::ReferenceOpen;
  };

  // ---- set in the scene -------------------------------------------------
  AudioSource* SfxAudioSource = nullptr;  // plays the snaps; its volume is the effects switch
  AudioSource* BgmAudioSource = nullptr;
  AudioClipGroupObject* SnapClipGroup = nullptr;
  std::vector<AudioEntry> AudioEntries;

  // Builds the effect lookup from AudioEntries as the scene sets them, so
  // every other component may play effects from its own Start on.
  void Created() override;

  void PlaySfx(SfxType sfxType) override;
  void StopSfx(SfxType sfxType) override;
  void PlaySnap() override;
  void ToggleSfx(bool enabled) override;
  void ToggleBgm(bool enabled) override;
  void StopBgm();
  // The music fade, from the board's frame tick.
  void ExplicitLateUpdate() override;
  const Component* AsComponent() const override { return this; }

  // ---- read-outs ----------------------------------------------------------
  bool SfxEnabled() const { return sfxEnabled; }
  float TargetBgmVolume() const { return targetBgmVolume; }
  // The source that plays `sfxType`, or null when the scene gave it none (or
  // before the player is created).
  AudioSource* SourceOf(SfxType sfxType) const;

 private:
  AudioSource* Lookup(SfxType sfxType, const char* action);

  bool sfxEnabled = true;
  float targetBgmVolume = 1;
  std::unordered_map<SfxType, AudioEntry> entryDict;
  std::vector<SfxType> warned;
};

}  // namespace zorvane
