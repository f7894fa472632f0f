// The game's log lines, as a test captures them from stderr.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zorvane::testing {

// The "zorvane: " lines of a text, one each.
inline std::vector<std::string> GameLines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("zorvane: ", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// The log lines written while it lives.
class LogLines {
 public:
  LogLines() { ::testing::internal::CaptureStderr(); }
  ~LogLines() {
    if (!taken_) ::testing::internal::GetCapturedStderr();
  }

  std::vector<std::string> Take() {
    taken_ = true;
    return GameLines(::testing::internal::GetCapturedStderr());
  }

 private:
  bool taken_ = false;
};

}  // namespace zorvane::testing
