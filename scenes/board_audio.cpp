// The board scene's sound objects, as the editor would lay them out.
#include "scenes/board_audio.h"

#include <string>

#include "platform/core/audio_source.h"
#include "platform/core/scene_object.h"
#include "presentation/audio_script.h"
#include "presentation/sound_bank.h"
#include "scenes/scene_assets.h"

namespace zorvane {

AudioScript& BuildBoardAudio(Scene& scene, SceneAssets& assets) {
  const SoundBank& bank = GameSoundBank();
  SceneObject& audioObject = scene.CreateObject("Audio");
  AudioScript& audio = audioObject.AddComponent<AudioScript>();
  // Each source on a child named for what it plays, so a recording reads plainly.
  auto source = [&scene, &audioObject](const std::string& name) -> AudioSource& {
    return scene.CreateObject(name, &audioObject).AddComponent<AudioSource>();
  };

  AudioClipGroupObject& snaps = assets.Add<AudioClipGroupObject>();
  snaps.SfxGroupType = SfxGroupType::MoveSnap;
  snaps.Clips = bank.snaps;
  audio.SnapClipGroup = &snaps;
  audio.SfxAudioSource = &source(std::string(SfxGroupTypeName(SfxGroupType::MoveSnap)));

  AudioSource& music = source("Music");
  music.Clip = bank.music;
  music.SetLoop(true);
  // Silent until the board switches it on, so it fades in rather than starting loud.
  music.SetVolume(0);
  audio.BgmAudioSource = &music;

  for (int32_t value = 1; value <= SFX_TYPE_COUNT; ++value) {
    const auto type = static_cast<SfxType>(value);
    AudioSource& effect = source(std::string(SfxTypeName(type)));
    effect.Clip = bank.Effect(type);
    audio.AudioEntries.push_back({&effect, type});
  }
  return audio;
}

}  // namespace zorvane
