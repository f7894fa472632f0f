// The game binary on a store another program keeps locked: it waits, and its exit status says
// whether the run's changes were saved.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/driver_options.h"
#include "tests/driver/json_reader.h"
#include "tests/support/file_lock.h"
#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::EXCLUSIVE;
using ::zorvane::testing::FileLockHolder;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;


struct LockedRun {
  const char* name;
  int releaseAfterMs;  // -1: only once the run is over
  int status;
  int levelAfter;
  const char* says;
};

const LockedRun LOCKED_RUNS[] = {
    // Past the 2 s a single wait once lasted, within the 5 s the game now waits.
    {"FreedWithinTheWait", 2500, 0, 5, "waiting up to 5 s to open it"},
    {"NeverFreed", -1, EXIT_PREFS_NOT_SAVED, 4, "this run's changes were not all saved"},
};

void PrintTo(const LockedRun& run, std::ostream* out) { *out << run.name; }

class StoreLockRun : public ::testing::TestWithParam<LockedRun> {
 protected:
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  int Run(const std::string& args) const {
    const std::string command = testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene EasyScene --seconds 0.1 --prefs " +
                                ShellQuote(Path("prefs.sqlite")) + " " + args + " >" + ShellQuote(Path("out")) +
                                " 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  int StoredLevel() const {
    if (Run("--dump-state " + ShellQuote(Path("state.json"))) != 0) return -1;
    const auto state = testing::JsonReader::Parse(ReadFile(Path("state.json")));
    const testing::Json* level = state ? state->Find("prefs")->Find("level") : nullptr;
    return level ? static_cast<int>(level->Number()) : -1;
  }

  testing::TestFolder root_;
};

TEST_P(StoreLockRun, WaitsForTheStoreAndSaysWhetherTheChangesWereSaved) {
  const LockedRun& c = GetParam();
  ASSERT_EQ(Run("--set level=4"), 0) << ReadFile(Path("out"));
  {
    // A program that keeps the store to itself, readers shut out too.
    FileLockHolder other(Path("prefs.sqlite"), EXCLUSIVE, c.releaseAfterMs);
    ASSERT_TRUE(other.held());
    EXPECT_EQ(Run("--set level=5"), c.status) << ReadFile(Path("out"));
    EXPECT_NE(ReadFile(Path("out")).find(c.says), std::string::npos) << ReadFile(Path("out"));
  }
  EXPECT_EQ(StoredLevel(), c.levelAfter) << ReadFile(Path("out"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreLockRun, ::testing::ValuesIn(LOCKED_RUNS),
                         [](const ::testing::TestParamInfo<LockedRun>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
