// Model paths and the write-then-rename that keeps models whole.
#include "tools/model_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/core/whole_file.h"
#include "tools/tool_error.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Decides where a model may go, refuses unsuitable targets, and writes text files. The checks
// build on each other: CheckOutputObj judges the name alone, CheckModelTarget joins it to the
// project folder and looks at the disk, and WriteModelFile runs both again before it passes the
// text to WriteWholeFile. WriteNewTextFile stands apart: it creates a file only where none exists,
// and tries to remove it if the write fails.
std::string Quoted(std::string_view s) { return std::string("\"").append(s).append("\""); }

// Writes all of `text` to a file opened here; closes it either way. Returns
// an error text, empty on success.
std::string WriteAndClose(std::FILE* file, std::string_view text) {
  std::string error;
  // fwrite may only fill a buffer, so fflush is needed to make a full disk show up here.
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
    error = std::strerror(errno);
  }
  // fclose runs after a failed write too, as it releases the file; its error counts only when no
  // earlier one was found.
  if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
  return error;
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
  // Comes before the separator test, so "/tmp/a.obj" is reported as an absolute path.
  if (path.is_absolute() || path.has_root_path()) {
    throw ToolError("OutputObj " + name + " is an absolute path; give a file name inside " + std::string(MODEL_FOLDER));
  }
  if (outputObj.find_first_of("/\\") != std::string_view::npos) {
    throw ToolError("OutputObj " + name + " contains a path separator; give a plain file name inside " +
                    std::string(MODEL_FOLDER));
  }
  // Refused anywhere in the name, so "a..obj" fails as well as "..".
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
  // Given an error code, is_directory returns false instead of throwing, so a folder that cannot
  // be examined is reported as missing.
  if (!fs::is_directory(target.parent_path(), ec)) {
    throw ToolError("cannot write " + target.string() + ": the folder " + target.parent_path().string() +
                    " does not exist (run the tool from the project folder)");
  }
  // A link could lead anywhere, out of the project too; and a pipe or device
  // is no place for a model.
  const fs::file_status status = fs::symlink_status(target, ec);
  // symlink_status describes the link itself; a status that followed links would describe its
  // destination, and this test could not catch it.
  if (fs::is_symlink(status)) {
    throw ToolError("not replacing " + target.string() +
                    ": it is a symbolic link, and models are written only as plain files in the model folder "
                    "(remove the link, or give OutputObj another name)");
  }
  // A target that does not exist yet passes, which is the normal case for a first write.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    throw ToolError("not replacing " + target.string() + ": it is not a plain file");
  }
  if (std::string why = CheckWholeFileWritable(target); !why.empty()) throw ToolError(why);
  return target;
}

fs::path WriteModelFile(const fs::path& projectDir, std::string_view outputObj, std::string_view text) {
  const fs::path target = CheckModelTarget(projectDir, outputObj);
  if (std::string why = WriteWholeFile(target, text); !why.empty()) throw ToolError(why);
  return target;
}

void WriteNewTextFile(const fs::path& path, std::string_view text) {
  errno = 0;
  // The "x" makes the existence test and the creation one step, so a file that appears at the last
  // moment is not overwritten.
  std::FILE* file = std::fopen(path.c_str(), "wx");
  if (file == nullptr) {
    if (errno == EEXIST) throw ToolError(path.string() + " already exists; not replacing it");
    throw ToolError("cannot create " + path.string() + ": " + std::strerror(errno));
  }
  const std::string error = WriteAndClose(file, text);
  if (!error.empty()) {
    std::error_code ec;
    // The exclusive open succeeded, so this is the file just created and not an older one. The
    // error code keeps a failed removal from throwing in place of the write error.
    fs::remove(path, ec);
    throw ToolError("cannot write " + path.string() + ": " + error);
  }
}

}  // namespace zorvane
