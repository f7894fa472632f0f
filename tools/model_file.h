// Where a generated model goes, and writing it there without ever leaving half a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zorvane {

// The model folder below the project folder (the tool's working directory).
inline constexpr std::string_view MODEL_FOLDER = "Assets/Art/Models";

// Refuses an OutputObj that is empty, absolute, holds a path separator
// ('/' or '\\') or "..", names the folder itself or holds a control
// character, since any of them could write outside the model folder or make
// a name no one can type. Throws ToolError.
void CheckOutputObj(std::string_view outputObj);

// "<projectDir>/Assets/Art/Models/<outputObj>", e.g. "./Assets/Art/Models/board.obj".
std::filesystem::path ModelPath(const std::filesystem::path& projectDir, std::string_view outputObj);

// Checks the name, that the model folder exists and takes new files, and
// that the model, if there is one, is a plain file and no symbolic link, so a
// generator can stop before any work; returns the model's path. Throws
// ToolError.
std::filesystem::path CheckModelTarget(const std::filesystem::path& projectDir, std::string_view outputObj);

// Checks as CheckModelTarget does, then writes `text` to a temporary file in
// the model folder and renames it over the model, so readers see the old
// model or the new one, never a partial one; a model that was there keeps
// its mode, read-only included. A missing model folder is an
// error: the tool does not create folders in the project. Throws ToolError;
// nothing is left behind. Returns the model's path.
std::filesystem::path WriteModelFile(const std::filesystem::path& projectDir, std::string_view outputObj,
                                     std::string_view text);

// Creates `path` with `text`, refusing to replace an existing file, so a
// fresh default asset never overwrites one someone has tuned. Throws ToolError.
void WriteNewTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace zorvane
