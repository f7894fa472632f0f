// The user-interface toolkit: a canvas measured in canvas units, layout
// rectangles, groups, images, texts, buttons and event triggers, and the
// event system that turns one pointer into events on them.
//
// Canvas space: x to the right, y up, (0, 0) at the screen's lower-left
// corner. The canvas is CANVAS_REFERENCE_WIDTH units wide whatever the
// screen, and as tall as the screen's aspect makes it, so a drag of 100
// canvas units is the same share of the screen's width on every phone.
//
// Every UI element is a scene object with a UiRect. Its local position is the
// position of its pivot relative to its parent's pivot, in the parent's
// canvas units (scaled by the parent's scale), as with any scene object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace zorvane {

inline constexpr float CANVAS_REFERENCE_WIDTH = 1080.0f;
// A rectangle thinner than this on the canvas (turned edge-on, or scaled
// nearly flat) takes no taps: drawn, it is a hairline at most (half a pixel
// of a screen 1080 pixels across), and no finger can be aimed at it.
inline constexpr float MIN_TAPPABLE_THICKNESS = 0.5f;

// A layout rectangle. With an anchor set, the element keeps its place
// relative to that point of its parent's rectangle when the parent resizes
// (Layout re-applies it); without one, its local position stands as set.
class UiRect final : public Component {
 public:
  glm::vec2 size{100, 100};
  glm::vec2 pivot{0.5f, 0.5f};  // 0..1 within the rectangle

  // Places the pivot at `offset` from the point `anchor` (0..1) of the
  // parent's rectangle, now and whenever the layout runs.
  void SetAnchored(const glm::vec2& anchor, const glm::vec2& offset);
  bool HasAnchor() const { return hasAnchor_; }
  const glm::vec2& Anchor() const { return anchor_; }
  const glm::vec2& AnchoredOffset() const { return offset_; }
  // Re-applies the anchor against the parent's current rectangle.
  void Layout();

  // The rectangle in the object's own local space (pivot at the origin).
  glm::vec2 LocalMin() const { return -pivot * size; }
  glm::vec2 LocalMax() const { return (glm::vec2(1) - pivot) * size; }
  // The four corners in canvas space (the scene's world space for UI):
  // lower-left, upper-left, upper-right, lower-right of the local rectangle.
  void WorldCorners(glm::vec3 out[4]) const;
  // Whether a canvas point lies inside the rectangle as drawn (rotation and
  // scale included), edges included. The point is looked at along the
  // canvas's z, as the screen sees it; a rectangle seen edge-on or scaled
  // flat, thinner as drawn than MIN_TAPPABLE_THICKNESS, contains nothing.
  bool Contains(const glm::vec2& canvasPoint) const;

 private:
  bool hasAnchor_ = false;
  glm::vec2 anchor_{0.5f, 0.5f};
  glm::vec2 offset_{0, 0};
};

// Alpha and input flags for an element and everything under it.
class UiGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;  // false: the element and its children take no pointer input
};

// What the group flags of an element add up to, through its ancestors.
struct UiGroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
UiGroupState EffectiveGroup(const SceneObject& element);

class UiImage final : public Component {
 public:
  std::string sprite;  // empty: a plain rectangle of `color`
  Color color{1, 1, 1, 1};
  float fillAmount = 1;  // 0..1, filled from the left (radial fills are the renderer's choice)
  bool raycastTarget = true;
};

// The face a text is drawn in: the text face, or the icon font, whose
// symbols sit at private code points ("\uE405" is a note of music).
inline constexpr const char* UI_TEXT_FONT = "";
inline constexpr const char* UI_ICON_FONT = "icons";

class UiText final : public Component {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  std::string font = UI_TEXT_FONT;  // UI_TEXT_FONT or UI_ICON_FONT
  float fontSize = 48;  // canvas units
  Color color{1, 1, 1, 1};
  Align align = Align::Center;
  bool raycastTarget = false;
};

// The pointer as an event sees it; positions in screen pixels, y up from the
// bottom-left corner.
struct PointerData {
  glm::vec2 position{0};
  glm::vec2 pressPosition{0};
  glm::vec2 delta{0};
};

enum class UiEventType { PointerDown, PointerUp, BeginDrag, Drag };

class UiEventTrigger final : public Component {
 public:
  using Callback = std::function<void(const PointerData&)>;
  void Add(UiEventType type, Callback callback) { entries_.push_back({type, std::move(callback)}); }
  bool Handles(UiEventType type) const;
  // Calls the entries of that type, in the order they were added.
  void Fire(UiEventType type, const PointerData& data) const;

 private:
  struct Entry {
    UiEventType type;
    Callback callback;
  };
  std::vector<Entry> entries_;
};

class UiButton final : public Component {
 public:
  bool interactable = true;
  // Raised when a press that began on the button is released over it.
  Event<> onClick;
  bool Pressed() const { return pressed_; }

 private:
  friend class UiEventSystem;
  bool pressed_ = false;
};

// The canvas root: the scene's UI lives under objects that carry one. Its
// UiRect is sized to the screen by the event system, in canvas units.
class UiCanvas final : public Component {
 public:
  int sortingOrder = 0;  // canvases with a higher order are on top
};

// One pointer at a time. The back end feeds raw pointer input; the system
// guarantees every element that gets a pointer down then gets begin drag,
// drags and pointer up in that order, and the up goes to the element that
// got the down wherever the pointer is.
class UiEventSystem {
 public:
  // The drag threshold scales with the screen: this share of its shorter side.
  static constexpr float DRAG_THRESHOLD_SHARE = 0.01f;

  UiEventSystem() = default;

  // Sizes every canvas of the scene to the screen (canvas units) and runs
  // their layouts.
  void LayoutCanvases(Scene& scene, int screenWidth, int screenHeight);
  // The same for one canvas root: one made after its scene was laid out.
  static void LayoutCanvas(SceneObject& canvas, int screenWidth, int screenHeight);
  // A screen side of zero or less counts as one pixel (LayoutCanvases itself
  // refuses such a screen and keeps the last layout).
  static glm::vec2 CanvasSize(int screenWidth, int screenHeight);
  static glm::vec2 ScreenToCanvas(const glm::vec2& screen, int screenWidth, int screenHeight);
  // In screen pixels; the pointer must move further than this from where it
  // was pressed before a drag begins.
  static float DragThreshold(int screenWidth, int screenHeight);

  // Raw input, in screen pixels from the bottom-left corner.
  void PointerDown(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight);
  void PointerMove(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight);
  void PointerUp(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight);
  bool PointerIsDown() const { return down_; }
  // Forget the pointer (the scene it pressed in went away).
  void Cancel();

  // The topmost element under a canvas point that takes pointer input:
  // an image or text with raycastTarget on an active object whose groups
  // block raycasts. Later siblings lie over earlier ones; higher canvas
  // orders over lower. nullptr when none.
  static SceneObject* HitTest(Scene& scene, const glm::vec2& canvasPoint);

 private:
  void Release(Scene& scene, const glm::vec2& screen, int screenWidth, int screenHeight);
  void ForgetTouch();
  void ClearCancelledButton(Scene& scene);

  // Objects are held by address between events, with their instance ids: an
  // address is trusted only while it is one of the scene's live objects and
  // still has that id, so an object freed and another made in its place is
  // never taken for the old one.
  SceneObject* pressed_ = nullptr;     // got the pointer down
  SceneObject* dragTarget_ = nullptr;  // gets begin drag and drags
  uint64_t pressedId_ = 0;
  uint64_t dragTargetId_ = 0;
  UiButton* pressedButton_ = nullptr;  // on pressed_, when it was an interactable button
  // A button whose touch Cancel forgot; it is let go at the next input, when
  // there is a scene to check it against.
  SceneObject* cancelledButtonOwner_ = nullptr;
  UiButton* cancelledButton_ = nullptr;
  uint64_t cancelledButtonOwnerId_ = 0;
  bool down_ = false;
  bool pastThreshold_ = false;  // the pointer has once moved past the drag threshold
  bool dragging_ = false;       // begin drag was delivered
  // Counts touches, so a delivery notices when a handler ended or replaced
  // the touch it is part of.
  uint64_t touch_ = 0;
  PointerData data_;
};

}  // namespace zorvane
