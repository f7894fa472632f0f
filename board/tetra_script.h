// One piece: a tetrahedron of one colour, easing its shown colour and scale.
#pragma once

#include <vector>

#include "board/board_color.h"
#include "platform/core/renderers.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class TetraScript final : public Component {
 public:
  // Share of the remaining way the shown colour and scale cover per second.
  static constexpr float COLOR_RATE = 8.0f;
  static constexpr float SCALE_RATE = 9.0f;

  // The piece's root is the object this component lives on; `scaleTransform`
  // is the child that carries its scale, `renderer` the mesh that shows it.
  TetraScript(SceneObject* scaleTransform, MeshRenderer* renderer)
      : ScaleTransform(scaleTransform), Renderer(renderer) {}

  SceneObject* ScaleTransform;
  MeshRenderer* Renderer;
  zorvane::ElementColor ElementColor = zorvane::ElementColor::Color1;
  // Set in the scene: the glyphs on its top and bottom faces (a roll turns
  // it over), drawn as its colour's symbol while symbols are shown.
  std::vector<SpriteRenderer*> Symbols;

  // Every piece recolours on its own, so it draws with its own copy of the
  // shared material from the moment it exists.
  void Created() override;
  void SetColor(zorvane::ElementColor color, const ElementColorObject& colorObject);
  void ExplicitLateUpdate();
  void FadeColor();
  void ResetColor();
  void HighlightColor();
  void ShowSymbols(bool shown);
  bool SymbolsShown() const { return symbolsShown; }

  SceneObject& Transform() const { return Owner(); }
  const Color& ShownColor() const { return Renderer->GetMaterial().color; }
  const Color& TargetColor() const { return targetColor; }
  float CurrentScale() const { return currentScale; }
  void SetTargetScale(float s) { targetScale = s; }

 private:
  const ElementColorObject* colorObject = nullptr;
  // The renderer's private material, made when the piece is created.
  Material* material = nullptr;
  float currentScale = 1;
  float targetScale = 1;
  Color targetColor{1, 1, 1, 1};
  bool symbolsShown = false;

  void RefreshSymbols();
};

}  // namespace zorvane
