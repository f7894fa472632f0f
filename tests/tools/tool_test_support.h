// Shared helpers of the model tool tests: folder snapshots and line views of a model.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/process.h"

namespace zorvane::testing {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every file and folder below `root`, with file contents (a link by where it
// points, never reading a pipe): equal snapshots mean nothing was written,
// renamed or left behind.
inline std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).string();
    out[name] = entry.is_symlink()        ? "-> " + fs::read_symlink(entry.path()).string()
                : entry.is_directory()    ? std::string("<folder>")
                : entry.is_regular_file() ? ReadFile(entry.path())
                                          : std::string("<not a file>");
  }
  return out;
}

// The lines of a text, each without its '\n'; text after the last '\n' (there
// should be none) is a line too.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines of a model that begin with `prefix` ("v ", "vt ", "f "), in order.
inline std::vector<std::string> LinesOf(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(text)) {
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  }
  return out;
}

// The numbers of a "v" or "vt" line.
inline std::vector<float> Numbers(const std::string& line) {
  std::istringstream in(line.substr(line.find(' ') + 1));
  in.imbue(std::locale::classic());
  std::vector<float> out;
  float value;
  while (in >> value) out.push_back(value);
  return out;
}

// A model's layout with runs of data lines folded: "v*12", "vt*6", "f*18";
// every other line as it stands.
inline std::vector<std::string> Layout(const std::string& text) {
  std::vector<std::string> out;
  std::string kind;
  int run = 0;
  const auto flush = [&] {
    if (run > 0) out.push_back(kind + "*" + std::to_string(run));
    run = 0;
  };
  for (const std::string& line : Lines(text)) {
    const std::string k = line.rfind("vt ", 0) == 0  ? "vt"
                          : line.rfind("v ", 0) == 0 ? "v"
                          : line.rfind("f ", 0) == 0 ? "f"
                                                     : "";
    if (k.empty()) {
      flush();
      out.push_back(line);
      continue;
    }
    if (k != kind) flush();
    kind = k;
    ++run;
  }
  flush();
  return out;
}

// Keeps the generators' per-corner log lines out of the test output.
class QuietLog {
 public:
  QuietLog() : level_(GetLogLevel()) { SetLogLevel(LogLevel::Warn); }
  ~QuietLog() { SetLogLevel(level_); }

 private:
  LogLevel level_;
};

}  // namespace zorvane::testing
