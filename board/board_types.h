// The small shared vocabulary of the board: chain families, directions and
// piece colours.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorvane {

// The family of a chain: one per side direction of the board triangle.
enum class ChainType : int32_t { LeftRight = 0, TopLeftBotRight = 1, TopRightBotLeft = 2 };

// Clockwise is toward the higher ring index: a clockwise step carries the
// piece of ring slot i to slot i + 1 and the last slot's piece to slot 0.
enum class ChainDirection : int32_t { Clockwise = 0, CounterClockwise = 1 };

// A piece's colour and a slot's solving colour; the number is what the
// stored arrangement holds.
enum class ElementColor : int32_t { Color1 = 0, Color2, Color3, Color4, Color5, Color6, Color7 };

inline constexpr int ELEMENT_COLOR_COUNT = 7;

std::string_view ChainTypeName(ChainType type);
std::string_view ElementColorName(ElementColor color);

}  // namespace zorvane
