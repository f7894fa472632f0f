// The names of the UI elements the driver's dumps report. Tests outside the
// game find the controls by these names, so a name once listed stays.
#pragma once

#include <span>
#include <string_view>

namespace zorvane {

// In the order they came to the game; a new screen adds its names at the end.
std::span<const std::string_view> UiElementNames();
bool IsUiElementName(std::string_view name);

}  // namespace zorvane
