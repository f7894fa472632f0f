// Recording scene activations as the scene manager announces them.
#include "app/scene_load_log.h"

#include "features/intro_script.h"
#include "platform/core/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "presentation/audio_script.h"

namespace zorvane {

// The callback holds `this`, which is why the log cannot be copied and unsubscribes in its
// destructor. Scenes activated before construction are not recorded.
SceneLoadLog::SceneLoadLog(Runtime& runtime) : runtime_(runtime) {
  activated_ = runtime_.Scenes().OnSceneActivated.Subscribe([this](const std::string& scene) {
    activations_.push_back({runtime_.Now(), scene});
    NameSounds();
  });
}

// Adds the active scene's sources to the maps without clearing them, so sounds from scenes already
// left keep their names. Keys are source ids, so no pointer into a scene is kept.
void SceneLoadLog::NameSounds() {
  const Scene* scene = runtime_.Scenes().ActiveScene();
  if (!scene) return;
  auto name = [](std::unordered_map<uint64_t, std::string>& into, const AudioSource* source, std::string_view as) {
    // A source that is not set or a type without a name adds no entry; a repeated id takes the
    // newer name.
    if (source && !as.empty()) into[source->Id()] = std::string(as);
  };
  for (const auto& o : scene->Objects()) {
    if (const auto* audio = o->GetComponent<AudioScript>()) {
      // In array order, as the player's own lookup: a later entry wins.
      for (const AudioScript::AudioEntry& e : audio->AudioEntries)
        name(sounds_.plays, e.AudioSource, SfxTypeName(e.SfxType));
      if (audio->SnapClipGroup) name(sounds_.oneShots, audio->SfxAudioSource, SfxGroupTypeName(audio->SnapClipGroup->SfxGroupType));
    }
    if (const auto* intro = o->GetComponent<IntroScript>()) {
      name(sounds_.plays, intro->AudioSource1, "Snap1");
      name(sounds_.plays, intro->AudioSource2, "Snap2");
      name(sounds_.plays, intro->AudioSource3, "Dong");
    }
  }
}

// Ends the callbacks before the members they write to are destroyed.
SceneLoadLog::~SceneLoadLog() { runtime_.Scenes().OnSceneActivated.Unsubscribe(activated_); }

}  // namespace zorvane
