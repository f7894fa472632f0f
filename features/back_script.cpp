// The fade out to the menu, and the key that starts it.
#include "features/back_script.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

namespace zorvane {

void BackScript::Start() {
  if (BackButton) BackButton->onClick.Subscribe([this] { Back(); });
  keySubscription_ = GetRuntime().Keys().OnKey.Subscribe([this](const KeyInput& key) { KeyChanged(key); });
}

void BackScript::OnDestroy() { GetRuntime().Keys().OnKey.Unsubscribe(keySubscription_); }

void BackScript::KeyChanged(const KeyInput& key) {
  // On the press, as a phone's back key acts; the release belongs to the same press.
  if (key.down && key.name == BACK_KEY) Back();
}

void BackScript::Back() {
  if (leaving_) return;
  leaving_ = true;
  if (BackButton) BackButton->interactable = false;
  OnLeaving.Raise();
  Owner().StartSequence(Leave());
}

Sequence BackScript::Leave() {
  Runtime& rt = GetRuntime();
  // From wherever the cover stands: pressed while the board was still
  // fading in, it closes again from there.
  float alpha = FadeImage ? FadeImage->color.a : 1.0f;
  while (alpha < 1) {
    co_await WaitFrame{};
    alpha = std::min(1.0f, alpha + FADE_RATE * rt.DeltaTime());
    if (FadeImage) FadeImage->color.a = alpha;
  }
  rt.Scenes().LoadScene(MENU_SCENE);
}

}  // namespace zorvane
