// Reading the touch surface's view of the layout out of a scene.
#include "app/input_layout.h"

#include "app/json_writer.h"
#include "board/board_script.h"
#include "input/ui_board_script.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

InputLayout ReadInputLayout(const Scene& scene, const std::vector<SlotScript*>& slots) {
  InputLayout layout;
  // The board's touch surface knows the grid coordinates and the rectangle
  // it converts against; a scene without one falls back to its canvas.
  const UiBoardScript* surface = nullptr;
  if (const SceneObject* boardObject = scene.Find("Board"))
    if (const auto* board = boardObject->GetComponent<BoardScript>())
      if (board->UiBoardScript) surface = ComponentAs<UiBoardScript>(board->UiBoardScript->AsComponent());
  if (surface) {
    for (const SlotScript* slot : slots)
      if (auto v = surface->TriOf(slot)) layout.tri[slot->Id] = {v->T, v->L, v->R};
  }
  const UiRect* rect = surface ? surface->CanvasRect : nullptr;
  if (!rect)
    if (const SceneObject* named = scene.Find("Canvas")) rect = named->GetComponent<UiRect>();
  if (!rect) {
    for (const auto& object : scene.Objects()) {
      if (object->Destroyed() || !object->GetComponent<UiCanvas>()) continue;
      if ((rect = object->GetComponent<UiRect>())) break;
    }
  }
  if (rect) {
    const glm::vec3 scale = rect->Owner().LocalScale();
    layout.canvas = CanvasLayout{rect->size, {scale.x, scale.y}};
  }
  return layout;
}

void WriteInputLayout(JsonWriter& out, const InputLayout& layout) {
  out.Key("canvas");
  if (!layout.canvas) return out.Null();
  out.BeginObject();
  out.Key("size").Vec(layout.canvas->size);
  out.Key("scale").Vec(layout.canvas->scale);
  out.EndObject();
}

}  // namespace zorvane
