// Gathering a frame's picture from the scene, and comparing two pictures.
#include "platform/core/frame_picture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/renderers.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace zorvane {

// Gathers a scene into a FramePicture of plain draw records and decides whether two pictures
// match. CollectPicture copies the camera state, has CollectWorld fill the sorted mesh and sprite
// lists, picks the bloom, and then has CollectUiDraws walk the canvases; SameAs compares two
// finished pictures field by field. The records point at strings that may be gone by the next
// frame, so each also carries a TextKey hash, and the comparisons read the hash instead of the
// pointer. Lists are cleared and refilled in place, so one picture can be reused.
uint64_t TextKey(std::string_view text) {
  // FNV-1a: a changed text gets a new key but for odds of one in 2^64.
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    // Where char is signed, a byte of 0x80 or more would sign-extend and flip the upper bits of h;
    // the cast keeps the XOR to the low eight.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h ^ text.size();
}

namespace {

bool Live(const SceneObject& o) { return !o.Destroyed() && o.ActiveInHierarchy(); }

}  // namespace

void WorldDrawList::Clear() {
  opaque.clear();
  transparent.clear();
  sprites.clear();
}

// Nothing is culled against the view: an object behind the eye is listed too, with a negative
// distance.
void CollectWorld(const Scene& scene, const Camera& camera, WorldDrawList* out) {
  WorldDrawList& list = *out;
  list.Clear();
  const glm::vec3 eye = camera.Owner().Position();
  const glm::vec3 forward = camera.Owner().Forward();
  uint32_t order = 0;
  for (const auto& object : scene.Objects()) {
    if (!Live(*object)) continue;
    for (const auto& component : object->Components()) {
      if (!component->Enabled()) continue;
      if (const auto* mesh = ComponentAs<MeshRenderer>(component.get())) {
        const Color color = mesh->GetMaterial().color;
        // Written as !(a > 0) so that a NaN alpha is dropped along with zero and negative ones.
        if (!mesh->visible || !(color.a > 0)) continue;
        MeshDraw draw;
        draw.mesh = &mesh->Mesh();
        draw.meshKey = TextKey(mesh->Mesh());
        draw.model = object->LocalToWorld();
        draw.color = color;
        // Column 3 of the model matrix is the object's world position, and the dot product gives
        // its depth along the view, not the straight-line distance. With the eye at the origin and
        // forward (0, 0, 1), an object at (3, 0, 4) gets 4, not 5.
        draw.distance = glm::dot(glm::vec3(draw.model[3]) - eye, forward);
        // One counter serves meshes and sprites and advances only for accepted draws, so no two
        // draws share a number.
        draw.order = order++;
        (color.a < 1 ? list.transparent : list.opaque).push_back(draw);
      } else if (const auto* sprite = ComponentAs<SpriteRenderer>(component.get())) {
        if (!(sprite->color.a > 0) || sprite->size.x == 0 || sprite->size.y == 0) continue;
        SpriteDraw draw;
        draw.sprite = &sprite->Sprite();
        draw.spriteKey = TextKey(sprite->Sprite());
        draw.shape = ShapeOfSprite(sprite->Sprite());
        draw.model = object->LocalToWorld();
        draw.size = sprite->size;
        draw.color = sprite->color;
        draw.sortingOrder = sprite->sortingOrder;
        draw.distance = glm::dot(glm::vec3(draw.model[3]) - eye, forward);
        draw.order = order++;
        list.sprites.push_back(draw);
      }
    }
  }
  // Scene order breaks ties, so the sorts need no extra storage to be stable.
  std::sort(list.transparent.begin(), list.transparent.end(), [](const MeshDraw& a, const MeshDraw& b) {
    // Farther surfaces come first so that nearer ones blend over them. Distances 2, 7, 7 with
    // orders 0, 1, 2 end up as orders 1, 2, 0.
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });
  std::sort(list.sprites.begin(), list.sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    // Sorting order outranks depth: a sprite of order 1 at distance 50 still comes after one of
    // order 0 at distance 2.
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });
}

WorldDrawList CollectWorld(const Scene& scene, const Camera& camera) {
  WorldDrawList list;
  CollectWorld(scene, camera, &list);
  return list;
}

namespace {

// How a button shows that it is held down, and that it cannot be pressed.
constexpr float PRESSED_SHADE = 0.784f;
constexpr float DISABLED_SHADE = 0.784f;
constexpr float DISABLED_ALPHA = 0.5f;

class UiWalk {
 public:
  explicit UiWalk(std::vector<UiDraw>* out) : out_(out) {}

  // Alpha is passed by value, so a group's factor reaches this object and its subtree but not its
  // siblings; a 0.5 group inside a 0.5 group draws at 0.25. Each early return drops the whole
  // subtree. Testing ActiveSelf is enough because CollectUiDraws has checked the canvas's
  // ancestors and the walk never goes below an inactive object.
  void Visit(const SceneObject& o, float alpha) {
    if (o.Destroyed() || !o.ActiveSelf()) return;
    if (const auto* canvas = o.GetComponent<UiCanvas>(); canvas && !canvas->Enabled()) return;
    for (const auto& c : o.Components())
      if (const auto* group = ComponentAs<UiGroup>(c.get()); group && group->Enabled()) alpha *= group->alpha;
    // Groups multiply, so nothing below an invisible group shows.
    if (!(alpha > 0)) return;
    const auto* rect = o.GetComponent<UiRect>();
    // An image needs a rectangle to have any extent, while a text is drawn without one.
    if (const auto* image = o.GetComponent<UiImage>(); image && image->Enabled() && rect) Image(o, *rect, *image, alpha);
    if (const auto* text = o.GetComponent<UiText>(); text && text->Enabled()) Text(o, rect, *text, alpha);
    for (const SceneObject* child : o.Children()) Visit(*child, alpha);
  }

 private:
  static glm::vec2 ToCanvas(const glm::mat4& m, const glm::vec2& p) { return glm::vec2(m * glm::vec4(p, 0, 1)); }

  void Image(const SceneObject& o, const UiRect& rect, const UiImage& image, float alpha) {
    Color color = image.color;
    if (const auto* button = o.GetComponent<UiButton>(); button && button->Enabled()) {
      // Tested before Pressed, so a button that is held while not interactable shows as disabled.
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
    // Only the right edge moves. With x from -40 to 40 and a fill of 0.25, hi.x becomes -40 + 80 *
    // 0.25 = -20.
    hi.x = lo.x + (hi.x - lo.x) * fill;
    const glm::mat4 m = o.LocalToWorld();
    UiDraw d;
    d.kind = UiDraw::Kind::Image;
    // All four corners go through the matrix, since a rotated element is no longer described by
    // two opposite ones.
    d.corner[0] = ToCanvas(m, {lo.x, lo.y});
    d.corner[1] = ToCanvas(m, {lo.x, hi.y});
    d.corner[2] = ToCanvas(m, {hi.x, hi.y});
    d.corner[3] = ToCanvas(m, {hi.x, lo.y});
    d.color = color;
    out_->push_back(d);
  }

  void Text(const SceneObject& o, const UiRect* rect, const UiText& text, float alpha) {
    Color color = text.color;
    color.a *= alpha;
    if (!(color.a > 0) || text.text.empty()) return;
    UiDraw d;
    d.kind = UiDraw::Kind::Text;
    d.model = o.LocalToWorld();
    // Without a rectangle the box shrinks to the point at the element's local origin.
    d.lo = rect ? rect->LocalMin() : glm::vec2(0);
    d.hi = rect ? rect->LocalMax() : glm::vec2(0);
    d.text = &text.text;
    d.textKey = TextKey(text.text);
    d.fontSize = text.fontSize;
    d.icons = text.font == UI_ICON_FONT;
    d.align = text.align;
    d.color = color;
    out_->push_back(d);
  }

  std::vector<UiDraw>* out_;
};

}  // namespace

void CollectUiDraws(const Scene& scene, std::vector<UiDraw>* out, std::vector<const SceneObject*>* roots) {
  out->clear();
  roots->clear();
  for (const auto& o : scene.Objects()) {
    if (o->Destroyed() || !o->GetComponent<UiCanvas>()) continue;
    bool nested = false;
    // Only outermost canvases become roots. A nested one is reached by Visit through its ancestor,
    // so listing it here as well would draw it twice. A disabled canvas above still counts, which
    // keeps its nested canvases hidden with it.
    for (const SceneObject* p = o->Parent(); p && !nested; p = p->Parent()) nested = p->GetComponent<UiCanvas>() != nullptr;
    if (!nested) roots->push_back(o.get());
  }
  // As the event system stacks them, so what is drawn on top is what takes
  // the touch. Insertion keeps equal orders in scene order with no storage.
  for (size_t i = 1; i < roots->size(); ++i) {
    const SceneObject* r = (*roots)[i];
    const int key = r->GetComponent<UiCanvas>()->sortingOrder;
    size_t j = i;
    // The strict > leaves equal keys in place: canvases A, B, C, D with orders 2, 0, 2, 1 end as
    // B, D, A, C.
    for (; j > 0 && (*roots)[j - 1]->GetComponent<UiCanvas>()->sortingOrder > key; --j) (*roots)[j] = (*roots)[j - 1];
    (*roots)[j] = r;
  }
  UiWalk walk(out);
  for (const SceneObject* canvas : *roots) {
    if (!canvas->ActiveInHierarchy()) continue;
    // Starts from the parent's group, because Visit multiplies in the canvas's own groups and
    // would otherwise count them twice.
    const float above = canvas->Parent() ? EffectiveGroup(*canvas->Parent()).alpha : 1.0f;
    walk.Visit(*canvas, above);
  }
}

void CollectPicture(const Scene& scene, const Camera* camera, const PictureDefaults& defaults, int renderWidth,
                    int renderHeight, int screenWidth, int screenHeight, FramePicture* out) {
  FramePicture& p = *out;
  p.renderWidth = renderWidth;
  p.renderHeight = renderHeight;
  p.screenWidth = screenWidth;
  p.screenHeight = screenHeight;
  p.hasScene = true;
  p.hasCamera = camera != nullptr;
  p.postProcessing = defaults.postProcessing;
  p.bloom = defaults.bloomIntensity;
  if (camera) {
    const SceneObject& eye = camera->Owner();
    p.view = camera->View();
    p.projection = camera->Projection();
    p.cameraRotation = eye.Rotation();
    p.cameraForward = eye.Forward();
    p.background = camera->background;
    // A layer on the camera's object can only turn post-processing off; it cannot turn it on
    // against the defaults.
    if (const auto* layer = eye.GetComponent<PostProcessLayer>())
      p.postProcessing = defaults.postProcessing && layer->Enabled() && Live(eye);
    CollectWorld(scene, *camera, &p.world);
  } else {
    // The picture may be a reused one, so every camera field is reset; values left from an earlier
    // frame would otherwise enter the comparison.
    p.view = p.projection = glm::mat4(1);
    p.cameraRotation = glm::quat(1, 0, 0, 0);
    p.cameraForward = {0, 0, 1};
    p.background = Color(0, 0, 0, 1);
    p.world.Clear();
  }
  // The first volume of the scene that is live; its bloom is the glow.
  for (const auto& o : scene.Objects()) {
    if (!Live(*o)) continue;
    const auto* volume = o->GetComponent<PostProcessVolume>();
    if (!volume || !volume->Enabled()) continue;
    // A volume without bloom means 0, not the default, and still ends the search. The default
    // stays only when no live object has an enabled volume.
    p.bloom = volume->GetBloom() ? volume->GetBloom()->intensity : 0.0f;
    break;
  }
  CollectUiDraws(scene, &p.ui, &p.scratch);
}

namespace {

// A value that creeps toward its target by ever smaller steps (a curve's
// flat tail, a transform rebuilt from the same numbers in another order)
// would otherwise make a new picture every frame. Differences far below what
// a pixel can show do not; they add up against the last picture drawn, so a
// slow drift is drawn once it could be seen.
constexpr float GEOMETRY_TOLERANCE = 1e-6f;  // relative, at least absolute near 0
constexpr float COLOR_TOLERANCE = 1.0f / 4096;  // a sixteenth of an 8-bit step

bool Near(float a, float b, float tolerance) {
  // The floor of 1 makes the test absolute for small values and relative for large ones: 1000 and
  // 1000.0005 match (limit 0.001), while 0 and 0.0005 do not (limit 0.000001). A NaN on either
  // side never matches.
  const float scale = std::max({1.0f, std::abs(a), std::abs(b)});
  return std::abs(a - b) <= tolerance * scale;
}

template <int N>
bool Near(const glm::vec<N, float>& a, const glm::vec<N, float>& b, float tolerance) {
  for (int i = 0; i < N; ++i)
    if (!Near(a[i], b[i], tolerance)) return false;
  return true;
}

bool Near(const glm::mat4& a, const glm::mat4& b) {
  for (int i = 0; i < 4; ++i)
    if (!Near(a[i], b[i], GEOMETRY_TOLERANCE)) return false;
  return true;
}

bool NearColor(const Color& a, const Color& b) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > COLOR_TOLERANCE) return false;
  return true;
}

// Distance and order are left out because they only settle a draw's place in its list, and
// SameList already compares place by place.
bool Same(const MeshDraw& a, const MeshDraw& b) {
  return a.meshKey == b.meshKey && Near(a.model, b.model) && NearColor(a.color, b.color);
}

bool Same(const SpriteDraw& a, const SpriteDraw& b) {
  return a.spriteKey == b.spriteKey && a.shape == b.shape && Near(a.model, b.model) &&
         Near(a.size, b.size, GEOMETRY_TOLERANCE) && NearColor(a.color, b.color) && a.sortingOrder == b.sortingOrder;
}

bool Same(const UiDraw& a, const UiDraw& b) {
  if (a.kind != b.kind || !NearColor(a.color, b.color)) return false;
  // Only the fields that the kind fills are compared; the walk leaves the others at their
  // defaults.
  if (a.kind == UiDraw::Kind::Image) {
    for (int i = 0; i < 4; ++i)
      if (!Near(a.corner[i], b.corner[i], GEOMETRY_TOLERANCE)) return false;
    return true;
  }
  return a.textKey == b.textKey && Near(a.model, b.model) && Near(a.lo, b.lo, GEOMETRY_TOLERANCE) &&
         Near(a.hi, b.hi, GEOMETRY_TOLERANCE) && a.fontSize == b.fontSize && a.icons == b.icons && a.align == b.align;
}

template <typename T>
bool SameList(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}

}  // namespace

bool FramePicture::SameAs(const FramePicture& o) const {
  if (renderWidth != o.renderWidth || renderHeight != o.renderHeight || screenWidth != o.screenWidth ||
      screenHeight != o.screenHeight || hasScene != o.hasScene || hasCamera != o.hasCamera)
    return false;
  // The quaternion is compared component by component, so q and -q count as different although
  // they are the same rotation. That costs a redraw but hides no change.
  if (!Near(view, o.view) || !Near(projection, o.projection) ||
      !Near(glm::vec4(cameraRotation.x, cameraRotation.y, cameraRotation.z, cameraRotation.w),
            glm::vec4(o.cameraRotation.x, o.cameraRotation.y, o.cameraRotation.z, o.cameraRotation.w),
            GEOMETRY_TOLERANCE) ||
      !Near(cameraForward, o.cameraForward, GEOMETRY_TOLERANCE) || !NearColor(background, o.background))
    return false;
  // Without the stage the glow's strength shows nowhere.
  if (postProcessing != o.postProcessing || (postProcessing && !Near(bloom, o.bloom, GEOMETRY_TOLERANCE)))
    return false;
  // The lists come last, so a cheaper mismatch above saves walking them. The scratch list is not
  // compared, as it holds only the UI walk's working pointers.
  return SameList(world.opaque, o.world.opaque) && SameList(world.transparent, o.world.transparent) &&
         SameList(world.sprites, o.world.sprites) && SameList(ui, o.ui);
}

const Camera* MainCameraOf(const Scene& scene) {
  // An object of this name without a Camera component does not end the search; the loop below then
  // takes the first camera in scene order.
  if (const SceneObject* o = scene.Find("Main Camera"))
    if (const Camera* c = o->GetComponent<Camera>()) return c;
  for (const auto& o : scene.Objects())
    if (const Camera* c = o->GetComponent<Camera>()) return c;
  return nullptr;
}

}  // namespace zorvane
