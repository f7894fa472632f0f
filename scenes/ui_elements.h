// Building blocks the scene builders lay UI out with: a rectangle placed in
// its parent, an image filling it, a glyph of the icon font.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

// An element of `size` canvas units with its pivot `at` from its parent's.
inline SceneObject& UiElement(Scene& scene, const std::string& name, SceneObject& parent, const glm::vec2& at,
                              const glm::vec2& size) {
  SceneObject& o = scene.CreateObject(name, &parent);
  o.AddComponent<UiRect>().size = size;
  o.SetLocalPosition({at, 0});
  return o;
}

inline UiImage& UiFill(SceneObject& o, const Color& color) {
  UiImage& image = o.AddComponent<UiImage>();
  image.color = color;
  return image;
}

// A symbol of the icon font, centred in the element.
inline UiText& UiGlyph(SceneObject& o, const char* symbol, float size, const Color& color) {
  UiText& t = o.AddComponent<UiText>();
  t.text = symbol;
  t.font = UI_ICON_FONT;
  t.fontSize = size;
  t.color = color;
  return t;
}

}  // namespace zorvane
