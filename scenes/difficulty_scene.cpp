// The difficulty scene's layout. Canvas units, y up, from the screen's
// centre. The menu is built a screen below its place and slides up; the two
// choices are built turned edge-on about their vertical axes, the easy one
// one way and the hard one the other, and swing to face the player. A cover
// over everything starts opaque, clears as the scene starts and closes again
// on a choice.
#include "scenes/difficulty_scene.h"

#include <cmath>
#include <string>

#include "features/difficulty_script.h"
#include "features/personal_best_label.h"
#include "platform/core/camera.h"
#include "platform/core/rotation.h"
#include "platform/core/ui.h"
#include "scenes/board_scene.h"
#include "scenes/store_notices.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

constexpr float CHOICE_WIDTH = 720;
constexpr float CHOICE_HEIGHT = 520;
constexpr float CHOICE_GAP = 80;
constexpr float MENU_DROP = 2400;
constexpr float PICTURE_WIDTH = 300;
constexpr int COVER_ORDER = 20;

// Material Icons' change_history: a triangle's outline, pointing up.
constexpr const char* ICON_TRIANGLE = "\uE86B";

const Color FACE{0.16f, 0.19f, 0.27f, 0.95f};
const Color TITLE{0.75f, 0.8f, 0.92f, 1};
const Color NAME{0.95f, 0.96f, 1.0f, 1};
const Color BEST{0.98f, 0.8f, 0.3f, 1};
const Color PICTURE{0.45f, 0.7f, 1.0f, 1};
const Color COVER{0.06f, 0.07f, 0.1f, 1};

// The board's triangle in small: a row of small triangles for each row of the
// board, one more a row, as the board's slots seen from afar.
void BoardPicture(Scene& scene, SceneObject& parent, int side, const glm::vec2& at) {
  SceneObject& picture = UiElement(scene, "Picture", parent, at, {PICTURE_WIDTH, PICTURE_WIDTH});
  const float cell = PICTURE_WIDTH / static_cast<float>(side);
  const float rowHeight = cell * std::sqrt(3.0f) / 2;
  for (int row = 0; row < side; ++row) {
    const float y = (static_cast<float>(side - 1) / 2 - static_cast<float>(row)) * rowHeight;
    for (int i = 0; i <= row; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(row) / 2) * cell;
      SceneObject& t = UiElement(scene, "Cell", picture, {x, y}, {cell, cell});
      UiGlyph(t, ICON_TRIANGLE, cell * 1.15f, PICTURE);
    }
  }
}

struct Choice {
  UiButton* button;
  SceneObject* pivot;
};

Choice BuildChoice(Scene& scene, SceneObject& menu, const char* buttonName, const char* label,
                   const BoardSceneSettings& board, float y, float turnedAway) {
  SceneObject& pivot = UiElement(scene, std::string(label) + " Pivot", menu, {0, y}, {CHOICE_WIDTH, CHOICE_HEIGHT});
  pivot.SetLocalRotation(AngleAxis(turnedAway, {0, 1, 0}));
  SceneObject& face = UiElement(scene, buttonName, pivot, {0, 0}, {CHOICE_WIDTH, CHOICE_HEIGHT});
  UiFill(face, FACE);
  UiButton& button = face.AddComponent<UiButton>();
  BoardPicture(scene, face, board.side, {-CHOICE_WIDTH / 4 + 20, 0});

  UiText& name = UiElement(scene, "Name", face, {CHOICE_WIDTH / 4, 50}, {CHOICE_WIDTH / 2, 140}).AddComponent<UiText>();
  name.text = label;
  name.fontSize = 110;
  name.color = NAME;
  UiText& best = UiElement(scene, "Best", face, {CHOICE_WIDTH / 4, -80}, {CHOICE_WIDTH / 2, 80}).AddComponent<UiText>();
  best.fontSize = 56;
  best.color = BEST;
  PersonalBestLabel& label2 = best.Owner().AddComponent<PersonalBestLabel>();
  label2.Text = &best;
  label2.PuzzleKey = board.puzzleKey;
  return {&button, &pivot};
}

}  // namespace

void BuildDifficultyScene(Scene& scene) {
  scene.CreateObject("Main Camera").AddComponent<Camera>();

  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  canvas.AddComponent<UiRect>();
  // The menu slides, so it is not anchored itself: its centre is.
  SceneObject& centre = UiElement(scene, "Centre", canvas, {0, 0}, {0, 0});
  centre.GetComponent<UiRect>()->SetAnchored({0.5f, 0.5f}, {0, 0});

  SceneObject& moveTarget = UiElement(scene, "MoveTarget", centre, {0, 0}, {0, 0});
  SceneObject& menu = UiElement(scene, "Menu", centre, {0, -MENU_DROP}, {CHOICE_WIDTH, 0});
  UiText& title = UiElement(scene, "Title", menu, {0, CHOICE_HEIGHT + CHOICE_GAP / 2 + 110}, {CHOICE_WIDTH, 120})
                      .AddComponent<UiText>();
  title.text = "Choose a board";
  title.fontSize = 72;
  title.color = TITLE;
  const float step = (CHOICE_HEIGHT + CHOICE_GAP) / 2;
  const Choice easy = BuildChoice(scene, menu, "EasyButton", "Easy", EasyBoardSettings(), step, 90);
  const Choice hard = BuildChoice(scene, menu, "HardButton", "Hard", HardBoardSettings(), -step, -90);

  // The cover lies over everything and never takes a touch.
  SceneObject& coverCanvas = scene.CreateObject("Cover Canvas");
  coverCanvas.AddComponent<UiCanvas>().sortingOrder = COVER_ORDER;
  coverCanvas.AddComponent<UiRect>();
  SceneObject& cover = UiElement(scene, "Cover", coverCanvas, {0, 0}, {3 * CANVAS_REFERENCE_WIDTH, 12000});
  cover.GetComponent<UiRect>()->SetAnchored({0.5f, 0.5f}, {0, 0});
  UiImage& coverImage = UiFill(cover, COVER);
  coverImage.raycastTarget = false;

  SceneObject& scriptObject = scene.CreateObject("Difficulty");
  DifficultyScript& script = scriptObject.AddComponent<DifficultyScript>();
  script.EasyButton = easy.button;
  script.HardButton = hard.button;
  script.EasyPivot = easy.pivot;
  script.HardPivot = hard.pivot;
  script.MenuPivot = &menu;
  script.MoveTarget = &moveTarget;
  script.FadeImage = &coverImage;
  BuildStoreNotices(canvas, MENU_TROUBLE_FROM_TOP);
}

}  // namespace zorvane
