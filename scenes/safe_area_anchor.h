// Keeps an element anchored near an edge of the screen clear of the parts a
// notch, rounded corners or a system bar hide: its anchored offset is the one
// the builder gave it, moved in from the chosen edges by as many canvas units
// as the screen's safe-area insets there cover. With no insets (a desktop
// window, a headless run) the element stays exactly where it was built.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/display.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"

namespace zorvane {

// Which edges an element keeps clear of; or them together.
enum SafeAreaEdge : unsigned {
  SAFE_EDGE_TOP = 1,
  SAFE_EDGE_BOTTOM = 2,
  SAFE_EDGE_LEFT = 4,
  SAFE_EDGE_RIGHT = 8,
};

// How far an element that keeps clear of `edges` moves, in canvas units (y
// up), when its place already keeps `coveredShare` of the screen's height
// clear at the top and bottom: only the part of an inset deeper than that
// moves it.
glm::vec2 SafeAreaShift(const SafeAreaInsets& insets, int screenWidth, int screenHeight, unsigned edges,
                        float coveredShare = 0);

class SafeAreaAnchor final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  // An element placed with SetAnchored; its offset then is the one kept
  // clear of the insets.
  UiRect* Rect = nullptr;
  unsigned Edges = 0;
  // See SafeAreaShift; 0: the element moves by the whole inset.
  float CoveredShare = 0;

  void Created() override;
  void OnDestroy() override;

 private:
  void Apply();

  glm::vec2 builtOffset_{0};
  Subscription sizeChanged_, insetsChanged_;
};

}  // namespace zorvane
