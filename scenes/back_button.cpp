// Canvas units; the button is 144 units across, as every other control of
// the board, and stands 40 units in from the top and left edges (moved in
// further on a screen whose notch or rounded corners cover them).
#include "scenes/back_button.h"

#include "features/back_script.h"
#include "platform/core/ui.h"
#include "scenes/safe_area_anchor.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

constexpr int BACK_ORDER = 12;
constexpr float SIZE = 144;
constexpr float MARGIN = 40;
constexpr const char* ICON_ARROW_BACK = "\uE5C4";  // Material Icons' arrow_back

const Color FACE{0.2f, 0.23f, 0.31f, 0.92f};
const Color ICON{0.9f, 0.93f, 1.0f, 1};

}  // namespace

BackScript& BuildBackButton(Scene& scene, UiImage& cover) {
  SceneObject& canvas = scene.CreateObject("Back Canvas");
  canvas.AddComponent<UiCanvas>().sortingOrder = BACK_ORDER;
  canvas.AddComponent<UiRect>();
  SceneObject& o = UiElement(scene, "BackButton", canvas, {0, 0}, {SIZE, SIZE});
  UiRect& rect = *o.GetComponent<UiRect>();
  rect.SetAnchored({0, 1}, {MARGIN + SIZE / 2, -(MARGIN + SIZE / 2)});
  SafeAreaAnchor& clear = o.AddComponent<SafeAreaAnchor>();
  clear.Rect = &rect;
  clear.Edges = SAFE_EDGE_TOP | SAFE_EDGE_LEFT;
  UiFill(o, FACE);
  UiButton& button = o.AddComponent<UiButton>();
  UiGlyph(UiElement(scene, "Icon", o, {0, 0}, {SIZE, SIZE}), ICON_ARROW_BACK, SIZE * 0.6f, ICON);

  BackScript& back = o.AddComponent<BackScript>();
  back.BackButton = &button;
  back.FadeImage = &cover;
  return back;
}

}  // namespace zorvane
