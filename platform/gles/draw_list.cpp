// Walking the scene for the frame's draws.
#include "platform/gles/draw_list.h"

#include <algorithm>

#include "platform/core/renderers.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"
#include "platform/gles/text_layout.h"

namespace zorvane {

namespace {

bool Live(const SceneObject& o) { return !o.Destroyed() && o.ActiveInHierarchy(); }

}  // namespace

WorldDrawList CollectWorld(const Scene& scene, const Camera& camera) {
  WorldDrawList list;
  const glm::vec3 eye = camera.Owner().Position();
  const glm::vec3 forward = camera.Owner().Forward();
  for (const auto& object : scene.Objects()) {
    if (!Live(*object)) continue;
    for (const auto& component : object->Components()) {
      if (!component->Enabled()) continue;
      if (const auto* mesh = dynamic_cast<const MeshRenderer*>(component.get())) {
        const Color color = mesh->GetMaterial().color;
        if (!mesh->visible || !(color.a > 0)) continue;
        MeshDraw draw;
        draw.mesh = &mesh->Mesh();
        draw.model = object->LocalToWorld();
        draw.color = color;
        draw.distance = glm::dot(glm::vec3(draw.model[3]) - eye, forward);
        (color.a < 1 ? list.transparent : list.opaque).push_back(draw);
      } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get())) {
        if (!(sprite->color.a > 0) || sprite->size.x == 0 || sprite->size.y == 0) continue;
        SpriteDraw draw;
        draw.sprite = &sprite->Sprite();
        draw.shape = ShapeOfSprite(sprite->Sprite());
        draw.model = object->LocalToWorld();
        draw.size = sprite->size;
        draw.color = sprite->color;
        draw.sortingOrder = sprite->sortingOrder;
        draw.distance = glm::dot(glm::vec3(draw.model[3]) - eye, forward);
        list.sprites.push_back(draw);
      }
    }
  }
  std::stable_sort(list.transparent.begin(), list.transparent.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });
  std::stable_sort(list.sprites.begin(), list.sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.distance > b.distance;
  });
  return list;
}

namespace {

// Unity's button defaults, which players read as pressed and unavailable.
constexpr float PRESSED_SHADE = 0.784f;
constexpr float DISABLED_SHADE = 0.784f;
constexpr float DISABLED_ALPHA = 0.5f;

class UiWalk {
 public:
  UiWalk(FontAtlas* font, std::vector<UiQuad>* out) : font_(font), out_(out) {}

  void Visit(const SceneObject& o, float alpha) {
    if (o.Destroyed() || !o.ActiveSelf()) return;
    if (const auto* canvas = o.GetComponent<UiCanvas>(); canvas && !canvas->Enabled()) return;
    for (const auto& c : o.Components())
      if (const auto* group = dynamic_cast<const UiGroup*>(c.get()); group && group->Enabled()) alpha *= group->alpha;
    // Groups multiply, so nothing below an invisible group shows.
    if (!(alpha > 0)) return;
    const auto* rect = o.GetComponent<UiRect>();
    if (const auto* image = o.GetComponent<UiImage>(); image && image->Enabled() && rect) Image(o, *rect, *image, alpha);
    if (const auto* text = o.GetComponent<UiText>(); text && text->Enabled() && font_) Text(o, rect, *text, alpha);
    for (const SceneObject* child : o.Children()) Visit(*child, alpha);
  }

 private:
  static glm::vec2 ToCanvas(const glm::mat4& m, const glm::vec2& p) { return glm::vec2(m * glm::vec4(p, 0, 1)); }

  void Image(const SceneObject& o, const UiRect& rect, const UiImage& image, float alpha) {
    Color color = image.color;
    if (const auto* button = o.GetComponent<UiButton>(); button && button->Enabled()) {
      if (!button->interactable || !EffectiveGroup(o).interactable) {
        color = Color(glm::vec3(color) * DISABLED_SHADE, color.a * DISABLED_ALPHA);
      } else if (button->Pressed()) {
        color = Color(glm::vec3(color) * PRESSED_SHADE, color.a);
      }
    }
    color.a *= alpha;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (!(color.a > 0) || !(fill > 0)) return;
    const glm::vec2 lo = rect.LocalMin();
    glm::vec2 hi = rect.LocalMax();
    hi.x = lo.x + (hi.x - lo.x) * fill;
    const glm::mat4 m = o.LocalToWorld();
    UiQuad q;
    q.corner[0] = ToCanvas(m, {lo.x, lo.y});
    q.corner[1] = ToCanvas(m, {lo.x, hi.y});
    q.corner[2] = ToCanvas(m, {hi.x, hi.y});
    q.corner[3] = ToCanvas(m, {hi.x, lo.y});
    q.color = color;
    q.kind = UiQuadKind::Solid;
    out_->push_back(q);
  }

  void Text(const SceneObject& o, const UiRect* rect, const UiText& text, float alpha) {
    Color color = text.color;
    color.a *= alpha;
    if (!(color.a > 0) || text.text.empty()) return;
    const glm::vec2 lo = rect ? rect->LocalMin() : glm::vec2(0);
    const glm::vec2 hi = rect ? rect->LocalMax() : glm::vec2(0);
    const glm::mat4 m = o.LocalToWorld();
    for (const GlyphQuad& g : LayoutText(*font_, text.text, text.fontSize, text.align, lo, hi)) {
      UiQuad q;
      q.corner[0] = ToCanvas(m, {g.min.x, g.min.y});
      q.corner[1] = ToCanvas(m, {g.min.x, g.max.y});
      q.corner[2] = ToCanvas(m, {g.max.x, g.max.y});
      q.corner[3] = ToCanvas(m, {g.max.x, g.min.y});
      q.cell[0] = {g.cellMin.x, g.cellMin.y};
      q.cell[1] = {g.cellMin.x, g.cellMax.y};
      q.cell[2] = {g.cellMax.x, g.cellMax.y};
      q.cell[3] = {g.cellMax.x, g.cellMin.y};
      q.color = color;
      q.kind = UiQuadKind::Text;
      out_->push_back(q);
    }
  }

  FontAtlas* font_;
  std::vector<UiQuad>* out_;
};

}  // namespace

std::vector<UiQuad> CollectUi(const Scene& scene, FontAtlas* font) {
  std::vector<const SceneObject*> roots;
  for (const auto& o : scene.Objects()) {
    if (o->Destroyed() || !o->GetComponent<UiCanvas>()) continue;
    bool nested = false;
    for (const SceneObject* p = o->Parent(); p && !nested; p = p->Parent()) nested = p->GetComponent<UiCanvas>() != nullptr;
    if (!nested) roots.push_back(o.get());
  }
  // As the event system stacks them, so what is drawn on top is what takes the touch.
  std::stable_sort(roots.begin(), roots.end(), [](const SceneObject* a, const SceneObject* b) {
    return a->GetComponent<UiCanvas>()->sortingOrder < b->GetComponent<UiCanvas>()->sortingOrder;
  });
  std::vector<UiQuad> quads;
  UiWalk walk(font, &quads);
  for (const SceneObject* canvas : roots) {
    if (!canvas->ActiveInHierarchy()) continue;
    const float above = canvas->Parent() ? EffectiveGroup(*canvas->Parent()).alpha : 1.0f;
    walk.Visit(*canvas, above);
  }
  return quads;
}

}  // namespace zorvane
