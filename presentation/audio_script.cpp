// Playing effects, snaps and the music, and the music's fade.
#include "presentation/audio_script.h"

#include <algorithm>

#include "platform/core/ease.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace zorvane {

std::string_view SfxGroupTypeName(SfxGroupType type) {
  switch (type) {
    case SfxGroupType::MoveSnap: return "MoveSnap";
  }
  return "Unknown";
}

std::shared_ptr<const AudioClip> AudioClipGroupObject::GetRandomClip(Random& random) const {
  if (Clips.empty()) return nullptr;
  return Clips[static_cast<size_t>(random.Range(0, static_cast<int>(Clips.size())))];
}

void AudioScript::Created() {
  // In array order, so a later entry for the same effect wins.
  for (const AudioEntry& entry : AudioEntries) entryDict[entry.SfxType] = entry;
}

AudioSource* AudioScript::SourceOf(SfxType sfxType) const {
  const auto it = entryDict.find(sfxType);
  return it == entryDict.end() ? nullptr : it->second.AudioSource;
}

AudioSource* AudioScript::Lookup(SfxType sfxType, const char* action) {
  AudioSource* source = SourceOf(sfxType);
  if (!source && std::find(warned.begin(), warned.end(), sfxType) == warned.end()) {
    // A scene without the effect's source stays silent for it rather than failing.
    warned.push_back(sfxType);
    LogWarn("audio: no source for effect ", SfxTypeName(sfxType), " (", static_cast<int32_t>(sfxType), "); cannot ",
            action, " it");
  }
  return source;
}

void AudioScript::PlaySfx(SfxType sfxType) {
  if (!sfxEnabled) return;
  if (AudioSource* source = Lookup(sfxType, "play")) source->Play();
}

void AudioScript::StopSfx(SfxType sfxType) {
  if (!sfxEnabled) return;
  if (AudioSource* source = Lookup(sfxType, "stop")) source->Stop();
}

void AudioScript::PlaySnap() {
  if (!sfxEnabled || !SnapClipGroup || !SfxAudioSource) return;
  Runtime& rt = GetRuntime();
  const auto now = static_cast<float>(rt.Now());
  // Several chains can step in one frame; they make one snap between them.
  if (!(SnapClipGroup->LastPlayedTime < now)) return;
  std::shared_ptr<const AudioClip> clip = SnapClipGroup->GetRandomClip(rt.Rand());
  if (!clip) return;
  SfxAudioSource->PlayOneShot(std::move(clip));
  SnapClipGroup->LastPlayedTime = now;
}

void AudioScript::ToggleSfx(bool enabled) {
  sfxEnabled = enabled;
  // The snaps are silenced by their source's volume as well; the other
  // effects by the flag alone.
  if (SfxAudioSource) SfxAudioSource->SetVolume(enabled ? 1.0f : 0.0f);
}

void AudioScript::ToggleBgm(bool enabled) {
  Owner().CancelInvoke(STOP_BGM);
  if (enabled) {
    targetBgmVolume = 1;
    // Already playing (switched back on during the fade-out): it fades back
    // in where it is instead of jumping to the top of the loop.
    if (BgmAudioSource && !BgmAudioSource->IsPlaying()) BgmAudioSource->Play();
  } else {
    targetBgmVolume = 0;
    Owner().Invoke(STOP_BGM, BGM_STOP_DELAY, [this] { StopBgm(); });
  }
}

void AudioScript::StopBgm() {
  if (BgmAudioSource) BgmAudioSource->Stop();
}

void AudioScript::ExplicitLateUpdate() {
  if (!BgmAudioSource) return;
  BgmAudioSource->SetVolume(Ease(BgmAudioSource->Volume(), targetBgmVolume, GetRuntime().DeltaTime(), BGM_FADE_RATE));
}

}  // namespace zorvane
