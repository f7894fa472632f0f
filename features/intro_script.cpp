// The intro's timing, and its sound switch read once as it starts.
#include "features/intro_script.h"

#include "features/game_settings.h"
#include "features/settings.h"
#include "platform/core/animation_player.h"
#include "platform/core/audio_source.h"
#include "platform/core/prefs.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace zorvane {

void IntroScript::PlaySnap1() { Play(AudioSource1); }
void IntroScript::PlaySnap2() { Play(AudioSource2); }
void IntroScript::PlayDong() { Play(AudioSource3); }

void IntroScript::Play(AudioSource* source) const {
  if (sfxEnabled_ && source) source->Play();
}

void IntroScript::Start() { Owner().StartSequence(StartSequence()); }

Sequence IntroScript::StartSequence() {
  Runtime& rt = GetRuntime();
  // Read once: a change made elsewhere while the intro runs waits for the next intro.
  sfxEnabled_ = rt.Prefs().GetInt(Settings::SFX_KEY, 1) != 0;
  GameSettings::Init(rt.GetDisplay());
  std::shared_ptr<SceneLoad> load = rt.Scenes().LoadSceneAsync(NEXT_SCENE);
  if (load) load->allowSceneActivation = false;
  co_await WaitSeconds(START_DELAY);
  if (Animator) Animator->SetTrigger("Go");
  co_await WaitSeconds(SHOW_SECONDS);
  // The switch happens as soon as the load is done, at once if it already is.
  if (load) load->allowSceneActivation = true;
}

}  // namespace zorvane
