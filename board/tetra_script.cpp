// A piece's colour and scale easing.
#include "board/tetra_script.h"

#include "platform/core/ease.h"
#include "platform/core/runtime.h"

namespace zorvane {

TetraScript::TetraScript(SceneObject* scaleTransform, MeshRenderer* renderer)
    : ScaleTransform(scaleTransform), Renderer(renderer) {
  // Every piece recolours on its own, so it draws with its own material.
  if (Renderer) Renderer->MakeMaterialCopy();
}

void TetraScript::SetColor(zorvane::ElementColor color, const ElementColorObject& entry) {
  ElementColor = color;
  colorObject = &entry;
  targetColor = entry.DefaultColor;
}

void TetraScript::FadeColor() {
  if (colorObject) targetColor = colorObject->FadedColor;
}

void TetraScript::ResetColor() {
  if (colorObject) targetColor = colorObject->DefaultColor;
}

void TetraScript::HighlightColor() { ResetColor(); }

void TetraScript::ExplicitLateUpdate() {
  const float dt = GetRuntime().DeltaTime();
  if (Renderer) {
    Material& m = Renderer->MakeMaterialCopy();
    m.color = Ease(m.color, targetColor, dt, COLOR_RATE);
  }
  currentScale = Ease(currentScale, targetScale, dt, SCALE_RATE);
  if (ScaleTransform) ScaleTransform->SetLocalScale(glm::vec3(currentScale));
}

}  // namespace zorvane
