// Tapping UI elements by name, as a finger would: the pointer goes down and
// up at the centre of the element's rectangle as the canvas lays it out.
#pragma once

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane::testing {

class UiTaps {
 public:
  UiTaps(Scene& scene, int screenWidth, int screenHeight) : scene_(scene), width_(screenWidth), height_(screenHeight) {
    ui_.LayoutCanvases(scene_, width_, height_);
  }

  // The centre of the named element, in screen pixels from the lower left.
  glm::vec2 CentreOf(const std::string& name) {
    const SceneObject* o = scene_.Find(name);
    const UiRect* rect = o ? o->GetComponent<UiRect>() : nullptr;
    if (!rect) {
      ADD_FAILURE() << "no UI element " << name;
      return {-1, -1};
    }
    glm::vec3 corners[4];
    rect->WorldCorners(corners);
    const glm::vec2 canvas = 0.5f * glm::vec2(corners[0] + corners[2]);
    return canvas * (static_cast<float>(width_) / CANVAS_REFERENCE_WIDTH);
  }
  void Tap(const std::string& name) { TapAt(CentreOf(name)); }
  void TapAt(const glm::vec2& screen) {
    ui_.PointerDown(scene_, screen, width_, height_);
    ui_.PointerUp(scene_, screen, width_, height_);
  }

 private:
  Scene& scene_;
  int width_, height_;
  UiEventSystem ui_;
};

}  // namespace zorvane::testing
