// A log, index or journal beside the store that is not a regular file: a named pipe, a device, a
// folder, a link to nothing. Nothing beside the store is ever opened, moved or replaced; the
// store itself is read and played on, and the run's changes are not kept.
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/platform/store_test_support.h"
#include "tests/support/filled_pipe.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;
using ::zorvane::testing::FilledPipe;
using ::zorvane::testing::Flat;
using ::zorvane::testing::Flatten;
using ::zorvane::testing::FolderListing;
using ::zorvane::testing::LogLines;
using ::zorvane::testing::ReadBytes;
using ::zorvane::testing::WithSuffix;

constexpr const char* SIDE_TROUBLE =
    "Progress is kept until the game closes: a file beside the save file can't be used";
constexpr const char* UNUSABLE = "Progress is kept until the game closes: the save file can't be used";
// A pipe that is read from hands out its bytes: FilledPipe's 512 still waiting show it never was.
constexpr int PIPE_BYTES = 512;

struct SideThing {
  const char* name;
  const char* suffix;
  enum Kind { Fifo, LinkToFifo, Folder, DanglingLink, Device } kind;
  // A character device with these numbers (only root may make one).
  unsigned major, minor;
  const char* says;
};

const SideThing SIDE_THINGS[] = {
    {"FifoAsLog", "-wal", SideThing::Fifo, 0, 0, "is a named pipe (FIFO)"},
    {"FifoAsIndex", "-shm", SideThing::Fifo, 0, 0, "is a named pipe (FIFO)"},
    {"FifoAsJournal", "-journal", SideThing::Fifo, 0, 0, "is a named pipe (FIFO)"},
    {"LinkToAFifoAsLog", "-wal", SideThing::LinkToFifo, 0, 0, "is a named pipe (FIFO)"},
    {"FolderAsLog", "-wal", SideThing::Folder, 0, 0, "is a folder"},
    {"FolderAsIndex", "-shm", SideThing::Folder, 0, 0, "is a folder"},
    {"DanglingLinkAsLog", "-wal", SideThing::DanglingLink, 0, 0, "is a link to nothing"},
    {"DanglingLinkAsJournal", "-journal", SideThing::DanglingLink, 0, 0, "is a link to nothing"},
    // Made in the test's folder with the numbers of /dev/zero and /dev/full, so
    // the system's own are never at risk of being opened as a log or renamed.
    {"DeviceLikeDevZeroAsLog", "-wal", SideThing::Device, 1, 5, "is a character device"},
    {"DeviceLikeDevFullAsIndex", "-shm", SideThing::Device, 1, 7, "is a character device"},
};

void PrintTo(const SideThing& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsSideFile : public ::testing::TestWithParam<SideThing> {
 protected:
  void SetUp() override { folder_.KeepIfFailed(); }

  // The store as a clean exit leaves it: nothing beside it.
  void MakeStore() {
    auto store = OpenSqlitePreferenceStore(file_);
    store->SetInt("level", 4);
    store->SetString("arrangement", "RGB");
  }

  // Puts the case's thing beside the store; false (with the test skipped) when it cannot be made here.
  bool PutBeside(const SideThing& c) {
    const fs::path at = WithSuffix(file_, c.suffix);
    switch (c.kind) {
      case SideThing::Fifo: pipe_.emplace(at); return pipe_->made();
      case SideThing::LinkToFifo:
        pipe_.emplace(folder_ / "elsewhere");
        fs::create_symlink(folder_ / "elsewhere", at);
        return pipe_->made();
      case SideThing::Folder: return fs::create_directory(at);
      case SideThing::DanglingLink: fs::create_symlink(folder_ / "nowhere", at); return true;
      case SideThing::Device:
        if (geteuid() != 0) {
          skipped_ = "only root may make a device node";
          return false;
        }
        if (mknod(at.c_str(), S_IFCHR | 0666, makedev(c.major, c.minor)) != 0) {
          skipped_ = "this system lets no one make a device node here: "s + std::strerror(errno);
          return false;
        }
        return true;
    }
    return false;
  }

  ::zorvane::testing::TestFolder folder_;
  const fs::path file_ = folder_ / "prefs.sqlite";
  std::optional<FilledPipe> pipe_;
  std::string skipped_;
};

TEST_P(SqlitePrefsSideFile, TheStoreIsReadAloneAndNothingBesideItIsTouched) {
  const SideThing& c = GetParam();
  MakeStore();
  const std::string bytes = ReadBytes(file_);
  if (!PutBeside(c)) {
    if (!skipped_.empty()) GTEST_SKIP() << skipped_;
    FAIL() << "could not put " << c.name << " beside the store";
  }
  const std::vector<std::string> before = FolderListing(folder_);

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], ::testing::StartsWith("zorvane: warning: prefs: " + file_.string() + ": " +
                                              WithSuffix(file_, c.suffix).string() + " beside it " + c.says));
  EXPECT_THAT(lines[0], HasSubstr("which the game never opens"));
  EXPECT_THAT(lines[0], HasSubstr("the 2 preferences in it"));
  EXPECT_THAT(lines[0], HasSubstr("its latest changes, if a log held any, could not be read"));
  EXPECT_THAT(lines[0], HasSubstr("changes will not be kept"));
  EXPECT_EQ(Flatten(store->Entries()), (Flat{{"arrangement", "RGB"s}, {"level", 4}}));
  EXPECT_EQ(store->Trouble(), SIDE_TROUBLE);

  // Played on as any store, in memory.
  store->SetInt("level", 5);
  store->DeleteKey("arrangement");
  store->Save();
  store->CatchUp();
  EXPECT_EQ(Flatten(store->Entries()), (Flat{{"level", 5}}));
  EXPECT_FALSE(store->Finish());
  store.reset();

  EXPECT_EQ(FolderListing(folder_), before);
  EXPECT_EQ(ReadBytes(file_), bytes);
  if (pipe_) {
    EXPECT_EQ(pipe_->Unread(), PIPE_BYTES);
  }

  // Once the thing is gone, the store is as the run found it.
  fs::remove(WithSuffix(file_, c.suffix));
  LogLines later;
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"arrangement", "RGB"s}, {"level", 4}}));
  EXPECT_THAT(later.Take(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqlitePrefsSideFile, ::testing::ValuesIn(SIDE_THINGS),
                         [](const ::testing::TestParamInfo<SideThing>& p) { return p.param.name; });

// A killed game leaves its latest change in the log; with a pipe where the
// log's index goes, only what the file itself holds is read, and the log stays
// as it was for a run that can read it.
TEST(SqlitePrefsSideFileLog, ALogAKilledGameLeftIsNeitherReadNorLost) {
  ::zorvane::testing::TestFolder folder;
  const fs::path file = folder / "prefs.sqlite";
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    auto store = OpenSqlitePreferenceStore(file);
    store->SetInt("level", 4);
    store->Save();  // into the file itself
    store->SetInt("level", 12);  // in the log only
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFSIGNALED(status));
  const fs::path log = WithSuffix(file, "-wal"), index = WithSuffix(file, "-shm");
  ASSERT_TRUE(fs::is_regular_file(log));
  // The index is only ever rebuilt from the log; a pipe takes its place.
  fs::remove(index);
  const FilledPipe pipe(index);
  ASSERT_TRUE(pipe.made());
  const std::string logBytes = ReadBytes(log), fileBytes = ReadBytes(file);

  LogLines lines;
  auto store = OpenSqlitePreferenceStore(file);
  EXPECT_EQ(Flatten(store->Entries()), (Flat{{"level", 4}}));
  EXPECT_EQ(store->Trouble(), SIDE_TROUBLE);
  store.reset();
  const std::vector<std::string> said = lines.Take();
  ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
  EXPECT_THAT(said[0], HasSubstr(index.string() + " beside it is a named pipe (FIFO)"));
  EXPECT_EQ(ReadBytes(log), logBytes);
  EXPECT_EQ(ReadBytes(file), fileBytes);
  EXPECT_EQ(pipe.Unread(), PIPE_BYTES);
  EXPECT_EQ(fs::status(index).type(), fs::file_type::fifo);

  fs::remove(index);
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file)->Entries()), (Flat{{"level", 12}}));
}

// With no store yet, none can be made beside a pipe where its log would go.
TEST(SqlitePrefsSideFileLog, NoStoreIsMadeBesideAPipeWhereItsLogGoes) {
  ::zorvane::testing::TestFolder folder;
  const fs::path file = folder / "prefs.sqlite";
  const FilledPipe pipe(WithSuffix(file, "-wal"));
  ASSERT_TRUE(pipe.made());
  const std::vector<std::string> before = FolderListing(folder);

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], ::testing::StartsWith("zorvane: error: prefs: cannot keep preferences in " + file.string()));
  EXPECT_THAT(lines[0], HasSubstr("-wal beside it is a named pipe (FIFO), so no store can be made there"));
  EXPECT_THAT(lines[0], HasSubstr("memory for this run only"));
  EXPECT_EQ(store->Trouble(), UNUSABLE);
  store->SetInt("level", 1);
  EXPECT_EQ(store->GetInt("level"), 1);
  EXPECT_FALSE(store->Finish());
  store.reset();
  EXPECT_EQ(FolderListing(folder), before);
  EXPECT_EQ(pipe.Unread(), PIPE_BYTES);
}

}  // namespace
}  // namespace zorvane
