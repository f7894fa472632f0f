// The settings panel's layout. Canvas units, y up, from the panel's centre.
// Every control is at least 127 units tall: on a phone about 411 dp wide a
// 1080-unit canvas gives some 2.63 units a dp, so that is 48 dp, what a thumb
// needs. Nine controls stand 16 units apart, so the panel (1303 units) fits
// the squat 3:4 screen (1440 units) with its controls clear of the edges.
#include "scenes/settings_panel.h"

#include <functional>
#include <string>

#include "features/armed_button_script.h"
#include "features/menu_item_script.h"
#include "features/menu_script.h"
#include "platform/core/ui.h"
#include "scenes/ui_elements.h"
#include "presentation/scaler_script.h"

namespace zorvane {
namespace {

constexpr float PANEL_WIDTH = 960;
constexpr float PADDING = 16;
constexpr float CONTROL_HEIGHT = 127;
constexpr float GAP = 16;
constexpr int ROW_COUNT = 7;
// The header, the rows and the commands.
constexpr float PANEL_HEIGHT = 2 * PADDING + (ROW_COUNT + 2) * CONTROL_HEIGHT + (ROW_COUNT + 1) * GAP;
constexpr float ROW_WIDTH = 900;

// Material Icons code points.
constexpr const char* ICON_CLOSE = "\uE5CD";
constexpr const char* ICON_TOGGLE_ON = "\uE9F6";
constexpr const char* ICON_TOGGLE_OFF = "\uE9F5";

const Color TEXT_ON{1, 1, 1, 1};
const Color TEXT_OFF{0.55f, 0.57f, 0.63f, 1};
const Color SYMBOL{0.62f, 0.76f, 1.0f, 1};
const Color SWITCH_OFF{0.42f, 0.44f, 0.5f, 1};
const Color SWITCH_ON{0.36f, 0.78f, 0.55f, 1};

struct RowEntry {
  const char* name;
  const char* symbol;
  const char* label;
};

UiText& Label(Scene& scene, const std::string& name, SceneObject& parent, const glm::vec2& at, const glm::vec2& size,
              const std::string& text, float fontSize, UiText::Align align = UiText::Align::Center,
              const char* font = UI_TEXT_FONT) {
  UiText& t = UiElement(scene, name, parent, at, size).AddComponent<UiText>();
  t.text = text;
  t.fontSize = fontSize;
  t.align = align;
  t.font = font;
  return t;
}

// A press that lands on `o` (and on nothing nearer the top that hears presses).
void OnPress(SceneObject& o, std::function<void()> call) {
  auto* trigger = o.GetComponent<UiEventTrigger>();
  if (!trigger) trigger = &o.AddComponent<UiEventTrigger>();
  trigger->Add(UiEventType::PointerDown, [call = std::move(call)](const PointerData&) { call(); });
}

// A row: the setting's symbol, its label, and a switch that shows the mark
// (the row's Icon) over its off state while the setting is on.
MenuItemScript& BuildRow(Scene& scene, SceneObject& panel, const RowEntry& entry, float y) {
  SceneObject& row = UiElement(scene, entry.name, panel, {0, y}, {ROW_WIDTH, CONTROL_HEIGHT});
  UiFill(row, {1, 1, 1, 0.05f});
  MenuItemScript& item = row.AddComponent<MenuItemScript>();
  item.Trigger = &row.AddComponent<UiEventTrigger>();
  const float left = -ROW_WIDTH / 2;
  Label(scene, "Symbol", row, {left + 70, 0}, {110, CONTROL_HEIGHT}, entry.symbol, 68, UiText::Align::Center,
        UI_ICON_FONT)
      .color = SYMBOL;
  item.Text =
      &Label(scene, "Label", row, {left + 140 + 290, 0}, {580, CONTROL_HEIGHT}, entry.label, 48, UiText::Align::Left);
  item.DisabledTextColor = TEXT_OFF;
  SceneObject& toggle = UiElement(scene, "Switch", row, {-left - 90, 0}, {150, CONTROL_HEIGHT});
  UiText& off = toggle.AddComponent<UiText>();
  off.text = ICON_TOGGLE_OFF;
  off.font = UI_ICON_FONT;
  off.fontSize = 110;
  off.color = SWITCH_OFF;
  UiText& on = Label(scene, "On", toggle, {0, 0}, {150, CONTROL_HEIGHT}, ICON_TOGGLE_ON, 110, UiText::Align::Center,
                     UI_ICON_FONT);
  on.color = SWITCH_ON;
  item.Icon = &on.Owner();
  return item;
}

// A command button carries its text itself, so what it says is read off the button.
UiButton& BuildCommand(Scene& scene, SceneObject& panel, const char* name, const std::string& text, float x, float y,
                       const Color& color) {
  SceneObject& o = UiElement(scene, name, panel, {x, y}, {(ROW_WIDTH - GAP) / 2, CONTROL_HEIGHT});
  UiFill(o, color);
  UiText& label = o.AddComponent<UiText>();
  label.text = text;
  label.fontSize = 40;
  return o.AddComponent<UiButton>();
}

}  // namespace

SettingsPanel BuildSettingsPanel(Scene& scene, SceneObject& canvas, ScalerScript& scaler, SoundPlayer& audio,
                                 PostProcessLayer& postProcessing) {
  SceneObject& panel = scene.CreateObject("SettingsPanel", &canvas);
  UiRect& panelRect = panel.AddComponent<UiRect>();
  panelRect.size = {PANEL_WIDTH, PANEL_HEIGHT};
  panelRect.SetAnchored({0.5f, 0.5f}, {0, 0});
  // Closed as the scene starts: invisible and deaf until shown.
  UiGroup& group = panel.AddComponent<UiGroup>();
  group.alpha = 0;
  group.interactable = false;
  group.blocksRaycasts = false;

  // The cover reaches past every screen's edges, whatever its aspect, and
  // keeps presses off the board while the panel is open.
  SceneObject& cover = UiElement(scene, "Cover", panel, {0, 0}, {3 * CANVAS_REFERENCE_WIDTH, 12000});
  UiFill(cover, {0.02f, 0.03f, 0.06f, 0.78f});
  SceneObject& card = UiElement(scene, "Card", panel, {0, 0}, {PANEL_WIDTH, PANEL_HEIGHT});
  UiFill(card, {0.1f, 0.11f, 0.15f, 0.97f});

  const float top = PANEL_HEIGHT / 2 - PADDING;
  const float headerY = top - CONTROL_HEIGHT / 2;
  Label(scene, "Title", panel, {-ROW_WIDTH / 2 + 300, headerY}, {600, CONTROL_HEIGHT}, "Settings", 60,
        UiText::Align::Left);
  SceneObject& close = UiElement(scene, "CloseButton", panel, {ROW_WIDTH / 2 - CONTROL_HEIGHT / 2, headerY},
                               {CONTROL_HEIGHT, CONTROL_HEIGHT});
  UiFill(close, {1, 1, 1, 0.06f});
  UiButton& closeButton = close.AddComponent<UiButton>();
  Label(scene, "Icon", close, {0, 0}, {CONTROL_HEIGHT, CONTROL_HEIGHT}, ICON_CLOSE, 80, UiText::Align::Center,
        UI_ICON_FONT);

  // In the order the settings are declared in.
  const RowEntry rows[] = {
      {"BgmMenuItem", "\uE405", "Music"},             // music_note
      {"SfxMenuItem", "\uE050", "Sound effects"},     // volume_up
      {"TimerMenuItem", "\uE425", "Timer"},           // timer
      {"HintMenuItem", "\uE0F0", "Chain hints"},      // lightbulb
      {"VfxMenuItem", "\uE65F", "Visual effects"},    // auto_awesome
      {"FpsMenuItem", "\uE9E4", "Limit frame rate"},  // speed
      {"SymbolsMenuItem", "\uE574", "Symbols"},       // category
  };
  const float pitch = CONTROL_HEIGHT + GAP;
  const float firstRowY = headerY - pitch;
  MenuItemScript* items[ROW_COUNT] = {};
  for (int i = 0; i < ROW_COUNT; ++i)
    items[i] = &BuildRow(scene, panel, rows[i], firstRowY - pitch * static_cast<float>(i));

  // The commands under the switches, side by side.
  const float commandY = firstRowY - pitch * ROW_COUNT;
  const float commandX = (ROW_WIDTH + GAP) / 4;
  UiButton& solve =
      BuildCommand(scene, panel, "SolveButton", "Show solved board", -commandX, commandY, {0.2f, 0.24f, 0.34f, 1});
  UiButton& reset =
      BuildCommand(scene, panel, "ResetButton", "Erase all progress", commandX, commandY, {0.46f, 0.13f, 0.15f, 1});
  ArmedButtonScript& armed = reset.Owner().AddComponent<ArmedButtonScript>();
  armed.Button = &reset;
  armed.Text = reset.Owner().GetComponent<UiText>();
  armed.IdleText = "Erase all progress";
  armed.ArmedText = "Tap again to erase everything";

  MenuScript& menu = panel.AddComponent<MenuScript>();
  menu.CanvasGroup = &group;
  menu.BgmMenuItem = items[0];
  menu.SfxMenuItem = items[1];
  menu.TimerMenuItem = items[2];
  menu.HintMenuItem = items[3];
  menu.VfxMenuItem = items[4];
  menu.FpsMenuItem = items[5];
  menu.SymbolsMenuItem = items[6];
  menu.CloseButton = &closeButton;
  menu.ScalerScript = &scaler;
  menu.AudioScript = &audio;
  menu.PostProcessLayer = &postProcessing;

  // A press anywhere but on the armed command disarms it, and so does the
  // panel opening or closing.
  for (SceneObject* o : {&cover, &card, &close, &solve.Owner()}) OnPress(*o, [&armed] { armed.Disarm(); });
  for (MenuItemScript* item : items) item->OnPressed.Subscribe([&armed] { armed.Disarm(); });
  menu.OnChange.Subscribe([&armed](bool) { armed.Disarm(); });

  return {&menu, &solve, &armed};
}

}  // namespace zorvane
