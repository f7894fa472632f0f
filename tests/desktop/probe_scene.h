// A test scene: the whole screen one touch pad that notes every pointer event it gets.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane::testing {

struct PadEvent {
  UiEventType type;
  glm::vec2 position;  // screen pixels, y up
};

// Fills `scene` with a camera and a canvas whose pad covers any screen.
inline void BuildProbeScene(Scene& scene, std::vector<PadEvent>& events) {
  scene.CreateObject("Main Camera").AddComponent<Camera>();
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  canvas.AddComponent<UiRect>();
  SceneObject& pad = scene.CreateObject("Pad", &canvas);
  pad.AddComponent<UiRect>().size = {1e5f, 1e5f};
  pad.AddComponent<UiImage>().color = {0.2f, 0.3f, 0.4f, 1};
  UiEventTrigger& trigger = pad.AddComponent<UiEventTrigger>();
  for (UiEventType type : {UiEventType::PointerDown, UiEventType::BeginDrag, UiEventType::Drag, UiEventType::PointerUp})
    trigger.Add(type, [&events, type](const PointerData& d) { events.push_back({type, d.position}); });
}

}  // namespace zorvane::testing
