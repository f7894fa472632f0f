// The cover is the difficulty scene's closing colour, so a board picks up
// where the menu's fade left off. It takes no touches: the board can be
// played while it clears.
#include "scenes/fade_cover.h"

#include "features/fade_script.h"
#include "platform/core/ui.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

constexpr int COVER_ORDER = 30;
const Color COVER{0.06f, 0.07f, 0.1f, 1};

}  // namespace

FadeScript& BuildFadeCover(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Fade Canvas");
  canvas.AddComponent<UiCanvas>().sortingOrder = COVER_ORDER;
  canvas.AddComponent<UiRect>();
  SceneObject& cover = UiElement(scene, "Fade", canvas, {0, 0}, {3 * CANVAS_REFERENCE_WIDTH, 12000});
  cover.GetComponent<UiRect>()->SetAnchored({0.5f, 0.5f}, {0, 0});
  UiImage& image = UiFill(cover, COVER);
  image.raycastTarget = false;
  FadeScript& fade = cover.AddComponent<FadeScript>();
  fade.FadeImage = &image;
  fade.StartColor = COVER;
  return fade;
}

}  // namespace zorvane
