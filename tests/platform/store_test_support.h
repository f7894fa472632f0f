// What the SQLite store tests share: file bytes, entries as plain pairs,
// short waits, and a game played in a child process.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/prefs.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "tests/support/log_lines.h"
#include "tests/support/process.h"
#include "tests/support/store_events.h"

namespace zorvane::testing {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  return path.string() + suffix;
}

// Every name in `folder` with what it is, to show nothing was renamed, made or replaced.
inline std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::file_type type = entry.symlink_status().type();
    names.push_back(entry.path().filename().string() +
                    (type == fs::file_type::fifo        ? " fifo"
                     : type == fs::file_type::character ? " device"
                     : type == fs::file_type::symlink   ? " link"
                     : type == fs::file_type::directory ? " folder"
                                                        : " file"));
  }
  std::sort(names.begin(), names.end());
  return names;
}

using Flat = std::vector<std::pair<std::string, PrefValue>>;

inline Flat Flatten(const std::vector<PrefEntry>& entries) {
  Flat flat;
  for (const PrefEntry& e : entries) flat.emplace_back(e.key, e.value);
  return flat;
}

// Waits short enough for a test to outlast, with nothing announced.
inline const StoreWaits SHORT_WAITS{std::chrono::milliseconds(300), std::chrono::milliseconds(300),
                                    std::chrono::milliseconds(60000), std::chrono::milliseconds(4),
                                    std::chrono::milliseconds(0)};

// What a game played in a child process said: its log lines, and the text
// it handed back.
struct ChildRun {
  bool exited = false;
  std::vector<std::string> lines;
  std::string result;
};

// Plays `play` in a child process, whose stderr goes to a pipe rather than
// a file (a game whose files cannot grow could not write a capture file);
// what `play` gives back comes through a pipe of its own.
inline ChildRun PlayInChild(const std::function<std::string()>& play) {
  int err[2], out[2];
  if (pipe(err) != 0 || pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(err[0]);
    close(out[0]);
    if (dup2(err[1], STDERR_FILENO) < 0) _exit(2);
    const std::string text = play();
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(out[1], text.data() + done, text.size() - done);
      if (n <= 0) _exit(3);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(err[1]);
  close(out[1]);
  // The log first: the child only writes its result as it ends, a few bytes a pipe always takes.
  ChildRun run;
  run.lines = GameLines(DrainAndClose(err[0]));
  run.result = DrainAndClose(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace zorvane::testing
