// The user-interface toolkit: layout, groups, hit testing and pointer routing.
#include "platform/core/ui.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace zorvane {

// ---- layout rectangles -----------------------------------------------------

void UiRect::SetAnchored(const glm::vec2& anchor, const glm::vec2& offset) {
  hasAnchor_ = true;
  anchor_ = anchor;
  offset_ = offset;
  Layout();
}

void UiRect::Layout() {
  if (!hasAnchor_) return;
  SceneObject& self = Owner();
  const SceneObject* parent = self.Parent();
  const UiRect* parentRect = parent ? parent->GetComponent<UiRect>() : nullptr;
  if (!parentRect) return;
  // The parent's pivot is its local origin, so its rectangle starts at LocalMin.
  const glm::vec2 at = parentRect->LocalMin() + anchor_ * parentRect->size + offset_;
  self.SetLocalPosition({at, self.LocalPosition().z});
}

void UiRect::WorldCorners(glm::vec3 out[4]) const {
  const glm::mat4 toWorld = Owner().LocalToWorld();
  const glm::vec2 lo = LocalMin();
  const glm::vec2 hi = LocalMax();
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec3(toWorld * glm::vec4(corners[i], 0, 1));
}

bool UiRect::Contains(const glm::vec2& canvasPoint) const {
  // The screen looks along z, so the point stands for a line along z; where
  // that line meets the rectangle's plane is found from the plane's origin
  // and axes alone. A z offset or a z scale of zero then changes nothing.
  const glm::mat4 toWorld = Owner().LocalToWorld();
  const glm::vec2 origin(toWorld[3]);
  const glm::vec2 ax(toWorld[0]);
  const glm::vec2 ay(toWorld[1]);
  const glm::vec2 lo = LocalMin();
  const glm::vec2 hi = LocalMax();
  // The rectangle's sides as drawn; it is as thin as its area over its longer
  // side. A turn about y that should leave it edge-on leaves it some
  // hundred-thousandths of a unit wide after rounding, so "edge-on" is a
  // width, not an exact zero (not-a-number counts as flat too).
  const glm::vec2 side1 = ax * (hi.x - lo.x), side2 = ay * (hi.y - lo.y);
  const float area = std::abs(side1.x * side2.y - side1.y * side2.x);
  const float longer = std::max(glm::length(side1), glm::length(side2));
  if (!(area > 0 && area >= MIN_TAPPABLE_THICKNESS * longer)) return false;
  const float det = ax.x * ay.y - ax.y * ay.x;
  const glm::vec2 d = canvasPoint - origin;
  const float u = (d.x * ay.y - d.y * ay.x) / det;
  const float v = (ax.x * d.y - ax.y * d.x) / det;
  return u >= lo.x && u <= hi.x && v >= lo.y && v <= hi.y;
}

// ---- groups and triggers -----------------------------------------------------

UiGroupState EffectiveGroup(const SceneObject& element) {
  UiGroupState state;
  for (const SceneObject* o = &element; o; o = o->Parent()) {
    for (const auto& c : o->Components()) {
      const auto* group = ComponentAs<UiGroup>(c.get());
      if (!group || !group->Enabled()) continue;
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  return state;
}

bool UiEventTrigger::Handles(UiEventType type) const {
  return std::any_of(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type && e.callback; });
}

void UiEventTrigger::Fire(UiEventType type, const PointerData& data) const {
  // A callback may add entries to this trigger: those wait for the next
  // event, and the callback runs from a copy so growing the list cannot move
  // it while it runs.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].type != type || !entries_[i].callback) continue;
    const Callback callback = entries_[i].callback;
    callback(data);
  }
}

// ---- scene walking --------------------------------------------------------------

namespace {

bool HasEnabled(const SceneObject& o, auto pick) {
  for (const auto& c : o.Components())
    if (c->Enabled() && pick(c.get())) return true;
  return false;
}

bool TakesRaycasts(const SceneObject& o) {
  return HasEnabled(o, [](const Component* c) {
    if (const auto* image = ComponentAs<UiImage>(c)) return image->raycastTarget;
    if (const auto* text = ComponentAs<UiText>(c)) return text->raycastTarget;
    return false;
  });
}

bool BlocksNothing(const SceneObject& o) {
  return HasEnabled(o, [](const Component* c) {
    const auto* group = ComponentAs<UiGroup>(c);
    return group && !group->blocksRaycasts;
  });
}

bool HasTriggerFor(const SceneObject& o, UiEventType a, UiEventType b) {
  return HasEnabled(o, [a, b](const Component* c) {
    const auto* trigger = ComponentAs<UiEventTrigger>(c);
    return trigger && (trigger->Handles(a) || trigger->Handles(b));
  });
}

UiButton* InteractableButton(const SceneObject& o) {
  auto* button = o.GetComponent<UiButton>();
  if (!button || !button->Enabled() || !button->interactable) return nullptr;
  return EffectiveGroup(o).interactable ? button : nullptr;
}

// Canvases that no other canvas holds, lowest sorting order first and, within
// an order, in creation order: the later in this list, the nearer the top.
std::vector<SceneObject*> RootCanvases(const Scene& scene) {
  std::vector<SceneObject*> roots;
  for (const auto& o : scene.Objects()) {
    if (o->Destroyed() || !o->GetComponent<UiCanvas>()) continue;
    bool nested = false;
    for (const SceneObject* p = o->Parent(); p && !nested; p = p->Parent()) nested = p->GetComponent<UiCanvas>() != nullptr;
    if (!nested) roots.push_back(o.get());
  }
  std::stable_sort(roots.begin(), roots.end(), [](const SceneObject* a, const SceneObject* b) {
    return a->GetComponent<UiCanvas>()->sortingOrder < b->GetComponent<UiCanvas>()->sortingOrder;
  });
  return roots;
}

void LayoutTree(SceneObject& o) {
  if (o.Destroyed()) return;
  if (auto* rect = o.GetComponent<UiRect>()) rect->Layout();
  // Inactive elements are placed too, so they stand right when shown.
  for (SceneObject* child : o.Children()) LayoutTree(*child);
}

// Draw order is depth first, parents before children and earlier siblings
// before later ones, so the last hit found is the one on top.
void HitWalk(SceneObject& o, const glm::vec2& point, SceneObject*& top) {
  if (o.Destroyed() || !o.ActiveSelf() || BlocksNothing(o)) return;
  if (const auto* canvas = o.GetComponent<UiCanvas>(); canvas && !canvas->Enabled()) return;
  if (TakesRaycasts(o)) {
    if (const auto* rect = o.GetComponent<UiRect>(); rect && rect->Contains(point)) top = &o;
  }
  for (SceneObject* child : o.Children()) HitWalk(*child, point, top);
}

// The pointer-down receiver: the nearest object, from the hit element up,
// with a trigger that hears pointer downs or an interactable button.
SceneObject* DownReceiver(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->Parent())
    if (HasTriggerFor(*o, UiEventType::PointerDown, UiEventType::PointerDown) || InteractableButton(*o)) return o;
  return nullptr;
}

SceneObject* DragReceiver(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->Parent())
    if (HasTriggerFor(*o, UiEventType::BeginDrag, UiEventType::Drag)) return o;
  return nullptr;
}

// Touch numbers are unique in the process, so no two event systems, and no
// two touches, ever share one.
uint64_t NextTouch() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

uint64_t IdOf(const SceneObject* object) { return object ? object->InstanceId() : 0; }

bool Holds(const Scene& scene, const SceneObject* object, uint64_t id) {
  if (!object || id == 0) return false;
  // The address is looked up before it is followed: the object may be gone.
  const auto& objects = scene.Objects();
  if (std::none_of(objects.begin(), objects.end(), [object](const auto& o) { return o.get() == object; })) return false;
  return !object->Destroyed() && object->InstanceId() == id;
}

// Fires every enabled trigger of the object for that event. Stops when a
// handler destroys the object or starts or ends a touch; returns whether the
// delivery ran to its end.
bool Deliver(SceneObject& object, UiEventType type, const PointerData& data, const uint64_t& touch,
             uint64_t expected) {
  // By index and fetched afresh: a handler may add components.
  for (size_t i = 0; i < object.Components().size(); ++i) {
    if (object.Destroyed() || touch != expected) return false;
    const auto* trigger = ComponentAs<UiEventTrigger>(object.Components()[i].get());
    if (trigger && trigger->Enabled()) trigger->Fire(type, data);
  }
  return !object.Destroyed() && touch == expected;
}

}  // namespace

// ---- canvases ---------------------------------------------------------------------

glm::vec2 UiEventSystem::CanvasSize(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(std::max(screenWidth, 1));
  const float h = static_cast<float>(std::max(screenHeight, 1));
  return {CANVAS_REFERENCE_WIDTH, CANVAS_REFERENCE_WIDTH * h / w};
}

glm::vec2 UiEventSystem::ScreenToCanvas(const glm::vec2& screen, int screenWidth, int /*screenHeight*/) {
  // One factor for both axes: the canvas keeps the screen's aspect.
  return screen * (CANVAS_REFERENCE_WIDTH / static_cast<float>(std::max(screenWidth, 1)));
}

float UiEventSystem::DragThreshold(int screenWidth, int screenHeight) {
  return DRAG_THRESHOLD_SHARE * static_cast<float>(std::max(std::min(screenWidth, screenHeight), 1));
}

void UiEventSystem::LayoutCanvases(Scene& scene, int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) {
    LogError("ui: cannot lay out the canvases for a ", screenWidth, "x", screenHeight,
             " screen; keeping the last layout");
    return;
  }
  for (SceneObject* canvas : RootCanvases(scene)) LayoutCanvas(*canvas, screenWidth, screenHeight);
}

void UiEventSystem::LayoutCanvas(SceneObject& canvas, int screenWidth, int screenHeight) {
  auto* rect = canvas.GetComponent<UiRect>();
  if (!rect) rect = &canvas.AddComponent<UiRect>();
  rect->size = CanvasSize(screenWidth, screenHeight);
  rect->pivot = {0, 0};
  canvas.SetLocalPosition({0, 0, 0});
  canvas.SetLocalRotation({1, 0, 0, 0});
  canvas.SetLocalScale({1, 1, 1});
  for (SceneObject* child : canvas.Children()) LayoutTree(*child);
}

SceneObject* UiEventSystem::HitTest(Scene& scene, const glm::vec2& canvasPoint) {
  SceneObject* top = nullptr;
  for (SceneObject* canvas : RootCanvases(scene)) {
    if (!canvas->GetComponent<UiCanvas>()->Enabled() || !canvas->ActiveInHierarchy()) continue;
    if (canvas->Parent() && !EffectiveGroup(*canvas->Parent()).blocksRaycasts) continue;
    HitWalk(*canvas, canvasPoint, top);
  }
  return top;
}

// ---- pointer routing ----------------------------------------------------------------

void UiEventSystem::PointerDown(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight) {
  ClearCancelledButton(scene);
  // A down while down means the up went missing: end that touch where it was.
  if (down_) Release(scene, data_.position, screenWidth, screenHeight);

  const uint64_t touch = touch_ = NextTouch();
  down_ = true;
  pastThreshold_ = false;
  dragging_ = false;
  data_ = {screen, screen, {0, 0}};

  SceneObject* hit = HitTest(scene, ScreenToCanvas(screen, screenWidth, screenHeight));
  pressed_ = DownReceiver(hit);
  dragTarget_ = DragReceiver(hit);
  pressedId_ = IdOf(pressed_);
  dragTargetId_ = IdOf(dragTarget_);
  pressedButton_ = pressed_ ? InteractableButton(*pressed_) : nullptr;
  if (pressedButton_) pressedButton_->pressed_ = true;
  if (pressed_) Deliver(*pressed_, UiEventType::PointerDown, data_, touch_, touch);
}

void UiEventSystem::PointerMove(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight) {
  ClearCancelledButton(scene);
  if (!down_) return;
  const uint64_t touch = touch_;
  data_.delta = screen - data_.position;
  data_.position = screen;
  if (!pastThreshold_ && glm::distance(screen, data_.pressPosition) > DragThreshold(screenWidth, screenHeight))
    pastThreshold_ = true;
  if (!pastThreshold_ || !dragTarget_) return;
  if (!Holds(scene, dragTarget_, dragTargetId_)) {
    dragTarget_ = nullptr;
    return;
  }
  // An element hidden mid-drag hears nothing until shown again; begin drag
  // waits with it, so it still comes before the first drag.
  if (!dragTarget_->ActiveInHierarchy()) return;
  const PointerData data = data_;
  SceneObject& target = *dragTarget_;
  if (!dragging_) {
    if (!HasTriggerFor(target, UiEventType::BeginDrag, UiEventType::Drag)) return;
    dragging_ = true;
    if (!Deliver(target, UiEventType::BeginDrag, data, touch_, touch)) return;
    if (!target.ActiveInHierarchy()) return;
  }
  Deliver(target, UiEventType::Drag, data, touch_, touch);
}

void UiEventSystem::PointerUp(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight) {
  ClearCancelledButton(scene);
  if (!down_) return;
  Release(scene, screen, screenWidth, screenHeight);
}

void UiEventSystem::Release(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight) {
  data_.delta = screen - data_.position;
  data_.position = screen;
  const PointerData data = data_;
  SceneObject* receiver = Holds(scene, pressed_, pressedId_) ? pressed_ : nullptr;
  UiButton* button = receiver ? pressedButton_ : nullptr;
  const uint64_t receiverId = pressedId_;
  // The touch is over before anyone hears of it, so a handler may start the
  // next one.
  ForgetTouch();
  const uint64_t touch = touch_;
  if (!receiver) return;
  if (button) button->pressed_ = false;
  // The up reaches the element that got the down even if it was hidden
  // since, so nothing is left waiting for a touch that has ended.
  Deliver(*receiver, UiEventType::PointerUp, data, touch_, touch);
  if (!button || !Holds(scene, receiver, receiverId)) return;
  if (!button->Enabled() || !button->interactable || !EffectiveGroup(*receiver).interactable) return;
  for (SceneObject* o = HitTest(scene, ScreenToCanvas(screen, screenWidth, screenHeight)); o; o = o->Parent()) {
    if (o == receiver) {
      button->onClick.Raise();
      return;
    }
  }
}

void UiEventSystem::Cancel() {
  // No scene to check the button against here; it is let go at the next input.
  if (pressedButton_) {
    cancelledButtonOwner_ = pressed_;
    cancelledButton_ = pressedButton_;
    cancelledButtonOwnerId_ = pressedId_;
  }
  ForgetTouch();
}

void UiEventSystem::ForgetTouch() {
  touch_ = NextTouch();
  down_ = false;
  pastThreshold_ = false;
  dragging_ = false;
  pressed_ = nullptr;
  dragTarget_ = nullptr;
  pressedId_ = 0;
  dragTargetId_ = 0;
  pressedButton_ = nullptr;
}

void UiEventSystem::ClearCancelledButton(Scene& scene) {
  if (!cancelledButton_) return;
  // Components are never taken off an object, so the button lives while its
  // owner is the one that was held.
  if (Holds(scene, cancelledButtonOwner_, cancelledButtonOwnerId_)) cancelledButton_->pressed_ = false;
  cancelledButton_ = nullptr;
  cancelledButtonOwner_ = nullptr;
}

}  // namespace zorvane
