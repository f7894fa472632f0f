// Names of the board's enumerations, as dumps and logs show them.
#include "board/board_types.h"

namespace zorvane {

std::string_view ChainTypeName(ChainType type) {
  switch (type) {
    case ChainType::LeftRight: return "LeftRight";
    case ChainType::TopLeftBotRight: return "TopLeftBotRight";
    case ChainType::TopRightBotLeft: return "TopRightBotLeft";
  }
  return "Unknown";
}

std::string_view ElementColorName(ElementColor color) {
  static constexpr std::string_view names[] = {"Color1", "Color2", "Color3", "Color4", "Color5", "Color6", "Color7"};
  const auto i = static_cast<int>(color);
  return i >= 0 && i < ELEMENT_COLOR_COUNT ? names[i] : "Unknown";
}

}  // namespace zorvane
