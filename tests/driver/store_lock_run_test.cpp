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
#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;

// A program that keeps the store to itself, readers shut out too: a child process holding the
// pending byte and the shared range of the file, as SQLite locks it. It lets go after
// `releaseAfterMs`, or when the holder goes.
class ExclusiveLock {
 public:
  ExclusiveLock(const fs::path& file, int releaseAfterMs) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release_[1]);
      const int fd = open(file.c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      lock.l_start = 0x40000000;
      lock.l_len = 512;
      const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(1);
      if (releaseAfterMs >= 0) {
        usleep(static_cast<useconds_t>(releaseAfterMs) * 1000);
        _exit(0);
      }
      char ignored;
      while (read(release_[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release_[0]);
    char held = 'n';
    held_ = pid_ > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
    close(ready[0]);
  }
  ~ExclusiveLock() { Release(); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (pid_ <= 0) return;
    close(release_[1]);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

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
    const std::string command = testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY) + " --headless --seconds 0.1 --prefs " +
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
    ExclusiveLock other(Path("prefs.sqlite"), c.releaseAfterMs);
    ASSERT_TRUE(other.Held());
    EXPECT_EQ(Run("--set level=5"), c.status) << ReadFile(Path("out"));
    EXPECT_NE(ReadFile(Path("out")).find(c.says), std::string::npos) << ReadFile(Path("out"));
  }
  EXPECT_EQ(StoredLevel(), c.levelAfter) << ReadFile(Path("out"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreLockRun, ::testing::ValuesIn(LOCKED_RUNS),
                         [](const ::testing::TestParamInfo<LockedRun>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
