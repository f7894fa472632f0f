// The store's notices in a scene. Canvas units, y up.
//
// The overlay lies over everything, the fade included, and its cover takes
// every touch. Its button is 600 x 160 units: on a phone about 411 dp wide a
// 1080-unit canvas gives some 2.6 units a dp, so that is over 60 dp tall.
// It stands in the middle of the screen, clear of any safe-area inset.
//
// The trouble line lies under every other canvas, so nothing the player can
// press is ever behind it, and a panel opened over it hides it; it takes no
// touches.
#include "scenes/store_notices.h"

#include "features/store_notices_script.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "scenes/safe_area_anchor.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

constexpr int OVERLAY_ORDER = 40;
constexpr int TROUBLE_ORDER = -1;

constexpr float PANEL_WIDTH = 960;
constexpr float PANEL_HEIGHT = 640;
constexpr float TEXT_WIDTH = 860;
constexpr float BUTTON_WIDTH = 600;
constexpr float BUTTON_HEIGHT = 160;

constexpr float TROUBLE_WIDTH = 1000;
constexpr float TROUBLE_HEIGHT = 64;

const Color COVER{0.02f, 0.03f, 0.06f, 0.8f};
const Color FACE{0.16f, 0.19f, 0.27f, 1};
const Color TITLE{0.95f, 0.96f, 1.0f, 1};
const Color DETAIL{0.75f, 0.8f, 0.92f, 1};
const Color BUTTON{0.25f, 0.55f, 0.95f, 1};
const Color LABEL{1, 1, 1, 1};
const Color TROUBLE_BACK{0.02f, 0.03f, 0.06f, 0.7f};
const Color TROUBLE_TEXT{0.98f, 0.75f, 0.35f, 1};

SceneObject& Canvas(Scene& scene, const char* name, int order) {
  SceneObject& o = scene.CreateObject(name);
  o.AddComponent<UiCanvas>().sortingOrder = order;
  o.AddComponent<UiRect>();
  return o;
}

UiText& Text(Scene& scene, const char* name, SceneObject& parent, float y, float height, float size,
             const Color& color) {
  UiText& t = UiElement(scene, name, parent, {0, y}, {TEXT_WIDTH, height}).AddComponent<UiText>();
  t.fontSize = size;
  t.color = color;
  return t;
}

SceneObject& BuildOpenElsewhere(Scene& scene, StoreNoticeParts& parts) {
  SceneObject& canvas = Canvas(scene, "Canvas", OVERLAY_ORDER);
  SceneObject& overlay = UiElement(scene, "Centre", canvas, {0, 0}, {PANEL_WIDTH, PANEL_HEIGHT});
  overlay.GetComponent<UiRect>()->SetAnchored({0.5f, 0.5f}, {0, 0});
  // Past every screen's edges, whatever its aspect.
  UiFill(UiElement(scene, "Cover", overlay, {0, 0}, {3 * CANVAS_REFERENCE_WIDTH, 12000}), COVER);
  SceneObject& panel = UiElement(scene, "Panel", overlay, {0, 0}, {PANEL_WIDTH, PANEL_HEIGHT});
  UiFill(panel, FACE);
  UiText& title = Text(scene, "OpenElsewhereText", panel, 200, 110, 64, TITLE);
  UiText& detail = Text(scene, "Line", panel, 30, 200, 44, DETAIL);

  SceneObject& buttonObject = UiElement(scene, "PlayHereButton", panel, {0, -190}, {BUTTON_WIDTH, BUTTON_HEIGHT});
  UiFill(buttonObject, BUTTON);
  UiButton& button = buttonObject.AddComponent<UiButton>();
  UiText& label = UiElement(scene, "Label", buttonObject, {0, 0}, {BUTTON_WIDTH, BUTTON_HEIGHT}).AddComponent<UiText>();
  label.text = "Play here";
  label.fontSize = 64;
  label.color = LABEL;

  parts.overlay = &overlay;
  parts.title = &title;
  parts.detail = &detail;
  parts.playHere = &button;
  // Hidden until the claim says otherwise.
  overlay.SetActive(false);
  return canvas;
}

SceneObject& BuildStoreTrouble(Scene& scene, float fromTop, StoreNoticeParts& parts) {
  SceneObject& canvas = Canvas(scene, "Canvas", TROUBLE_ORDER);
  SceneObject& line = UiElement(scene, "Line", canvas, {0, 0}, {TROUBLE_WIDTH, TROUBLE_HEIGHT});
  UiRect& rect = *line.GetComponent<UiRect>();
  rect.SetAnchored({0.5f, 1}, {0, -fromTop});
  SafeAreaAnchor& clear = line.AddComponent<SafeAreaAnchor>();
  clear.Rect = &rect;
  clear.Edges = SAFE_EDGE_TOP;
  UiFill(line, TROUBLE_BACK).raycastTarget = false;
  UiText& text = UiElement(scene, "StoreTroubleText", line, {0, 0}, {TROUBLE_WIDTH - 40, TROUBLE_HEIGHT})
                     .AddComponent<UiText>();
  text.fontSize = 40;
  text.color = TROUBLE_TEXT;

  parts.troubleLine = &line;
  parts.troubleText = &text;
  line.SetActive(false);
  return canvas;
}

// Made after the scene was laid out; the screen's later changes reach them as any canvas.
StoreNoticeParts BuildNow(Scene& scene, float troubleFromTop) {
  StoreNoticeParts parts;
  const Display& display = scene.GetRuntime().GetDisplay();
  UiEventSystem::LayoutCanvas(BuildStoreTrouble(scene, troubleFromTop, parts), display.Width(), display.Height());
  UiEventSystem::LayoutCanvas(BuildOpenElsewhere(scene, parts), display.Width(), display.Height());
  return parts;
}

}  // namespace

void BuildStoreNotices(SceneObject& host, float troubleFromTop) {
  StoreNoticesScript& notices = host.AddComponent<StoreNoticesScript>();
  notices.Build = BuildNow;
  notices.TroubleFromTop = troubleFromTop;
}

}  // namespace zorvane
