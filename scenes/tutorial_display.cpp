// The tutorial's hand and its line of text, and their authored values.
#include "scenes/tutorial_display.h"

#include "board/board_script.h"
#include "platform/core/renderers.h"
#include "platform/core/ui.h"
#include "presentation/trail_script.h"
#include "presentation/tutorial_text_script.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

// Over the pieces' tips and the solve pulse, so nothing on the board hides the
// hand.
constexpr float HAND_HEIGHT = 2.5f;
// The hand's size in scene units, the same on every board so it reads as a
// finger, and where its fingertip lies in its quad (the hand shape's own).
constexpr float HAND_SIZE = 1.4f;
constexpr float FINGERTIP_SHARE = 0.30f;

// The text hangs from the point the timer's texts hang from after the
// tutorial: 4 % of the height below the top, inside the safe area, above the
// board on every portrait screen; the timer shows nothing during the tutorial.
constexpr float HANG_POINT = 0.96f;
constexpr float TEXT_GAP = 10;
constexpr float TEXT_HEIGHT = 64;
constexpr float TEXT_WIDTH = 1000;
const Color TEXT_COLOR{0.86f, 0.96f, 1.0f, 1};

}  // namespace

TrailScript& BuildTutorialTrail(Scene& scene, const BoardGeometry& geometry, BoardScript& board) {
  SceneObject& trailObject = scene.CreateObject("Tutorial Trail");
  trailObject.SetPosition(geometry.centre + glm::vec3(0, HAND_HEIGHT, 0));
  TrailScript& trail = trailObject.AddComponent<TrailScript>();
  // The gesture spans a slot spacing to each side of the chain's middle: a
  // drag of that length makes one step and no more.
  SceneObject& rotation = scene.CreateObject("Rotation", &trailObject);
  SceneObject& left = scene.CreateObject("Left Pivot", &rotation);
  left.SetLocalPosition({-geometry.spacing, 0, 0});
  SceneObject& right = scene.CreateObject("Right Pivot", &rotation);
  right.SetLocalPosition({geometry.spacing, 0, 0});
  trail.RotationTransform = &rotation;
  trail.LeftPivotTransform = &left;
  trail.RightPivotTransform = &right;

  // The hand's transform is its fingertip; the sprite hangs below it so the tip
  // touches the path.
  SceneObject& hand = scene.CreateObject("Hand", &trailObject);
  SceneObject& rotator = scene.CreateObject("Hand Rotator", &hand);
  SceneObject& spriteObject = scene.CreateObject("Hand Sprite", &rotator);
  const float size = HAND_SIZE;
  spriteObject.SetLocalPosition({0, 0, -FINGERTIP_SHARE * size});
  SpriteRenderer& sprite = spriteObject.AddComponent<SpriteRenderer>("tutorial-hand");
  sprite.size = {size, size};
  sprite.color = {1, 1, 1, 0};  // unseen until the first demonstration
  sprite.sortingOrder = 20;     // over the hints and the pulse
  trail.HandTransform = &hand;
  trail.HandRotatorTransform = &rotator;
  trail.HandRenderer = &sprite;

  // A beat at the start, an even glide across, and a rest at the end; the
  // hand fades in before it moves and out after it stops.
  trail.MoveCurve = AnimationCurve::EaseInOut(0.15f, 0, 0.75f, 1);
  trail.FadeCurve = AnimationCurve({{0, 0, 0, 0}, {0.12f, 1, 0, 0}, {0.8f, 1, 0, 0}, {0.95f, 0, 0, 0}});
  board.TrailScript = &trail;
  return trail;
}

void BuildTutorialText(Scene& scene, SceneObject& canvas, const BoardScript& board) {
  SceneObject& holder = UiElement(scene, "Tutorial Text Holder", canvas, {0, 0}, {TEXT_WIDTH, 0});
  UiRect& rect = *holder.GetComponent<UiRect>();
  rect.pivot = {0.5f, 1};
  rect.SetAnchored({0.5f, HANG_POINT}, {0, 0});
  SceneObject& textObject =
      UiElement(scene, "TutorialText", holder, {0, -(TEXT_GAP + TEXT_HEIGHT / 2)}, {TEXT_WIDTH, TEXT_HEIGHT});
  UiText& text = textObject.AddComponent<UiText>();
  text.fontSize = TEXT_HEIGHT * 0.8f;
  text.color = TEXT_COLOR;
  text.raycastTarget = false;
  textObject.SetActive(false);
  // The script sits on the holder, which stays active, so its tick runs while
  // the text is hidden.
  TutorialTextScript& script = holder.AddComponent<TutorialTextScript>();
  script.Board = &board;
  script.Text = &text;
}

}  // namespace zorvane
