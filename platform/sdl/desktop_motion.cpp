// Asking the desktop for its animation setting, off the game's thread.
#include "platform/sdl/desktop_motion.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace zorvane {
namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Runs `command` with its output to a pipe and reads at most a little of it;
// nothing when it cannot be run or ends in failure.
std::optional<std::string> RunAndRead(const std::vector<std::string>& command, std::atomic<int>& child) {
  if (command.empty()) return std::nullopt;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A group of its own, so that a stop reaches whatever it started too (a
  // child still holding the pipe would keep the read waiting).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  child.store(pid);
  std::string printed;
  char buffer[64];
  for (;;) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The answer is one word; a program that talks on is not it.
    if (printed.size() < 256) printed.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  // Told to stop no more once it has ended: until it is reaped below its
  // number stays its own, so a late stop cannot reach another program.
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  child.store(0);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return printed;
}

}  // namespace

std::optional<bool> ReducedMotionFromEnableAnimations(std::string_view printed) {
  const std::string_view word = Trimmed(printed);
  if (word == "true") return false;
  if (word == "false") return true;
  return std::nullopt;
}

std::vector<std::string> DesktopMotionQuery::GnomeCommand() {
  return {"gsettings", "get", "org.gnome.desktop.interface", "enable-animations"};
}

DesktopMotionQuery::DesktopMotionQuery(std::vector<std::string> command) : command_(std::move(command)) {}

DesktopMotionQuery::~DesktopMotionQuery() {
  if (!thread_.joinable()) return;
  // The game is closing: a program still thinking is not waited for.
  if (const int pid = shared_->child.load(); pid > 0) kill(-pid, SIGTERM);
  thread_.join();
}

void DesktopMotionQuery::Start() {
  if (thread_.joinable() || shared_->state.load() != 0) return;
  thread_ = std::thread([command = command_, shared = shared_] {
    const std::optional<std::string> printed = RunAndRead(command, shared->child);
    const std::optional<bool> reduced = printed ? ReducedMotionFromEnableAnimations(*printed) : std::nullopt;
    shared->state.store(reduced.value_or(false) ? 2 : 1);
  });
}

std::optional<bool> DesktopMotionQuery::Poll() const {
  const int state = shared_->state.load();
  if (state == 0) return std::nullopt;
  return state == 2;
}

}  // namespace zorvane
