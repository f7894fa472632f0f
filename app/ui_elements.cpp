// Reading the named UI elements out of a scene for the dumps.
#include "app/ui_elements.h"

#include <algorithm>

#include "app/json_writer.h"
#include "app/ui_names.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {
namespace {

bool UnderCanvas(const SceneObject& o) {
  for (const SceneObject* p = o.Parent(); p; p = p->Parent())
    if (p->GetComponent<UiCanvas>()) return true;
  return false;
}

template <typename T>
const T* Enabled(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (const auto* t = ComponentAs<T>(c.get()); t && t->Enabled()) return t;
  return nullptr;
}

// A button or an event trigger takes the pointer for its own object, so an
// element's taps stop at the first of its descendants that has one.
bool HandlesTapsItself(const SceneObject& o) { return Enabled<UiButton>(o) || Enabled<UiEventTrigger>(o); }

// Whether a tap at the canvas point would be delivered to the element: the
// point is on the screen, the element is active with groups that let input
// through, and the event system's hit test there finds the element itself
// or a descendant with no button or trigger between it and the element.
bool Reachable(Scene& scene, const SceneObject& element, const glm::vec2& point, const glm::vec2& canvasSize) {
  if (point.x < 0 || point.y < 0 || point.x > canvasSize.x || point.y > canvasSize.y) return false;
  if (!element.ActiveInHierarchy() || !EffectiveGroup(element).blocksRaycasts) return false;
  for (const SceneObject* o = UiEventSystem::HitTest(scene, point); o; o = o->Parent()) {
    if (o == &element) return true;
    if (HandlesTapsItself(*o)) return false;
  }
  return false;
}

UiElementState ReadElement(Scene& scene, const SceneObject& o, const UiRect& rect, int screenWidth, int screenHeight) {
  UiElementState e;
  e.name = o.Name();
  // The bounding box of the corners as drawn, rotation and scale included.
  glm::vec3 corners[4];
  rect.WorldCorners(corners);
  glm::vec2 lo(corners[0]), hi(corners[0]);
  for (const glm::vec3& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  // The inverse of the event system's screen-to-canvas factor.
  const float pixels = static_cast<float>(std::max(screenWidth, 1)) / CANVAS_REFERENCE_WIDTH;
  const float height = static_cast<float>(std::max(screenHeight, 1));
  e.rect = {lo.x * pixels, height - hi.y * pixels, (hi.x - lo.x) * pixels, (hi.y - lo.y) * pixels};
  e.active = o.ActiveInHierarchy();
  const UiGroupState group = EffectiveGroup(o);
  e.alpha = group.alpha;
  const auto* button = o.GetComponent<UiButton>();
  e.interactable = (!button || button->interactable) && group.interactable;
  e.reachable = Reachable(scene, o, (lo + hi) * 0.5f, UiEventSystem::CanvasSize(screenWidth, screenHeight));
  if (const auto* text = o.GetComponent<UiText>()) e.text = text->text;
  if (const auto* image = o.GetComponent<UiImage>()) e.fill = image->fillAmount;
  return e;
}

}  // namespace

std::vector<UiElementState> ReadUiElements(Scene& scene, int screenWidth, int screenHeight) {
  std::vector<UiElementState> out;
  for (const auto& object : scene.Objects()) {
    const SceneObject& o = *object;
    if (o.Destroyed() || !IsUiElementName(o.Name()) || !UnderCanvas(o)) continue;
    if (const auto* rect = o.GetComponent<UiRect>())
      out.push_back(ReadElement(scene, o, *rect, screenWidth, screenHeight));
  }
  return out;
}

void WriteUiElements(JsonWriter& out, const std::vector<UiElementState>& elements) {
  out.Key("ui").BeginArray();
  for (const UiElementState& e : elements) {
    out.BeginObject();
    out.Key("name").String(e.name);
    out.Key("rect").BeginArray();
    for (int i = 0; i < 4; ++i) out.Number(e.rect[i]);
    out.EndArray();
    out.Key("active").Bool(e.active);
    out.Key("alpha").Number(e.alpha);
    out.Key("interactable").Bool(e.interactable);
    out.Key("reachable").Bool(e.reachable);
    if (e.text) out.Key("text").String(*e.text);
    if (e.fill) out.Key("fill").Number(*e.fill);
    out.EndObject();
  }
  out.EndArray();
}

}  // namespace zorvane
