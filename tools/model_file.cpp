// Model paths and the write-then-rename that keeps models whole.
#include "tools/model_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include "tools/tool_error.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

std::string Quoted(std::string_view s) { return std::string("\"").append(s).append("\""); }

// Writes all of `text` to a file opened here; closes it either way. Returns
// an error text, empty on success.
std::string WriteAndClose(std::FILE* file, std::string_view text) {
  std::string error;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
    error = std::strerror(errno);
  }
  if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
  return error;
}

// Opens a new temporary file next to `target`. Exclusive creation with a
// random suffix keeps two runs of the tool from sharing one.
std::FILE* OpenTemporary(const fs::path& target, fs::path& temporary) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    temporary = target.parent_path() /
                std::string(".").append(target.filename().string()).append(".").append(suffix).append(".tmp");
    errno = 0;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wx")) return file;
    if (errno != EEXIST) break;
  }
  throw ToolError("cannot create a temporary file next to " + target.string() + ": " + std::strerror(errno));
}

}  // namespace

void CheckOutputObj(std::string_view outputObj) {
  if (outputObj.empty()) throw ToolError("OutputObj is empty; give a file name such as \"board.obj\"");
  // Before the name is quoted in any message: a terminal should not get it raw.
  for (const char c : outputObj) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) throw ToolError("OutputObj contains a control character");
  }
  const std::string name = Quoted(outputObj);
  const fs::path path{std::string(outputObj)};
  if (path.is_absolute() || path.has_root_path()) {
    throw ToolError("OutputObj " + name + " is an absolute path; give a file name inside " + std::string(MODEL_FOLDER));
  }
  if (outputObj.find_first_of("/\\") != std::string_view::npos) {
    throw ToolError("OutputObj " + name + " contains a path separator; give a plain file name inside " +
                    std::string(MODEL_FOLDER));
  }
  if (outputObj.find("..") != std::string_view::npos) {
    throw ToolError("OutputObj " + name + " contains \"..\"; give a plain file name inside " +
                    std::string(MODEL_FOLDER));
  }
  if (outputObj == ".") throw ToolError("OutputObj \".\" names the model folder, not a file");
}

fs::path ModelPath(const fs::path& projectDir, std::string_view outputObj) {
  return projectDir / MODEL_FOLDER / std::string(outputObj);
}

fs::path CheckModelTarget(const fs::path& projectDir, std::string_view outputObj) {
  CheckOutputObj(outputObj);
  const fs::path target = ModelPath(projectDir, outputObj);
  std::error_code ec;
  if (!fs::is_directory(target.parent_path(), ec)) {
    throw ToolError("cannot write " + target.string() + ": the folder " + target.parent_path().string() +
                    " does not exist (run the tool from the project folder)");
  }
  return target;
}

fs::path WriteModelFile(const fs::path& projectDir, std::string_view outputObj, std::string_view text) {
  const fs::path target = CheckModelTarget(projectDir, outputObj);
  std::error_code ec;
  fs::path temporary;
  std::FILE* file = OpenTemporary(target, temporary);
  std::string error = WriteAndClose(file, text);
  if (error.empty()) {
    fs::rename(temporary, target, ec);
    if (!ec) return target;
    error = ec.message();
  }
  fs::remove(temporary, ec);
  throw ToolError("cannot write " + target.string() + ": " + error);
}

void WriteNewTextFile(const fs::path& path, std::string_view text) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wx");
  if (file == nullptr) {
    if (errno == EEXIST) throw ToolError(path.string() + " already exists; not replacing it");
    throw ToolError("cannot create " + path.string() + ": " + std::strerror(errno));
  }
  const std::string error = WriteAndClose(file, text);
  if (!error.empty()) {
    std::error_code ec;
    fs::remove(path, ec);
    throw ToolError("cannot write " + path.string() + ": " + error);
  }
}

}  // namespace zorvane
