// The line of text that says what the tutorial's current stage asks of the
// player. It reads the board's tutorial once a frame on its own tick and
// shows nothing outside the lessons.
#pragma once

#include <string_view>

#include "platform/core/scene_object.h"

namespace zorvane {

class BoardScript;
class UiText;

class TutorialTextScript final : public Component {
 public:
  static constexpr std::string_view DRAG_TEXT = "Drag the glowing row back";
  static constexpr std::string_view MENU_TEXT = "Open the menu";
  static constexpr std::string_view SHUFFLE_TEXT = "Hold to shuffle";

  // ---- set in the scene -------------------------------------------------
  const BoardScript* Board = nullptr;
  UiText* Text = nullptr;  // its object is shown only while there is something to say

  void LateUpdate() override;
};

}  // namespace zorvane
