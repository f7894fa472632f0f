// The two tool assets as files: writing the defaults, and reading them back strictly.
//
// A board asset ("BoardGen.toml"):
//
//   Asset = "BoardGen"
//
//   ["Bot Inside Ring"]
//   BotInsideChip = 0.15
//   ...
//   [Scale]
//   BaseScale = 1
//   UvScale = 1
//   OutputObj = "board.obj"
//
// A piece asset ("TetraGen.toml") has Asset = "TetraGen" and its fields
// directly below it, with no sections. Every field must be present exactly
// once, in its own section; anything else is an error.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "tools/board_gen_object.h"
#include "tools/tetra_gen_object.h"

namespace zorvane {

using ToolAsset = std::variant<BoardGenObject, TetraGenObject>;

// The names the asset menus create them under, with the file extension.
inline constexpr std::string_view BOARD_GEN_FILE = "BoardGen.toml";
inline constexpr std::string_view TETRA_GEN_FILE = "TetraGen.toml";

std::string BoardGenAssetText(const BoardGenObject& asset);
std::string TetraGenAssetText(const TetraGenObject& asset);

// Throws ToolError naming `source` and the line for an unknown section or
// field, a field out of its section, a value that is not a number (or not a
// string, for OutputObj), a height or a share (a *Percent field) below 0, a
// BaseScale of 0 or less, a missing or repeated field, and a missing or
// unknown Asset kind. The generators themselves take any value, as a test
// may want.
ToolAsset ParseToolAsset(std::string_view text, const std::string& source);

// Reads and parses a file; a missing, unreadable or oversized file throws
// ToolError too.
ToolAsset LoadToolAsset(const std::filesystem::path& path);

}  // namespace zorvane
