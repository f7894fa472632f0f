// The shuffle's authored values. The gauge is a bar just under the shuffle
// button, inside the fan: it moves and fades with the button, lies further
// from the board than the button does, and takes no touches, so the button's
// own press area is all a thumb meets.
#include "scenes/board_shuffle.h"

#include <vector>

#include "board/board_script.h"
#include "features/hold_fill_script.h"
#include "features/shake_script.h"
#include "features/shuffle_script.h"
#include "presentation/ui_script.h"
#include "scenes/ui_elements.h"

namespace zorvane {
namespace {

constexpr float GAUGE_WIDTH = 144;  // the button's width
constexpr float GAUGE_HEIGHT = 16;
constexpr float GAUGE_GAP = 12;  // between the button's lower edge and the bar
const Color GAUGE_TRACK{0.1f, 0.12f, 0.17f, 0.85f};
const Color GAUGE_FILL{0.55f, 0.95f, 1.0f, 1};

// The moves begin on the row through the middle of the board, one of the
// longest the player sees whole and of more than one colour, so the first
// move shows; then every other chain, in the board's order.
std::vector<ChainScript*> ShuffleChains(const BoardGeometry& geometry, const std::vector<ChainScript*>& chains) {
  std::vector<ChainScript*> out;
  const auto first = static_cast<size_t>(geometry.lrChain);
  if (first < chains.size()) out.push_back(chains[first]);
  for (size_t i = 0; i < chains.size(); ++i)
    if (i != first) out.push_back(chains[i]);
  return out;
}

HoldFillScript& BuildGauge(Scene& scene, SceneObject& button, SceneObject& owner) {
  const float buttonHeight = button.GetComponent<UiRect>()->size.y;
  SceneObject& gauge = UiElement(scene, "Shuffle Gauge", button, {0, -(buttonHeight + GAUGE_HEIGHT) / 2 - GAUGE_GAP},
                                 {GAUGE_WIDTH, GAUGE_HEIGHT});
  UiGroup& group = gauge.AddComponent<UiGroup>();
  group.alpha = 0;  // hidden until a hold
  group.blocksRaycasts = false;
  UiFill(UiElement(scene, "Gauge Track", gauge, {0, 0}, {GAUGE_WIDTH, GAUGE_HEIGHT}), GAUGE_TRACK).raycastTarget =
      false;
  UiImage& fill = UiFill(UiElement(scene, "HoldFill", gauge, {0, 0}, {GAUGE_WIDTH, GAUGE_HEIGHT}), GAUGE_FILL);
  fill.raycastTarget = false;
  fill.fillAmount = 0;
  // The gauge's work lives on an object that is always active, so a fade
  // goes on while the fan is folded away.
  HoldFillScript& script = owner.AddComponent<HoldFillScript>();
  script.Image = &fill;
  script.CanvasGroup = &group;
  return script;
}

}  // namespace

void BuildBoardShuffle(Scene& scene, const BoardGeometry& geometry, UiScript& chrome, SoundPlayer& audio,
                       BoardScript& board) {
  SceneObject& shuffleObject = scene.CreateObject("Shuffle");
  ShuffleScript& shuffle = shuffleObject.AddComponent<ShuffleScript>();
  shuffle.AllChains = ShuffleChains(geometry, board.Chains);
  shuffle.AudioScript = &audio;
  board.ShuffleScript = &shuffle;
  if (chrome.ShuffleButton) board.HoldFillScript = &BuildGauge(scene, chrome.ShuffleButton->Owner(), shuffleObject);

  // Nothing listens to it yet; it only watches the device.
  scene.CreateObject("Shake").AddComponent<ShakeScript>();
}

}  // namespace zorvane
