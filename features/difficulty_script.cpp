// The difficulty menu's animation, its per-frame smoothing, and the way out to a board.
#include "features/difficulty_script.h"

#include <algorithm>

#include "features/game_settings.h"
#include "platform/core/rotation.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"

namespace zorvane {
namespace {

// x + (y - x) * t, landing on y itself at t = 1 whatever the rounding.
template <typename T>
T Toward(const T& x, const T& y, float t) {
  return t >= 1 ? y : x + (y - x) * t;
}

glm::quat Turn(const glm::quat& from, const glm::quat& to, float t) { return t >= 1 ? to : Nlerp(from, to, t); }

}  // namespace

void DifficultyScript::Start() {
  Runtime& rt = GetRuntime();
  GameSettings::Init(rt.GetDisplay());
  // Nothing moves until a target changes.
  if (EasyPivot) easyTargetRotation_ = EasyPivot->LocalRotation();
  if (HardPivot) hardTargetRotation_ = HardPivot->LocalRotation();
  if (MenuPivot) menuTargetPosition_ = MenuPivot->LocalPosition();
  if (EasyButton) EasyButton->onClick.Subscribe([this] { Choose("EasyScene"); });
  if (HardButton) HardButton->onClick.Subscribe([this] { Choose("HardScene"); });
  Owner().StartSequence(MainAnimation());
}

void DifficultyScript::Choose(const char* level) {
  // The buttons go dead in the click's own frame, but a second handler in
  // that same delivery must not start a second load.
  if (!chosen_.empty()) return;
  chosen_ = level;
  Owner().StartSequence(SceneLoad(level));
}

Sequence DifficultyScript::MainAnimation() {
  co_await WaitSeconds(STEP_SECONDS);
  if (MoveTarget) menuTargetPosition_ = MoveTarget->LocalPosition();
  co_await WaitSeconds(STEP_SECONDS);
  easyTargetRotation_ = glm::quat(1, 0, 0, 0);
  co_await WaitSeconds(STEP_SECONDS);
  hardTargetRotation_ = glm::quat(1, 0, 0, 0);
}

Sequence DifficultyScript::SceneLoad(std::string level) {
  if (EasyButton) EasyButton->interactable = false;
  if (HardButton) HardButton->interactable = false;
  co_await WaitSeconds(FADE_DELAY);
  targetAlpha_ = 1;
  co_await WaitSeconds(LOAD_DELAY);
  GetRuntime().Scenes().LoadScene(level);
}

void DifficultyScript::LateUpdate() {
  // A frame of 1/8 s or longer reaches every target at once.
  const float t = std::clamp(GetRuntime().DeltaTime() * SMOOTHING_RATE, 0.0f, 1.0f);
  if (EasyPivot) EasyPivot->SetLocalRotation(Turn(EasyPivot->LocalRotation(), easyTargetRotation_, t));
  if (HardPivot) HardPivot->SetLocalRotation(Turn(HardPivot->LocalRotation(), hardTargetRotation_, t));
  if (MenuPivot) MenuPivot->SetLocalPosition(Toward(MenuPivot->LocalPosition(), menuTargetPosition_, t));
  if (FadeImage) FadeImage->color.a = Toward(FadeImage->color.a, targetAlpha_, t);
}

}  // namespace zorvane
