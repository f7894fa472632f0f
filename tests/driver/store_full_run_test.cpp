// The game binary on a disk with no room for its store: a child whose file size limit keeps its
// files from growing, as a full disk does. The store is read and played on, and the exit status
// says the run's changes were not saved.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/driver_options.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

using ::testing::HasSubstr;

struct Ran {
  int status = -1;
  std::string out, err;
};

// Runs the game headless on `store`; with `limit`, no file of its may grow
// past that many bytes. Its output goes to pipes, which no limit stops.
Ran RunGame(const testing::TestFolder& folder, const std::string& store, std::vector<std::string> args,
            rlim_t limit = RLIM_INFINITY) {
  args.insert(args.begin(), {ZORVANE_BINARY, "--headless", "--scene", "EasyScene", "--seconds", "0.1", "--prefs", store});
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const std::string home = folder.Home().string();
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(out[0]);
    close(err[0]);
    // A write past the limit then fails as on a full disk, rather than ending the game.
    signal(SIGXFSZ, SIG_IGN);
    rlimit size{};
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = limit;
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(125);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(126);
  }
  close(out[1]);
  close(err[1]);
  // The state dump comes out as the run ends; the log lines before it are few.
  Ran ran;
  ran.out = testing::DrainAndClose(out[0]);
  ran.err = testing::DrainAndClose(err[0]);
  int raw = 0;
  waitpid(child, &raw, 0);
  ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return ran;
}

// A player who finished the tutorial starts the game on a full disk: the
// board opens as their own, not as a first run, and the run says, by its
// status too, that its changes could not be saved.
TEST(StoreFullRun, TheStoreIsPlayedOnAndTheRunSaysItsChangesWereNotSaved) {
  testing::TestFolder folder;
  const std::string store = (folder / "prefs.sqlite").string();
  const Ran first = RunGame(folder, store, {"--set", "v1.0-tutorial=1", "--set", "level=4"});
  ASSERT_EQ(first.status, 0) << first.err;

  // Room for neither the index beside the log nor the log itself.
  const Ran full = RunGame(folder, store, {"--set", "level=5", "--dump-state", "-"}, 16384);
  EXPECT_EQ(full.status, EXIT_PREFS_NOT_SAVED) << full.err;
  EXPECT_THAT(full.err, HasSubstr("zorvane: warning: prefs: cannot open " + store + " for writing: the disk is full"));
  EXPECT_THAT(full.err, HasSubstr("this run's changes were not all saved"));
  const auto state = testing::JsonReader::Parse(full.out);
  ASSERT_TRUE(state) << full.out;
  EXPECT_EQ(state->Find("board")->Find("state")->Str(), "Regular");
  const testing::Json* prefs = state->Find("prefs");
  ASSERT_TRUE(prefs && prefs->Find("v1.0-tutorial") && prefs->Find("level")) << full.out;
  EXPECT_EQ(prefs->Find("v1.0-tutorial")->Number(), 1);
  EXPECT_EQ(prefs->Find("level")->Number(), 5);

  // The store is as the last run with room left it.
  const Ran after = RunGame(folder, store, {"--dump-state", "-"});
  ASSERT_EQ(after.status, 0) << after.err;
  const auto kept = testing::JsonReader::Parse(after.out);
  ASSERT_TRUE(kept) << after.out;
  const testing::Json* keptPrefs = kept->Find("prefs");
  ASSERT_TRUE(keptPrefs && keptPrefs->Find("v1.0-tutorial") && keptPrefs->Find("level")) << after.out;
  EXPECT_EQ(keptPrefs->Find("level")->Number(), 4);
  EXPECT_EQ(keptPrefs->Find("v1.0-tutorial")->Number(), 1);
  EXPECT_THAT(after.err, ::testing::Not(HasSubstr("prefs:")));
}

}  // namespace
}  // namespace zorvane
