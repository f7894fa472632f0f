// The solve pulse's plays and their per-frame growth and fade.
#include "presentation/solve_effect_script.h"

#include <algorithm>

#include "platform/core/renderers.h"
#include "platform/core/runtime.h"
#include "presentation/bloom_script.h"
#include "presentation/sound_player.h"

namespace zorvane {

void SolveEffectScript::PlayAnimation(bool pulseOnly) {
  if (blocked || Effects.empty()) return;
  const auto index = static_cast<size_t>(nextEffect);
  animations.push_back({GetRuntime().Now(), Effects[index]});
  speed = ANIMATION_SPEED;
  nextEffect = static_cast<int>((index + 1) % Effects.size());
  if (pulseOnly) return;
  if (AudioScript) AudioScript->PlaySfx(SfxType::SolvePulse);
  if (BloomScript) BloomScript->PlayBloomEffect();
}

void SolveEffectScript::LateUpdate() {
  if (animations.empty()) return;
  const double now = GetRuntime().Now();
  // In the order of the plays: where two share a sprite, the later one's values stand.
  for (const AnimationEntry& entry : animations) {
    const float t = std::clamp(static_cast<float>(speed * (now - entry.StartTime)), 0.0f, 1.0f);
    if (entry.Effect.Transform)
      entry.Effect.Transform->SetLocalScale(glm::vec3(1.0f + ANIMATION_SCALE * ScaleCurve(t)));
    if (entry.Effect.SpriteRenderer)
      entry.Effect.SpriteRenderer->color.a = std::clamp(ANIMATION_ALPHA - AlphaCurve(t), 0.0f, 1.0f);
  }
  // A finished pulse has now shown its end state, and applying it again changes nothing.
  while (!animations.empty() && speed * (now - animations.front().StartTime) >= 1.0) animations.pop_front();
}

}  // namespace zorvane
