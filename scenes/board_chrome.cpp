// The chrome's layout. Canvas units, y up, anchored to the bottom centre of
// the screen, so it keeps its place under the board on every portrait phone
// from 9:21 to 3:4. Every control is at least 144 units across: on a phone
// about 411 dp wide a 1080-unit canvas gives some 2.6 units a dp, so that is
// 55 dp, above the 48 dp a thumb needs. The reference button's lower edge is
// 120 units up, clear of the safe area at the bottom (4 % of the height is
// 101 units even on a 9:21 screen); the fan's highest button reaches 402
// units up, and the board's touch surface leaves more room than that under
// it even on the squat 3:4 screen (about 460 units). On a screen that
// reports its safe area, the whole chrome rises by the bottom inset, so
// those 120 units are kept above the system's bar rather than above the
// screen's edge.
#include "scenes/board_chrome.h"

#include <string>

#include "board/board_script.h"
#include "platform/core/ui.h"
#include "scenes/safe_area_anchor.h"
#include "scenes/ui_elements.h"
#include "presentation/reference_menu_script.h"
#include "presentation/ui_button_script.h"
#include "presentation/ui_script.h"

namespace zorvane {
namespace {

// Where the scan's image of the reference button stands, so the real one takes its place.
constexpr float REFERENCE_LIFT = 200;
constexpr float REFERENCE_SIZE = 160;
constexpr float FAN_BUTTON_SIZE = 144;

// Material Icons code points.
constexpr const char* ICON_APPS = "\uE5C3";
constexpr const char* ICON_UNDO = "\uE166";
constexpr const char* ICON_REDO = "\uE15A";
constexpr const char* ICON_SHUFFLE = "\uE043";
constexpr const char* ICON_SETTINGS = "\uE8B8";

const Color BUTTON_FACE{0.2f, 0.23f, 0.31f, 0.92f};
const Color REFERENCE_FACE{0.27f, 0.36f, 0.55f, 0.95f};
const Color ICON{0.9f, 0.93f, 1.0f, 1};

// Where each fan button settles, from the reference button's centre, and the
// part of the fan's shared animation over which it moves: the inner pair
// leaves first, the outer pair follows, so the fan unfolds outward.
struct FanLayout {
  const char* name;
  const char* icon;
  glm::vec2 at;
  float startTime, endTime;
};
constexpr FanLayout FAN[] = {
    {"UndoButton", ICON_UNDO, {-380, 20}, 0.3f, 1.0f},
    {"RedoButton", ICON_REDO, {-190, 130}, 0.0f, 0.7f},
    {"ShuffleButton", ICON_SHUFFLE, {190, 130}, 0.0f, 0.7f},
    {"SettingsButton", ICON_SETTINGS, {380, 20}, 0.3f, 1.0f},
};

// Out quickly, overshooting a little, then settling: the buttons spring into place.
AnimationCurve FanCurve() { return AnimationCurve({{0, 0, 0, 2.6f}, {0.7f, 1.06f, 0.3f, 0.3f}, {1, 1, -0.2f, 0}}); }

// A square button with its icon from the icon font; the icon takes no taps, the face does.
UiButton& IconButton(Scene& scene, const std::string& name, SceneObject& parent, const glm::vec2& at, float size,
                     const char* icon, const Color& face) {
  SceneObject& o = UiElement(scene, name, parent, at, {size, size});
  o.AddComponent<UiImage>().color = face;
  UiButton& button = o.AddComponent<UiButton>();
  UiText& glyph = UiElement(scene, "Icon", o, {0, 0}, {size, size}).AddComponent<UiText>();
  glyph.text = icon;
  glyph.font = UI_ICON_FONT;
  glyph.fontSize = size * 0.6f;
  glyph.color = ICON;
  return button;
}

// Empty space: a clear area reaching past every screen's edges on a canvas
// under the board's, so the board's surface and every control lie over it.
// The named element itself is the band along the top of the screen, which
// is empty on every phone, so a tap at its centre lands on it; the rest of
// the area is a child whose taps it hears.
constexpr float TAP_BAND_HEIGHT = 200;

UiEventTrigger& TapArea(Scene& scene, const char* name, SceneObject& canvas) {
  SceneObject& o = UiElement(scene, name, canvas, {0, 0}, {CANVAS_REFERENCE_WIDTH, TAP_BAND_HEIGHT});
  o.GetComponent<UiRect>()->SetAnchored({0.5f, 1}, {0, -TAP_BAND_HEIGHT / 2});
  o.AddComponent<UiImage>().color = {0, 0, 0, 0};
  SceneObject& everywhere = UiElement(scene, "Everywhere", o, {0, 0}, {3 * CANVAS_REFERENCE_WIDTH, 12000});
  everywhere.AddComponent<UiImage>().color = {0, 0, 0, 0};
  return o.AddComponent<UiEventTrigger>();
}

}  // namespace

UiScript& BuildBoardChrome(Scene& scene, SceneObject& canvas, UiBoardScript& surface, SoundPlayer& audio,
                           ScanScript& scan, BoardScript& board) {
  SceneObject& tapCanvas = scene.CreateObject("Tap Canvas");
  tapCanvas.AddComponent<UiCanvas>().sortingOrder = -1;
  tapCanvas.AddComponent<UiRect>().pivot = {0, 0};
  UiEventTrigger& hideTrigger = TapArea(scene, "HideTrigger", tapCanvas);
  UiEventTrigger& showTrigger = TapArea(scene, "ShowTrigger", tapCanvas);

  SceneObject& chrome = UiElement(scene, "Chrome", canvas, {0, 0}, {CANVAS_REFERENCE_WIDTH, 0});
  chrome.GetComponent<UiRect>()->SetAnchored({0.5f, 0}, {0, 0});
  SafeAreaAnchor& clear = chrome.AddComponent<SafeAreaAnchor>();
  clear.Rect = chrome.GetComponent<UiRect>();
  clear.Edges = SAFE_EDGE_BOTTOM;
  UiGroup& chromeGroup = chrome.AddComponent<UiGroup>();
  SceneObject& base = UiElement(scene, "Base Controls", chrome, {0, 0}, {CANVAS_REFERENCE_WIDTH, 0});
  UiGroup& baseGroup = base.AddComponent<UiGroup>();

  // The menu's origin is the reference button's centre: the fan folds into it.
  SceneObject& menuObject = UiElement(scene, "ReferenceMenu", base, {0, REFERENCE_LIFT}, {0, 0});
  ReferenceMenuScript& menu = menuObject.AddComponent<ReferenceMenuScript>();
  UiButtonScript* fan[4] = {};
  UiButton* fanButtons[4] = {};
  for (int i = 0; i < 4; ++i) {
    const FanLayout& place = FAN[i];
    UiButton& button = IconButton(scene, place.name, menuObject, place.at, FAN_BUTTON_SIZE, place.icon, BUTTON_FACE);
    UiButtonScript& script = button.Owner().AddComponent<UiButtonScript>();
    script.CanvasGroup = &button.Owner().AddComponent<UiGroup>();
    script.RectTransform = &button.Owner();
    script.Curve = FanCurve();
    script.StartTime = place.startTime;
    script.EndTime = place.endTime;
    fan[i] = &script;
    fanButtons[i] = &button;
    menu.UiButtons.push_back(&script);
  }
  // Last, so the folded fan lies under it.
  menu.ReferenceButton =
      &IconButton(scene, "ReferenceButton", menuObject, {0, 0}, REFERENCE_SIZE, ICON_APPS, REFERENCE_FACE);
  menu.UndoButton = fan[0];
  menu.RedoButton = fan[1];
  menu.ShuffleButton = fan[2];
  menu.SettingsButton = fan[3];
  menu.AudioScript = &audio;

  UiScript& ui = chrome.AddComponent<UiScript>();
  ui.ShowTrigger = &showTrigger;
  ui.HideTrigger = &hideTrigger;
  ui.CanvasGroup = &chromeGroup;
  ui.UiCanvasGroup = &baseGroup;
  ui.UiBoardScript = &surface;
  ui.ReferenceMenuScript = &menu;
  ui.ScanScript = &scan;
  ui.UndoButton = fanButtons[0];
  ui.RedoButton = fanButtons[1];
  ui.ShuffleButton = fanButtons[2];
  ui.ShuffleEventTrigger = &fanButtons[2]->Owner().AddComponent<UiEventTrigger>();
  ui.SettingsButton = fanButtons[3];
  ui.AudioScript = &audio;

  board.UiScript = &ui;
  board.UndoButton = ui.UndoButton;
  board.RedoButton = ui.RedoButton;
  board.SettingsButton = ui.SettingsButton;
  board.ShuffleEventTrigger = ui.ShuffleEventTrigger;
  board.ReferenceMenu = &menuObject;
  return ui;
}

}  // namespace zorvane
