// Dump output: stdout, a stream, or an atomically replaced file.
#include "app/output_file.h"

#include <cstdio>

#include "platform/core/whole_file.h"

namespace zorvane {

std::string CheckOutputPath(const std::string& path) {
  if (path == "-") return {};
  return CheckWholeFileWritable(path);
}

std::string WriteOutput(const std::string& path, std::string_view text) {
  if (path == "-") {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      return "cannot write to stdout";
    return {};
  }
  return WriteWholeFile(path, text);
}

}  // namespace zorvane
