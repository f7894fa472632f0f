// A board's personal best as the difficulty menu shows it under the board's
// name, in the timer's own form; hidden while the board has none.
#pragma once

#include <string>

#include "platform/core/scene_object.h"

namespace zorvane {

class UiText;

class PersonalBestLabel final : public Component {
 public:
  // ---- set in the scene -------------------------------------------------
  UiText* Text = nullptr;
  std::string PuzzleKey;

  void Created() override;
};

}  // namespace zorvane
