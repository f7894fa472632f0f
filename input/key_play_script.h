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
// Moving the highlight is not play and is always allowed once it shows. In
// the tutorial the ring goes to each lesson's row as the game turns it.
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
  // The ring is the hint's glow under the row, a little longer and wider so
  // that it shows past the row's ends and between its pieces.
  static constexpr float RING_LENGTH_FACTOR = 1.12f;
  static constexpr float RING_WIDTH_FACTOR = 1.7f;

  // ---- set in the scene -------------------------------------------------
  BoardScript* Board = nullptr;
  zorvane::UiBoardScript* Surface = nullptr;
  const SceneObject* Chrome = nullptr;  // the chrome's object, whose group gates its input
  UiButton* StartButton = nullptr;
  StartOverlay* StartCover = nullptr;  // says when play starts
  UiButton* ShuffleButton = nullptr;   // in the tutorial S waits until this can be pressed
  SpriteRenderer* Ring = nullptr;      // the highlight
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
  // A chain made a step; in the tutorial the ring follows the lesson's row.
  void ChainStepped(size_t index);

  // ---- gates -------------------------------------------------------------------
  // No finger is on the board, S holds no shuffle, the chrome takes input
  // and a touch on the board would reach its surface.
  bool PlayOpen() const;
  bool StartPressable() const;
  bool ShufflePressable() const;

  // ---- read-outs ---------------------------------------------------------------
  ChainScript* Highlighted() const;
  // The keys have a chain to turn once play has started; the ring shows it
  // from a start by key, or from the first key after a tapped start, and
  // steps aside from a touch on the board until the next key.
  bool HighlightShown() const { return shown; }
  bool RingShown() const;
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
  bool ringAside = false;  // since a touch on the board or a tapped start, until the next key
  bool startPressedByKey = false;
  bool shuffleHeld = false;
};

}  // namespace zorvane
