// The game binary running beside the test, as a second player's game would:
// started with its own home folder, its output into a file, and ended with
// SIGTERM (as a player closing it) when the test is done with it. And the
// test's one way of waiting for another process: a condition, checked again
// and again until it holds or a generous limit passes.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_folder.h"

namespace zorvane::testing {

class BackgroundGame {
 public:
  BackgroundGame(const std::string& binary, const std::vector<std::string>& args, const TestFolder& folder,
                 const std::filesystem::path& output) {
    std::vector<std::string> all = {binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::filesystem::path home = folder.Home();
    pid_ = fork();
    if (pid_ == 0) {
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
      const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int in = ::open("/dev/null", O_RDONLY);
      if (fd < 0 || in < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0 || dup2(in, STDIN_FILENO) < 0)
        _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }

  // A game the test left running is stopped hard: it is no use to anyone.
  ~BackgroundGame() {
    if (pid_ <= 0 || ended_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

  BackgroundGame(const BackgroundGame&) = delete;
  BackgroundGame& operator=(const BackgroundGame&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (pid_ <= 0 || ended_) return false;
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) != pid_) return true;
    Ended(raw);
    return false;
  }

  // Asks the game to end, as closing it does, and waits; its exit status,
  // or -1 when it did not exit by itself.
  int End() {
    if (Running()) kill(pid_, SIGTERM);
    return Wait();
  }

  int Wait() {
    if (pid_ <= 0) return -1;
    if (!ended_) {
      int raw = 0;
      if (waitpid(pid_, &raw, 0) == pid_) Ended(raw);
    }
    return status_;
  }

 private:
  void Ended(int raw) {
    ended_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// Checks `condition` until it holds (true) or `limit` passes (false).
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(90)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace zorvane::testing
