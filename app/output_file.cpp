// Dump output: stdout or an atomically replaced file.
#include "app/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace zorvane {
namespace {

namespace fs = std::filesystem;

fs::path FolderOf(const fs::path& file) {
  const fs::path parent = file.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

std::string CheckOutputPath(const std::string& path) {
  if (path == "-") return {};
  const fs::path file(path);
  std::error_code ec;
  if (!file.has_filename()) return "'" + path + "' names a folder, not a file";
  if (fs::is_directory(file, ec)) return "'" + path + "' is a folder";
  if (!fs::is_directory(FolderOf(file), ec)) return "the folder of '" + path + "' does not exist";
  return {};
}

std::string WriteOutput(const std::string& path, std::string_view text) {
  if (path == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      return "cannot write to stdout";
    return {};
  }
  const fs::path target(path);
  // The process id keeps two runs writing the same dump from sharing a temporary file.
  fs::path temp = target;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot create '" + temp.string() + "' (" + std::strerror(errno) + ")";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      return "cannot write '" + temp.string() + "'";
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return "cannot move the dump into place at '" + path + "' (" + ec.message() + ")";
  }
  return {};
}

}  // namespace zorvane
