// What the tests that run a program share: reading a whole file, quoting an
// argument for the shell, and the environment a run gets.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_folder.h"

namespace zorvane::testing {

// Everything a pipe's reading end gives until the writer closes it; then it is closed.
inline std::string DrainAndClose(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  ::close(fd);
  return text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Single quotes, with any quote inside closed, escaped and reopened.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Sets an environment variable (for this process and the games it runs)
// while alive, then puts back what was there.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* v = std::getenv(name_.c_str())) saved_ = v;
    setenv(name_.c_str(), value.c_str(), 1);
  }
  ~ScopedEnvironmentVariable() {
    if (saved_) {
      setenv(name_.c_str(), saved_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;
  void Set(const std::string& value) { setenv(name_.c_str(), value.c_str(), 1); }

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Goes in front of a command: HOME and XDG_DATA_HOME inside the test's
// folder, so a windowed run that opens the player's store opens the test's
// own, never the real player's, nor the one another suite's run has open.
inline std::string OwnHome(const TestFolder& folder) {
  const std::filesystem::path home = folder.Home();
  return "HOME=" + ShellQuote(home.string()) + " XDG_DATA_HOME=" + ShellQuote((home / ".local" / "share").string()) +
         " ";
}

// The game opens on its intro; a test about a board opens the easy board
// unless its arguments name a scene of their own.
inline std::vector<std::string> OnBoard(std::vector<std::string> args, const std::string& scene = "EasyScene") {
  for (const std::string& a : args)
    if (a == "--scene") return args;
  args.insert(args.begin(), {"--scene", scene});
  return args;
}

}  // namespace zorvane::testing
