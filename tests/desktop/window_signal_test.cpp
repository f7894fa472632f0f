// Signals that ask the game to end: the window closes as its close button does, the store saved and
// closed; a headless run stops at once, as any batch job does.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/desktop_env.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::ReadFile;

struct Ended {
  std::optional<int> status;  // the exit status, when the game exited
  std::optional<int> signal;  // the signal that ended it, when one did
};

// Runs the game with `args`, its output into `log`, with every signal as a terminal gives it; once
// `ready` exists, sends `sig` and waits for the game to end.
Ended SignalWhenReady(const std::vector<std::string>& args, const fs::path& log, const fs::path& ready, int sig) {
  std::vector<std::string> copies = args;
  std::string binary = ZORVANE_BINARY;
  std::vector<char*> argv = {binary.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t game = fork();
  if (game == 0) {
    // A shell starts background jobs with SIGINT and SIGQUIT ignored; a player's terminal does not.
    for (const int s : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) ::signal(s, SIG_DFL);
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Ended ended;
  if (game < 0) return ended;
  int raw = 0;
  bool sent = false;
  for (;;) {
    const pid_t done = waitpid(game, &raw, sent ? 0 : WNOHANG);
    if (done == game) break;
    if (done < 0) return ended;
    if (!sent && fs::exists(ready)) {
      kill(game, sig);
      sent = true;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(raw)) ended.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) ended.signal = WTERMSIG(raw);
  return ended;
}

// The game time a window run reports it played, or -1.
double PlayedSeconds(const std::string& log) {
  const size_t at = log.find("frames (");
  return at == std::string::npos ? -1 : std::atof(log.c_str() + at + 8);
}

struct SignalCase {
  const char* name;
  int signal;
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class WindowSignal : public ::testing::TestWithParam<SignalCase> {
 protected:
  fs::path At(const std::string& name) const { return root_ / name; }
  ::zorvane::testing::TestFolder root_;
};

// Long before the run's own end the signal closes the window: status 0, the store's log folded
// back in and gone, and the next start finds what the run stored.
TEST_P(WindowSignal, ClosesTheWindowWithTheStoreSaved) {
  const SignalCase& c = GetParam();
  const double seconds = 60;
  // The recording's first line is written once the window is up and listening.
  const Ended ended = SignalWhenReady({"--scene", "EasyScene", "--screen", "360x640", "--prefs", At("prefs.sqlite"),
                                       "--set-text", "kept=yes", "--seconds", std::to_string(seconds), "--record",
                                       At("play.replay")},
                                      At("window.log"), At("play.replay"), c.signal);
  const std::string log = ReadFile(At("window.log"));
  ASSERT_EQ(ended.signal, std::nullopt) << log;
  EXPECT_EQ(ended.status, 0) << log;
  const double played = PlayedSeconds(log);
  EXPECT_GE(played, 0) << log;
  EXPECT_LT(played, seconds) << "the run went on to its end:\n" << log;
  EXPECT_FALSE(fs::exists(At("prefs.sqlite-wal"))) << "the store was not closed";

  const std::string command = ::zorvane::testing::OwnHome(root_) + ::zorvane::testing::ShellQuote(ZORVANE_BINARY) +
                              " --headless --seconds 0 --prefs " + ::zorvane::testing::ShellQuote(At("prefs.sqlite")) +
                              " --dump-state " + ::zorvane::testing::ShellQuote(At("state.json")) + " 2>" +
                              ::zorvane::testing::ShellQuote(At("check.log")) + " </dev/null";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(At("check.log"));
  const auto state = testing::JsonReader::Parse(ReadFile(At("state.json")));
  ASSERT_TRUE(state);
  const testing::Json* kept = state->Find("prefs")->Find("kept");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Str(), "yes");
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowSignal,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"HangUp", SIGHUP}, SignalCase{"Quit", SIGQUIT}),
                         [](const auto& p) { return std::string(p.param.name); });

// A headless run that draws screenshots opens SDL for its offscreen view; Ctrl+C still stops it,
// cleanly and at once, rather than becoming a quit event no one reads while the run plays on.
TEST(HeadlessSignal, AnInterruptStopsARunThatDrawsOffscreen) {
  const ::zorvane::testing::TestFolder root;
  // The store is opened once the offscreen view is up.
  const Ended ended = SignalWhenReady({"--headless", "--scene", "EasyScene", "--screen", "90x160", "--fps", "1000",
                                       "--seconds", "120", "--screenshot", "119:" + (root / "late.png").string(),
                                       "--prefs", (root / "prefs.sqlite").string()},
                                      root / "run.log", root / "prefs.sqlite-wal", SIGINT);
  EXPECT_EQ(ended.signal, std::nullopt) << ReadFile(root / "run.log");
  EXPECT_EQ(ended.status, 0) << ReadFile(root / "run.log");
  EXPECT_FALSE(fs::exists(root / "late.png"));
  EXPECT_FALSE(fs::exists(root / "prefs.sqlite-wal")) << "the store was not closed";
}

}  // namespace
}  // namespace zorvane
