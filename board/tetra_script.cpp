// A piece's colour and scale easing.
#include "board/tetra_script.h"

#include "platform/core/ease.h"
#include "platform/core/runtime.h"

namespace zorvane {

void TetraScript::Created() {
  if (Renderer) material = &Renderer->MakeMaterialCopy();
}

void TetraScript::SetColor(zorvane::ElementColor color, const ElementColorObject& entry) {
  ElementColor = color;
  colorObject = &entry;
  targetColor = entry.DefaultColor;
  RefreshSymbols();
}

void TetraScript::ShowSymbols(bool shown) {
  symbolsShown = shown;
  RefreshSymbols();
}

void TetraScript::RefreshSymbols() {
  const bool drawn = symbolsShown && colorObject && !colorObject->Symbol.empty();
  for (SpriteRenderer* symbol : Symbols) {
    if (!symbol) continue;
    if (colorObject) symbol->SetSprite(colorObject->Symbol);
    // A clear sprite is not drawn at all.
    symbol->color.a = drawn ? 1.0f : 0.0f;
  }
}

void TetraScript::FadeColor() {
  if (colorObject) targetColor = colorObject->FadedColor;
}

void TetraScript::ResetColor() {
  if (colorObject) targetColor = colorObject->DefaultColor;
}

void TetraScript::HighlightColor() { ResetColor(); }

void TetraScript::ExplicitLateUpdate() {
  // An ease that has arrived gives back its target exactly, so a settled
  // piece skips the arithmetic.
  const float dt = GetRuntime().DeltaTime();
  if (material && !SameBits(material->color, targetColor))
    material->color = Ease(material->color, targetColor, dt, COLOR_RATE);
  if (!SameBits(currentScale, targetScale)) currentScale = Ease(currentScale, targetScale, dt, SCALE_RATE);
  if (ScaleTransform) ScaleTransform->SetLocalScale(glm::vec3(currentScale));
}

}  // namespace zorvane
