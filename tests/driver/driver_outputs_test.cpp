// Where the game binary's outputs land: through links, into pipes and devices, never over what the run reads.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/replay_recorder.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;

struct ShellResult {
  int status = -1;
  std::string err;
};

// The test's folder is the working directory of every command, so cases
// can spell paths as a player would.
class DriverOutputs : public ::testing::Test {
 protected:
  fs::path At(const std::string& name) const { return root_ / name; }

  static std::string Game(const std::vector<std::string>& args) {
    std::string command = ShellQuote(ZORVANE_BINARY);
    for (const std::string& a : ::zorvane::testing::OnBoard(args)) command += " " + ShellQuote(a);
    return command;
  }
  // `command` runs in the folder with stderr captured; stdout is its own
  // business (the default is a file of the folder's).
  ShellResult Shell(const std::string& command) const {
    const std::string full = "cd " + ShellQuote(root_.path().string()) + " && { " + command + " ; } 2>" +
                             ShellQuote((root_ / ".stderr").string()) + " </dev/null";
    const int raw = std::system(full.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(root_ / ".stderr")};
  }
  ShellResult Run(const std::vector<std::string>& args) const {
    return Shell(Game(args) + " >" + ShellQuote((root_ / ".stdout").string()));
  }

  // Every name of the folder and what it holds (a link by its text), but
  // the captured output.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      const std::string name = e.path().lexically_relative(root_).string();
      if (name == ".stderr" || name == ".stdout") continue;
      out[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string()
                  : e.is_regular_file() ? ReadFile(e.path())
                                        : std::string("<other>");
    }
    return out;
  }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(At(name), std::ios::binary) << text;
  }
  static bool IsStateDump(const std::string& text) {
    const auto json = testing::JsonReader::Parse(text);
    return json && json->Find("frames");
  }

  // Folders a case locks are made writable again as it goes.
  ::zorvane::testing::TestFolder root_;
};

struct ClashCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};
void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class OutputOverAnInput : public DriverOutputs, public ::testing::WithParamInterface<ClashCase> {};

// The store, its side files, the replay and the other outputs are found
// however they are spelled; the run is refused before it starts and every
// file is as it was, so the next start still has every preference.
TEST_P(OutputOverAnInput, IsRefusedBeforeTheRunAndTouchesNothing) {
  const ClashCase& c = GetParam();
  ASSERT_EQ(Run({"--headless", "--seconds", "0", "--prefs", "prefs.sqlite", "--set-text", "kept=yes"}).status, 0);
  WriteFile("play.replay", "0.1 down 10 10\n0.2 up 10 10\n");
  fs::create_hard_link(At("play.replay"), At("hard.replay"));
  fs::create_symlink("prefs.sqlite", At("store-link"));
  fs::create_directories(At("xdg/zorvane"));
  const auto before = Snapshot();
  // XDG_DATA_HOME places the player's own store, for the window runs.
  const ShellResult r = Shell("XDG_DATA_HOME=" + ShellQuote(At("xdg").string()) + " " + Game(c.args) + " >/dev/null");
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_THAT(r.err, HasSubstr(c.message));
  EXPECT_EQ(Snapshot(), before);

  const ShellResult after = Run({"--headless", "--seconds", "0", "--prefs", "prefs.sqlite", "--dump-state", "s.json"});
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_THAT(ReadFile(At("s.json")), HasSubstr("\"kept\":\"yes\""));
  EXPECT_THAT(after.err, ::testing::Not(HasSubstr("moved")));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OutputOverAnInput,
    ::testing::Values(
        ClashCase{"StateDumpOverTheStore",
                  {"--headless", "--prefs", "prefs.sqlite", "--dump-state", "prefs.sqlite"},
                  "--dump-state: 'prefs.sqlite' is the preference store (--prefs 'prefs.sqlite')"},
        ClashCase{"LayoutDumpOverTheStoreSpelledOtherwise",
                  {"--headless", "--prefs", "./prefs.sqlite", "--dump-layout", "xdg/../prefs.sqlite"},
                  "--dump-layout: 'xdg/../prefs.sqlite' is the preference store"},
        ClashCase{"DumpOverALinkToTheStore",
                  {"--headless", "--prefs", "prefs.sqlite", "--dump-state", "store-link"},
                  "is the preference store"},
        ClashCase{"DumpOverTheStoresLog",
                  {"--headless", "--prefs", "prefs.sqlite", "--dump-state", "prefs.sqlite-wal"},
                  "is a file SQLite keeps beside the preference store"},
        ClashCase{"ScreenshotOverTheReplay",
                  {"--headless", "--replay", "play.replay", "--screenshot", "0.1:hard.replay"},
                  "--screenshot: 'hard.replay' is the replay (--replay 'play.replay')"},
        ClashCase{"RecordingOverTheReplay",
                  {"--replay", "play.replay", "--record", "play.replay"},
                  "--record: 'play.replay' is the replay"},
        ClashCase{"RecordingOverThePlayersOwnStore",
                  {"--record", "xdg/zorvane/prefs.sqlite"},
                  "is the preference store (the player's store"},
        ClashCase{"DumpOverTheStoresLock",
                  {"--headless", "--prefs", "prefs.sqlite", "--dump-state", "prefs.sqlite.lock"},
                  "is the lock file of the preference store (--prefs 'prefs.sqlite')"},
        ClashCase{"TwoDumpsInOneFile",
                  {"--headless", "--dump-layout", "out.json", "--dump-state", "./out.json"},
                  "--dump-state: './out.json' is also where --dump-layout writes ('out.json')"},
        ClashCase{"TwoScreenshotsInOneFile",
                  {"--headless", "--screenshot", "0:a.png", "--screenshot", "1:a.png"},
                  "--screenshot: 'a.png' is also where --screenshot writes"}),
    [](const auto& p) { return std::string(p.param.name); });

struct IntoTheStoreCase {
  const char* name;
  std::vector<std::string> args;  // besides the store
  const char* message;
};
void PrintTo(const IntoTheStoreCase& c, std::ostream* os) { *os << c.name; }

class OutputIntoTheOpenStore : public DriverOutputs, public ::testing::WithParamInterface<IntoTheStoreCase> {};

// Once the store is open, a descriptor's name (/dev/fd/3, /proc/self/fd/3)
// leads into it or into a file SQLite keeps beside it, which no check before
// the run can see. The write itself finds it: the run ends with status 1 and
// the next start finds every preference where it was.
TEST_P(OutputIntoTheOpenStore, IsRefusedAtTheWriteAndTheStoreKeepsEveryPreference) {
  const IntoTheStoreCase& c = GetParam();
  ASSERT_EQ(Run({"--headless", "--seconds", "0", "--prefs", "prefs.sqlite", "--set-text", "kept=yes"}).status, 0);
  std::vector<std::string> args = {"--headless", "--seconds", "0.2", "--prefs", "prefs.sqlite"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  // Every descriptor past stderr closed, so the game numbers its own from 3:
  // the store's lock file, the lock's watch (an inotify and a wake-up pipe),
  // then the store, its log and its index.
  const ShellResult r = Shell("exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; " + Game(args) + " >/dev/null");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_THAT(r.err, HasSubstr(c.message));
  EXPECT_THAT(r.err, HasSubstr("which this run has open, and writing there would destroy it"));

  const ShellResult after = Run({"--headless", "--seconds", "0", "--prefs", "prefs.sqlite", "--dump-state", "s.json"});
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_THAT(ReadFile(At("s.json")), HasSubstr("\"kept\":\"yes\""));
  EXPECT_THAT(after.err, ::testing::Not(HasSubstr("moved")));
  for (const auto& e : fs::directory_iterator(root_.path()))
    EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OutputIntoTheOpenStore,
    ::testing::Values(IntoTheStoreCase{"StateDumpToDevFd", {"--dump-state", "/dev/fd/3"},
                                       "--dump-state: not writing '/dev/fd/3': it is "},
                      IntoTheStoreCase{"StateDumpToProcSelfFd", {"--dump-state", "/proc/self/fd/3"},
                                       "--dump-state: not writing '/proc/self/fd/3': it is "},
                      IntoTheStoreCase{"LayoutDumpToTheStore", {"--dump-layout", "/dev/fd/7"},
                                       "--dump-layout: not writing '/dev/fd/7': it is the preference store"},
                      IntoTheStoreCase{"StateDumpToTheStoresLog", {"--dump-state", "/dev/fd/8"},
                                       "--dump-state: not writing '/dev/fd/8': it is "},
                      IntoTheStoreCase{"StateDumpToTheStoresIndex", {"--dump-state", "/proc/self/fd/9"},
                                       "--dump-state: not writing '/proc/self/fd/9': it is "},
                      IntoTheStoreCase{"Screenshot", {"--screenshot", "0.1:/dev/fd/3"},
                                       "not writing '/dev/fd/3': it is "}),
    [](const auto& p) { return std::string(p.param.name); });

// /dev/stdout is the stream the shell set up: a pipe gets the dump, a file
// opened for appending keeps what it held (the same file, not a new one).
TEST_F(DriverOutputs, DevStdoutWritesIntoTheStreamAsItStands) {
  const std::vector<std::string> args = {"--headless", "--seconds", "0.1", "--dump-state", "/dev/stdout"};
  ShellResult r = Shell(Game(args) + " | cat >piped.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(IsStateDump(ReadFile(At("piped.json")))) << ReadFile(At("piped.json"));

  WriteFile("log.txt", "before\n");
  fs::create_hard_link(At("log.txt"), At("witness.txt"));
  r = Shell(Game(args) + " >>log.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string log = ReadFile(At("log.txt"));
  EXPECT_EQ(log.rfind("before\n", 0), 0u) << log;
  EXPECT_TRUE(IsStateDump(log.substr(7))) << log;
  EXPECT_TRUE(fs::equivalent(At("log.txt"), At("witness.txt")));
  EXPECT_TRUE(fs::is_symlink("/dev/stdout") || !fs::exists("/dev/stdout"));
}

TEST_F(DriverOutputs, ALinkStaysALinkAndItsTargetKeepsItsMode) {
  fs::create_directories(At("real"));
  WriteFile("real/state.json", "old");
  fs::permissions(At("real/state.json"), fs::perms(0640));
  fs::create_symlink("real/state.json", At("state.json"));
  fs::create_symlink("real/made.json", At("layout.json"));  // dangling: the dump makes its target
  const ShellResult r =
      Run({"--headless", "--seconds", "0.1", "--dump-state", "state.json", "--dump-layout", "layout.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(At("state.json")));
  EXPECT_TRUE(fs::is_symlink(At("layout.json")));
  EXPECT_TRUE(IsStateDump(ReadFile(At("real/state.json"))));
  EXPECT_EQ(fs::status(At("real/state.json")).permissions(), fs::perms(0640));
  EXPECT_NE(ReadFile(At("real/made.json")), "");
  // No temporary file is left anywhere.
  EXPECT_EQ(Snapshot().size(), 5u) << ::testing::PrintToString(Snapshot());
}

TEST_F(DriverOutputs, APipeGetsTheDumpAndStaysAPipe) {
  ASSERT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
  // The reader waits for a writer; should the game never open the pipe, the
  // timeout only keeps a broken build from hanging the suite.
  const ShellResult r =
      Shell("timeout 120 cat pipe >from-pipe.json & " +
            Game({"--headless", "--seconds", "0.1", "--dump-state", "pipe"}) + " >/dev/null; status=$?; wait; exit $status");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(IsStateDump(ReadFile(At("from-pipe.json"))));
  EXPECT_EQ(fs::status(At("pipe")).type(), fs::file_type::fifo);
}

// A device that takes the open but no bytes: the run says why, with status 1.
TEST_F(DriverOutputs, AWriteThatFailsSaysWhy) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const ShellResult r = Run({"--headless", "--seconds", "0.1", "--dump-state", "/dev/full"});
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr("--dump-state: cannot write '/dev/full' (No space left on device)"));
  EXPECT_EQ(fs::status("/dev/full").type(), fs::file_type::character);
}

// Found before the run, with status 2 and the system's reason, not after
// the whole run with status 1.
TEST_F(DriverOutputs, AnOutputFolderThatTakesNoFilesIsRefusedBeforeTheRun) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write in any folder";
  fs::create_directories(At("locked"));
  fs::permissions(At("locked"), fs::perms(0555));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--dump-state", "locked/state.json"},
        std::vector<std::string>{"--headless", "--dump-layout", "locked/layout.json"},
        std::vector<std::string>{"--headless", "--screenshot", "1:locked/shot.png"},
        std::vector<std::string>{"--record", "locked/play.replay"}}) {
    std::vector<std::string> withStore = args;
    withStore.insert(withStore.end(), {"--prefs", "prefs.sqlite"});
    const ShellResult r = Run(withStore);
    EXPECT_EQ(r.status, 2) << r.err;
    const std::string flag = args[0] == "--headless" ? args[1] : args[0];
    EXPECT_THAT(r.err, HasSubstr(flag + ": cannot write in the folder 'locked'"));
    EXPECT_THAT(r.err, HasSubstr("Permission denied"));
    EXPECT_FALSE(fs::exists(At("prefs.sqlite"))) << "the run started";
  }
}

// The recording goes out line by line, so it cannot be written whole; sent
// to /dev/stdout it still joins the stream instead of emptying its file.
TEST_F(DriverOutputs, ARecordingToDevStdoutAppendsToTheStream) {
  WriteFile("log.txt", "before\n");
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  const int appending = ::open(At("log.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(appending, 0);
  ::dup2(appending, STDOUT_FILENO);
  ::close(appending);
  std::string why;
  {
    std::unique_ptr<ReplayRecorder> recorder = ReplayRecorder::Open("/dev/stdout", &why);
    if (recorder) recorder->Record(0.5, PointerAction::Down, {10, 20}, 100);
  }
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_EQ(why, "");
  EXPECT_EQ(ReadFile(At("log.txt")), "before\n0.500000 down 10.00 80.00\n");
}

}  // namespace
}  // namespace zorvane
