// Playing a board from the keyboard. One chain is highlighted from the start
// of play, the longest horizontal row; the arrows move the highlight among
// the rows of its family, Tab goes on to the next family, and the step keys
// turn the highlighted row as a drag would. The command keys press what the
// chrome's buttons press, the start keys the start button, and "?" shows
// the list of keys.
//
// A key takes effect only where a touch would: the steps and commands while
// the chrome takes input, nothing covers the board (the start cover, the
// settings panel) and no finger is on it, the start keys while the start
// button can be pressed.
// Moving the highlight is not play and is always allowed once it shows.
#pragma once

#include <optional>
#include <vector>

#include "input/chain_navigation.h"
#include "input/key_commands.h"
#include "platform/core/event.h"
#include "platform/core/keyboard.h"
#include "platform/core/scene_object.h"

namespace zorvane {

class BoardScript;
class ChainScript;
class SpriteRenderer;
class StartOverlay;
class UiBoardScript;
class UiButton;

class KeyPlayScript final : public Component {
 public:
  // The ring is the hint's bar drawn around the row: a little longer, and
  // wide enough that its rim clears the row's pieces.
  static constexpr float RING_LENGTH_FACTOR = 1.06f;
  static constexpr float RING_WIDTH_FACTOR = 1.9f;

  // ---- set in the scene -------------------------------------------------
  BoardScript* Board = nullptr;
  zorvane::UiBoardScript* Surface = nullptr;
  const SceneObject* Chrome = nullptr;  // the chrome's object, whose group gates its input
  UiButton* StartButton = nullptr;
  StartOverlay* StartCover = nullptr;  // says when play starts
  UiButton* ShuffleButton = nullptr;   // in the tutorial S waits until this can be pressed
  SpriteRenderer* Ring = nullptr;      // the highlight
  float RingLift = 0;                  // how far above the hint the ring lies, over the pieces
  SceneObject* Help = nullptr;         // the list of keys, hidden until "?"

  void Start() override;
  void OnDestroy() override;

  // ---- what the keys do ------------------------------------------------------
  void KeyChanged(const KeyInput& key);
  // Shows the highlight (play has started).
  void PlayStarted();
  void MoveHighlight(const glm::vec2& direction);
  void CycleFamily(int step);
  bool Step(int direction);
  void ToggleHelp();

  // ---- gates -------------------------------------------------------------------
  // No finger is on the board, S holds no shuffle, the chrome takes input
  // and a touch on the board would reach its surface.
  bool PlayOpen() const;
  bool StartPressable() const;
  bool ShufflePressable() const;

  // ---- read-outs ---------------------------------------------------------------
  ChainScript* Highlighted() const;
  bool HighlightShown() const { return shown; }
  bool ShuffleHeld() const { return shuffleHeld; }
  // Every chain's place on the canvas as it is drawn now.
  std::vector<ChainPlace> Places() const;

 private:
  void PlaceRing();
  void UpdateRing();
  KeyModifiers Modifiers() const;

  Subscription keySubscription;
  std::optional<size_t> highlighted;
  bool shown = false;
  bool touching = false;
  bool shuffleHeld = false;
};

}  // namespace zorvane
