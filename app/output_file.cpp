// Dump output: stdout, a stream, or an atomically replaced file.
#include "app/output_file.h"

#include <unistd.h>

#include <cstdio>

#include "platform/core/whole_file.h"

namespace zorvane {

std::string CheckOutputPath(const std::string& path) {
  if (path == "-") return {};
  return CheckWholeFileWritable(path);
}

std::string WriteOutput(const std::string& path, std::string_view text, std::span<const KeptFile> kept) {
  if (path == "-") {
    // The shell may have redirected stdout into a kept file, so the descriptor is checked before
    // the first byte goes out.
    if (std::string why = CheckNotKept(STDOUT_FILENO, "stdout", kept); !why.empty()) return why;
    // fwrite may only fill stdio's buffer; the flush makes a full disk or closed pipe show up here
    // as an error.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      return "cannot write to stdout";
    return {};
  }
  return WriteWholeFile(path, text, kept);
}

}  // namespace zorvane
