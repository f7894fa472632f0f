// The timer display's layout. Canvas units, y up, hung from a point 4 % of
// the screen's height below its top edge, so it stays inside the safe area
// on every portrait phone (4 % is 101 units on the tall 9:21 screen). The
// stack is 178 units deep; on the squat 3:4 screen (1440 units) the board's
// touch surface begins some 265 units below the top, so the stack ends above
// it there, and with more room to spare on every taller screen. The chrome
// sits at the bottom, far from it. The texts take no taps: the band along
// the top that hides and shows the chrome lies under them and still gets
// every tap there. On a screen that reports its safe area, a top inset
// deeper than those 4 % drops the stack by the difference, so a notch never
// covers it; on the squat screen a full inset's drop would reach the board.
#include "scenes/timer_display.h"

#include <string>

#include "features/timer_script.h"
#include "platform/core/ui.h"
#include "scenes/safe_area_anchor.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

// The point the stack hangs from, as a share of the screen's height from its bottom.
constexpr float HANG_POINT = 0.96f;
constexpr float WIDTH = 720;
constexpr float TOP_GAP = 6;
constexpr float GAP = 4;
constexpr float ELAPSED_HEIGHT = 76;
constexpr float BEST_HEIGHT = 48;
constexpr float AVERAGE_HEIGHT = 40;

const Color ELAPSED_COLOR{1, 1, 1, 1};
const Color BEST_COLOR{1.0f, 0.84f, 0.42f, 1};
const Color LABEL_COLOR{0.62f, 0.66f, 0.75f, 1};
const Color AVERAGE_COLOR{0.78f, 0.81f, 0.88f, 1};

// A text element centred at `y` below the hang point; it starts hidden and
// shows once it is given something to show.
UiText& TimeLine(Scene& scene, const std::string& name, SceneObject& parent, float y, const glm::vec2& size,
                 float x = 0) {
  SceneObject& o = UiElement(scene, name, parent, {x, -y}, size);
  UiText& text = o.AddComponent<UiText>();
  text.fontSize = size.y * 0.84f;
  text.raycastTarget = false;
  o.SetActive(false);
  return text;
}

}  // namespace

TimerScript& BuildTimerDisplay(Scene& scene, SceneObject& canvas) {
  const float depth = TOP_GAP + ELAPSED_HEIGHT + GAP + BEST_HEIGHT + GAP + AVERAGE_HEIGHT;
  SceneObject& toggle = UiElement(scene, "TimerToggle", canvas, {0, 0}, {WIDTH, depth});
  UiRect& rect = *toggle.GetComponent<UiRect>();
  rect.pivot = {0.5f, 1};
  rect.SetAnchored({0.5f, HANG_POINT}, {0, 0});
  SafeAreaAnchor& clear = toggle.AddComponent<SafeAreaAnchor>();
  clear.Rect = &rect;
  clear.Edges = SAFE_EDGE_TOP;
  clear.CoveredShare = 1 - HANG_POINT;
  // Off until the settings say otherwise.
  toggle.SetActive(false);

  float y = TOP_GAP + ELAPSED_HEIGHT / 2;
  UiText& elapsed = TimeLine(scene, "ElapsedTimeText", toggle, y, {WIDTH, ELAPSED_HEIGHT});
  elapsed.color = ELAPSED_COLOR;
  y += ELAPSED_HEIGHT / 2 + GAP + BEST_HEIGHT / 2;
  UiText& best = TimeLine(scene, "PersonalBestText", toggle, y, {WIDTH / 2, BEST_HEIGHT});
  best.color = BEST_COLOR;
  // What the gold time is, to its left; it pops and hides with it.
  SceneObject& label = UiElement(scene, "Best Label", best.Owner(), {-WIDTH / 4 - 15, 0}, {160, BEST_HEIGHT});
  UiText& labelText = label.AddComponent<UiText>();
  labelText.text = "best";
  labelText.fontSize = BEST_HEIGHT * 0.62f;
  labelText.align = UiText::Align::Right;
  labelText.color = LABEL_COLOR;
  y += BEST_HEIGHT / 2 + GAP + AVERAGE_HEIGHT / 2;
  UiText& ao5 = TimeLine(scene, "Ao5Text", toggle, y, {WIDTH / 2 - 20, AVERAGE_HEIGHT}, -WIDTH / 4);
  UiText& ao12 = TimeLine(scene, "Ao12Text", toggle, y, {WIDTH / 2 - 20, AVERAGE_HEIGHT}, WIDTH / 4);
  ao5.color = ao12.color = AVERAGE_COLOR;
  ao5.align = UiText::Align::Right;
  ao12.align = UiText::Align::Left;

  // The timer itself keeps running while its display is hidden.
  TimerScript& timer = scene.CreateObject("Timer").AddComponent<TimerScript>();
  timer.TimerToggle = &toggle;
  timer.ElapsedTimeText = &elapsed;
  timer.ElapsedTimeTransform = &elapsed.Owner();
  timer.PersonalBestText = &best;
  timer.PersonalBestTransform = &best.Owner();
  timer.Ao5Text = &ao5;
  timer.Ao12Text = &ao12;
  return timer;
}

}  // namespace zorvane
