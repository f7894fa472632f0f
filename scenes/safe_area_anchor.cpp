// Moving an anchored element in by the screen's safe-area insets.
#include "scenes/safe_area_anchor.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace zorvane {

glm::vec2 SafeAreaShift(const SafeAreaInsets& insets, int screenWidth, int screenHeight, unsigned edges,
                        float coveredShare) {
  const float covered = std::max(coveredShare, 0.0f) * static_cast<float>(std::max(screenHeight, 0));
  // Only the part of an inset deeper than the covered strip counts: a share of 0.05 on a
  // 2000-pixel-high screen covers 100 pixels, so an inset of 130 gives 30 and one of 80 gives 0.
  auto beyond = [covered](int inset) { return std::max(static_cast<float>(inset) - covered, 0.0f); };
  glm::vec2 pixels{0};
  // Bottom pushes up and top pushes down, so with both chosen the two offset each other.
  if (edges & SAFE_EDGE_BOTTOM) pixels.y += beyond(insets.bottom);
  if (edges & SAFE_EDGE_TOP) pixels.y -= beyond(insets.top);
  if (edges & SAFE_EDGE_LEFT) pixels.x += static_cast<float>(insets.left);
  if (edges & SAFE_EDGE_RIGHT) pixels.x -= static_cast<float>(insets.right);
  // The canvas has one scale for both axes, set by the screen's width.
  return UiEventSystem::ScreenToCanvas(pixels, screenWidth, 0);
}

void SafeAreaAnchor::Created() {
  if (!Rect || !Rect->HasAnchor()) {
    LogError("ui: ", Owner().Name(), " keeps clear of the safe area but has no anchored rectangle; it stays put");
    Rect = nullptr;
    return;
  }
  // Read before the first Apply overwrites the offset; each later shift starts from this value, so
  // repeated changes don't add up.
  builtOffset_ = Rect->AnchoredOffset();
  Display& display = GetRuntime().GetDisplay();
  // A new size matters even with the same insets: width sets the canvas scale, height the covered
  // strip.
  sizeChanged_ = display.OnScreenSizeChanged.Subscribe([this](int, int) { Apply(); });
  insetsChanged_ = display.OnSafeAreaChanged.Subscribe([this](SafeAreaInsets) { Apply(); });
  Apply();
}

// Both handlers capture this, so they must not outlive the component.
void SafeAreaAnchor::OnDestroy() {
  Display& display = GetRuntime().GetDisplay();
  display.OnScreenSizeChanged.Unsubscribe(sizeChanged_);
  display.OnSafeAreaChanged.Unsubscribe(insetsChanged_);
}

void SafeAreaAnchor::Apply() {
  if (!Rect) return;
  const Display& display = GetRuntime().GetDisplay();
  const glm::vec2 shift = SafeAreaShift(display.SafeArea(), display.Width(), display.Height(), Edges, CoveredShare);
  Rect->SetAnchored(Rect->Anchor(), builtOffset_ + shift);
  Rect->Layout();
}

}  // namespace zorvane
