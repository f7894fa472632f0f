// The keyboard's ring and its list of keys. Canvas units, y up, from the
// screen's centre; the list lies over the board and takes no touches, so a
// tap still reaches whatever it covers.
#include "scenes/board_keys.h"

#include <iterator>

#include "input/key_play_script.h"
#include "platform/core/renderers.h"
#include "platform/core/ui.h"
#include "presentation/start_script.h"
#include "presentation/ui_script.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

// Over the board's canvas and the start cover, under nothing that takes touches it covers.
constexpr int HELP_ORDER = 13;
constexpr float HELP_WIDTH = 960;
constexpr float LINE_HEIGHT = 64;
constexpr float TEXT_SIZE = 44;
constexpr float PADDING = 48;

// Warm, so the ring stands apart from the hints' white. It lies under the
// pieces, as the hints do, and shows around and between them, so no piece's
// colour is changed by it.
const Color RING{1.0f, 0.8f, 0.3f, 1.0f};
// Over the chain hints, under the solve pulse and the tutorial's hand.
constexpr int RING_ORDER = 5;
const Color PANEL{0.02f, 0.03f, 0.06f, 0.88f};
const Color TEXT{0.9f, 0.93f, 1.0f, 1};

constexpr const char* HELP_LINES[] = {
    "Keys",
    "Arrows: ring another row",
    "Tab: rows of the next direction",
    ", or A  /  . or D: turn the row",
    "Z: undo    Y or Ctrl+Shift+Z: redo",
    "Hold S: shuffle",
    "Space or Enter: start",
    "Esc: back    ?: this list",
};

SceneObject& BuildHelp(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("Keys Canvas");
  canvas.AddComponent<UiCanvas>().sortingOrder = HELP_ORDER;
  canvas.AddComponent<UiRect>();
  constexpr int lines = static_cast<int>(std::size(HELP_LINES));
  const float height = LINE_HEIGHT * (lines + 0.25f) + 2 * PADDING;
  SceneObject& panel = UiElement(scene, "KeysHelp", canvas, {0, 0}, {HELP_WIDTH, height});
  panel.GetComponent<UiRect>()->SetAnchored({0.5f, 0.5f}, {0, 0});
  UiFill(panel, PANEL).raycastTarget = false;
  for (int i = 0; i < lines; ++i) {
    // The title stands a little apart from the keys.
    const float gap = i == 0 ? 0 : LINE_HEIGHT * 0.25f;
    const float y = height / 2 - PADDING - LINE_HEIGHT * (static_cast<float>(i) + 0.5f) - gap;
    SceneObject& line = UiElement(scene, "Line", panel, {0, y}, {HELP_WIDTH - 2 * PADDING, LINE_HEIGHT});
    UiText& text = line.AddComponent<UiText>();
    text.text = HELP_LINES[i];
    text.fontSize = i == 0 ? TEXT_SIZE * 1.2f : TEXT_SIZE;
    text.color = TEXT;
    text.align = i == 0 ? UiText::Align::Center : UiText::Align::Left;
  }
  return panel;
}

}  // namespace

KeyPlayScript& BuildKeyPlay(Scene& scene, BoardScript& board, UiBoardScript& surface, UiScript& chrome,
                            StartScript& start) {
  SceneObject& ringObject = scene.CreateObject("Key Ring");
  // The row's own hint graphic, drawn wider and warmer under it.
  SpriteRenderer& ring = ringObject.AddComponent<SpriteRenderer>("chain-hint");
  ring.color = RING;
  ring.sortingOrder = RING_ORDER;
  ringObject.SetActive(false);

  SceneObject& keysObject = scene.CreateObject("Keys");
  KeyPlayScript& keys = keysObject.AddComponent<KeyPlayScript>();
  keys.Board = &board;
  keys.Surface = &surface;
  keys.Chrome = &chrome.Owner();
  keys.StartButton = start.StartButton;
  keys.StartCover = &start;
  keys.ShuffleButton = chrome.ShuffleButton;
  keys.Ring = &ring;
  keys.Help = &BuildHelp(scene);
  return keys;
}

}  // namespace zorvane
