// The start overlay's layout. Canvas units, y up, from the screen's centre.
// The button is 300 units across: on a phone about 411 dp wide a 1080-unit
// canvas gives some 2.6 units a dp, so that is over 110 dp, more than twice
// what a thumb needs, and it cannot be missed.
#include "scenes/start_overlay.h"

#include <string>

#include "platform/core/ui.h"
#include "presentation/button_focus_script.h"
#include "presentation/start_script.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

constexpr float BUTTON_SIZE = 300;
// Canvases of a higher order lie over the board's canvas: the overlay over
// everything that canvas holds, the rings over the overlay's cover.
constexpr int OVERLAY_ORDER = 10;
constexpr int RINGS_ORDER = 11;
constexpr int RING_COUNT = 2;
// At its own size a ring's circle lies on the disc's edge; it swells to half
// as large again and shrinks back onto the disc as it fades.
constexpr float RING_GLYPH_SIZE = 1.2f * BUTTON_SIZE;
// The rings are drawn white at full strength; the container softens them so
// the button stays the brightest thing on the screen.
constexpr float RINGS_ALPHA = 0.45f;

// Material Icons code points.
constexpr const char* ICON_PLAY = "\uE037";  // play_arrow
constexpr const char* ICON_DISC = "\uE3FA";  // lens: a filled circle
constexpr const char* ICON_RING = "\uE836";  // radio_button_unchecked: a thin circle

const Color COVER{0.02f, 0.03f, 0.06f, 0.62f};
const Color DISC{0.25f, 0.55f, 0.95f, 1};
const Color PLAY{1, 1, 1, 1};

SceneObject& Canvas(Scene& scene, const std::string& name, int order) {
  SceneObject& o = scene.CreateObject(name);
  o.AddComponent<UiCanvas>().sortingOrder = order;
  o.AddComponent<UiRect>();
  return o;
}

SceneObject& Element(Scene& scene, const std::string& name, SceneObject& parent, const glm::vec2& size) {
  return UiElement(scene, name, parent, {0, 0}, size);
}

ButtonFocusScript& BuildFocusRings(Scene& scene) {
  SceneObject& canvas = Canvas(scene, "Focus Canvas", RINGS_ORDER);
  SceneObject& container = Element(scene, "Focus Rings", canvas, {BUTTON_SIZE, BUTTON_SIZE});
  container.AddComponent<UiGroup>().alpha = RINGS_ALPHA;
  ButtonFocusScript& rings = container.AddComponent<ButtonFocusScript>();
  rings.RectTransform = &container;
  for (int i = 0; i < RING_COUNT; ++i) {
    SceneObject& ring = Element(scene, "Ring " + std::to_string(i), container, {BUTTON_SIZE, BUTTON_SIZE});
    // Clear until the rings first pulse.
    UiText& glyph = UiGlyph(ring, ICON_RING, RING_GLYPH_SIZE, {1, 1, 1, 0});
    // Half a cycle apart, so a ring leaves the button every second.
    rings.Data.push_back({&glyph, &ring, static_cast<float>(i) / RING_COUNT});
  }
  return rings;
}

}  // namespace

StartOverlayParts BuildStartOverlay(Scene& scene) {
  ButtonFocusScript& rings = BuildFocusRings(scene);

  SceneObject& canvas = Canvas(scene, "Start Canvas", OVERLAY_ORDER);
  SceneObject& overlay = Element(scene, "Start Overlay", canvas, {BUTTON_SIZE, BUTTON_SIZE});
  overlay.GetComponent<UiRect>()->SetAnchored({0.5f, 0.5f}, {0, 0});
  UiGroup& group = overlay.AddComponent<UiGroup>();

  // The cover reaches past every screen's edges, whatever its aspect, and
  // keeps every press off the board and the controls until play starts.
  SceneObject& cover = Element(scene, "Cover", overlay, {3 * CANVAS_REFERENCE_WIDTH, 12000});
  cover.AddComponent<UiImage>().color = COVER;

  SceneObject& buttonObject = Element(scene, "StartButton", overlay, {BUTTON_SIZE, BUTTON_SIZE});
  // The square takes the press and draws nothing; the disc and the arrow show.
  buttonObject.AddComponent<UiImage>().color = {0, 0, 0, 0};
  UiButton& button = buttonObject.AddComponent<UiButton>();
  UiGlyph(Element(scene, "Disc", buttonObject, {BUTTON_SIZE, BUTTON_SIZE}), ICON_DISC, 1.2f * BUTTON_SIZE, DISC);
  UiGlyph(Element(scene, "Icon", buttonObject, {BUTTON_SIZE, BUTTON_SIZE}), ICON_PLAY, 0.8f * BUTTON_SIZE, PLAY);

  StartScript& start = overlay.AddComponent<StartScript>();
  start.CanvasGroup = &group;
  start.StartButton = &button;
  start.StartButtonTransform = &buttonObject;
  start.ButtonFocusScript = &rings;
  return {&start, &rings};
}

}  // namespace zorvane
