// A disk with no room for the store: at start-up (no room for the index SQLite keeps beside its log)
// and in the middle of play. Each game is a child process whose file size limit stops its files
// from growing, as a full disk does, and is lifted again when the test gives the disk room; or
// whose disk is a small file system of its own, with no inode left for a new file.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/platform/store_test_support.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::zorvane::testing::EventCounts;
using ::zorvane::testing::Flat;
using ::zorvane::testing::Flatten;
using ::zorvane::testing::PlayInChild;
using ::zorvane::testing::ReadBytes;
using ::zorvane::testing::SHORT_WAITS;

constexpr const char* FULL = "Progress can't be saved: the disk is full";

// No file of this process grows past `bytes` until Room() is called.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // Past the limit a write fails with EFBIG, as long as the signal that
    // would end the process is ignored (a full disk sends none).
    signal(SIGXFSZ, SIG_IGN);
    rlimit lower = before_;
    lower.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~FileSizeLimit() { Room(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool ok() const { return ok_; }
  void Room() { setrlimit(RLIMIT_FSIZE, &before_); }

 private:
  rlimit before_{};
  bool ok_ = false;
};

std::string Describe(const Flat& entries) {
  std::string out;
  for (const auto& [key, value] : entries) {
    out += (out.empty() ? "" : " ") + key + "=" +
           (std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value));
  }
  return out;
}

// When the disk has room again, if at all.
enum class Room { DuringPlay, AtFinish, Never };

struct FullCase {
  const char* name;
  Room room;
};

const FullCase FULL_CASES[] = {{"RoomDuringPlay", Room::DuringPlay}, {"RoomAtFinish", Room::AtFinish},
                               {"NoRoomAgain", Room::Never}};

void PrintTo(const FullCase& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsFullDisk : public ::testing::TestWithParam<FullCase> {
 protected:
  // Frees the disk as the case says, by `room`, plays on, and finishes;
  // says what the store told on the way.
  void EndOfPlay(PreferenceStore& store, const std::function<void()>& room, const EventCounts& events,
                 std::string& out) {
    store.Save();
    store.CatchUp();
    out += "trouble while full: " + store.Trouble() + "\n";
    if (GetParam().room == Room::DuringPlay) {
      room();
      store.CatchUp();
      out += "trouble once there is room: " + store.Trouble() + "\n";
    }
    if (GetParam().room == Room::AtFinish) room();
    out += std::string("finished: ") + (store.Finish() ? "saved" : "not saved") + "\n";
    out += "trouble at the end: " + store.Trouble() + "\n";
    out += "trouble changes: " + std::to_string(events.troubleChanges) + "\n";
  }

  // What EndOfPlay says when the case's disk had room again, or never did;
  // `told` is how often the trouble had changed before.
  std::string ExpectedEnd(int told) const {
    switch (GetParam().room) {
      case Room::DuringPlay:
        return "trouble while full: "s + FULL + "\ntrouble once there is room: \nfinished: saved\n"
               "trouble at the end: \ntrouble changes: " + std::to_string(told + 1) + "\n";
      case Room::AtFinish:
        return "trouble while full: "s + FULL + "\nfinished: saved\ntrouble at the end: \ntrouble changes: " +
               std::to_string(told + 1) + "\n";
      case Room::Never: break;
    }
    return "trouble while full: "s + FULL + "\nfinished: not saved\ntrouble at the end: " + FULL +
           "\ntrouble changes: " + std::to_string(told) + "\n";
  }

  ::zorvane::testing::TestFolder folder_;
  fs::path file_ = folder_ / "prefs.sqlite";
};

// The store is read as it lies and played on: a player who finished the
// tutorial does not see it again, and what the run changes reaches the file
// once there is room.
TEST_P(SqlitePrefsFullDisk, AtStartUpTheStoreIsReadAndTheRunsChangesAreHeldUntilThereIsRoom) {
  {
    auto store = OpenSqlitePreferenceStore(file_);
    store->SetInt("level", 4);
    store->SetInt("v1.0-tutorial", 1);
  }
  const std::string bytes = ReadBytes(file_);
  const auto run = PlayInChild([&] {
    // Less than the index beside the log needs, more than nothing.
    FileSizeLimit limit(1024);
    if (!limit.ok()) return "no file size limit"s;
    auto store = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
    EventCounts events(*store);
    std::string out = "read: " + Describe(Flatten(store->Entries())) + "\n";
    out += "trouble at start: " + store->Trouble() + "\n";
    store->SetInt("level", 5);
    store->SetString("v1.0Easy", "2-1-0");
    EndOfPlay(*store, [&] { limit.Room(); }, events, out);
    return out;
  });
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.result, "read: level=4 v1.0-tutorial=1\ntrouble at start: "s + FULL + "\n" + ExpectedEnd(0));
  ASSERT_EQ(run.lines.size(), 2u) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines[0], StartsWith("zorvane: warning: prefs: cannot open " + file_.string() +
                                       " for writing: the disk is full"));
  EXPECT_THAT(run.lines[0], HasSubstr("playing on the 2 preferences in it; this run's changes are held and "
                                      "written once there is room"));

  auto after = OpenSqlitePreferenceStore(file_);
  if (GetParam().room == Room::Never) {
    EXPECT_THAT(run.lines[1], StartsWith("zorvane: error: prefs: could not write 2 held changes to "));
    EXPECT_THAT(run.lines[1], HasSubstr("the disk is full"));
    EXPECT_EQ(Flatten(after->Entries()), (Flat{{"level", 4}, {"v1.0-tutorial", 1}}));
    after.reset();
    EXPECT_EQ(ReadBytes(file_), bytes);
  } else {
    EXPECT_THAT(run.lines[1], StartsWith("zorvane: info: prefs: the held changes reached "));
    EXPECT_EQ(Flatten(after->Entries()), (Flat{{"level", 5}, {"v1.0-tutorial", 1}, {"v1.0Easy", "2-1-0"s}}));
  }
}

// Twenty moves on a disk that has just filled: every one is held, the last
// of each key lands once there is room, and the player is told meanwhile.
TEST_P(SqlitePrefsFullDisk, MidPlayEveryChangeIsHeldUntilThereIsRoom) {
  const auto run = PlayInChild([&] {
    auto store = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
    EventCounts events(*store);
    store->SetInt("v1.0-tutorial", 1);
    FileSizeLimit limit(0);
    if (!limit.ok()) return "no file size limit"s;
    std::string out;
    for (int move = 1; move <= 20; ++move) {
      store->SetString("v1.0Easy", "after move " + std::to_string(move));
      store->SetInt("moves", move);
      if (move == 1) out += "trouble after the first move: " + store->Trouble() + "\n";
    }
    out += "played: " + Describe(Flatten(store->Entries())) + "\n";
    EndOfPlay(*store, [&] { limit.Room(); }, events, out);
    return out;
  });
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.result, "trouble after the first move: "s + FULL +
                            "\nplayed: moves=20 v1.0-tutorial=1 v1.0Easy=after move 20\n" + ExpectedEnd(1));
  ASSERT_EQ(run.lines.size(), 2u) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines[0], StartsWith("zorvane: warning: prefs: could not save 'v1.0Easy' in " + file_.string() +
                                       ": the disk is full"));
  EXPECT_THAT(run.lines[0], HasSubstr("the change is held and will be retried"));

  const Flat kept = Flatten(OpenSqlitePreferenceStore(file_)->Entries());
  if (GetParam().room == Room::Never) {
    EXPECT_THAT(run.lines[1], StartsWith("zorvane: error: prefs: could not write 2 held changes to "));
    EXPECT_EQ(kept, (Flat{{"v1.0-tutorial", 1}}));
  } else {
    EXPECT_EQ(run.lines[1], "zorvane: info: prefs: the held changes reached " + file_.string() + " (2 in all)");
    EXPECT_EQ(kept, (Flat{{"moves", 20}, {"v1.0-tutorial", 1}, {"v1.0Easy", "after move 20"s}}));
  }
}

// A disk with room for bytes but no inode for a new file, as a file system
// full of small files is: a tmpfs of few inodes, mounted at `at` in a mount
// namespace of the calling child's own, which goes with the child.
class NoInodeLeft {
 public:
  // Empty once mounted; else why not, starting "skip: " where this machine
  // lets no test mount one.
  std::string Mount(const fs::path& at) {
    at_ = at;
    if (unshare(CLONE_NEWNS) != 0) return "skip: no mount namespace of its own ("s + std::strerror(errno) + ")";
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m,nr_inodes=16") != 0)
      return "skip: cannot mount a small file system ("s + std::strerror(errno) + ")";
    return {};
  }

  // Takes every inode left; empty once done.
  std::string Fill() {
    for (;;) {
      const fs::path filler = at_ / ("filler-" + std::to_string(fillers_.size()));
      const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd < 0 && errno == ENOSPC) return {};
      if (fd < 0) return "cannot fill the disk: "s + std::strerror(errno);
      ::close(fd);
      fillers_.push_back(filler);
    }
  }

  void Room() {
    for (const fs::path& filler : fillers_) fs::remove(filler);
    fillers_.clear();
  }

 private:
  fs::path at_;
  std::vector<fs::path> fillers_;
};

// SQLite cannot make its log beside the store, and calls that "unable to
// open". The store is read and played on all the same.
TEST_P(SqlitePrefsFullDisk, WithNoInodeLeftAtStartUpTheStoreIsReadAndTheRunsChangesAreHeldUntilThereIsRoom) {
  const fs::path disk = folder_ / "disk";
  fs::create_directories(disk);
  const fs::path file = disk / "prefs.sqlite";
  const auto run = PlayInChild([&] {
    NoInodeLeft inodes;
    if (std::string why = inodes.Mount(disk); !why.empty()) return why;
    {
      auto store = OpenSqlitePreferenceStore(file);
      store->SetInt("level", 4);
      store->SetInt("v1.0-tutorial", 1);
    }
    if (std::string why = inodes.Fill(); !why.empty()) return why;
    std::string out;
    {
      auto store = OpenSqlitePreferenceStore(file, SHORT_WAITS);
      EventCounts events(*store);
      out += "read: " + Describe(Flatten(store->Entries())) + "\n";
      out += "trouble at start: " + store->Trouble() + "\n";
      store->SetInt("level", 5);
      store->SetString("v1.0Easy", "2-1-0");
      EndOfPlay(*store, [&] { inodes.Room(); }, events, out);
    }
    inodes.Room();
    return out + "in the file: " + Describe(Flatten(OpenSqlitePreferenceStore(file)->Entries())) + "\n";
  });
  ASSERT_TRUE(run.exited) << run.result << ::testing::PrintToString(run.lines);
  if (run.result.rfind("skip: ", 0) == 0) GTEST_SKIP() << run.result;
  const std::string kept =
      GetParam().room == Room::Never ? "level=4 v1.0-tutorial=1" : "level=5 v1.0-tutorial=1 v1.0Easy=2-1-0";
  EXPECT_EQ(run.result, "read: level=4 v1.0-tutorial=1\ntrouble at start: "s + FULL + "\n" + ExpectedEnd(0) +
                            "in the file: " + kept + "\n");
  ASSERT_EQ(run.lines.size(), 2u) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines[0], StartsWith("zorvane: warning: prefs: cannot open " + file.string() +
                                       " for writing: the disk is full"));
  EXPECT_THAT(run.lines[0], HasSubstr("playing on the 2 preferences in it; this run's changes are held and "
                                      "written once there is room"));
  EXPECT_THAT(run.lines[1], StartsWith(GetParam().room == Room::Never
                                           ? "zorvane: error: prefs: could not write 2 held changes to "
                                           : "zorvane: info: prefs: the held changes reached "));
}

// A first start on such a disk cannot make the store at all: the run's
// changes are held for it, and it is made once there is room.
TEST_P(SqlitePrefsFullDisk, WithNoInodeLeftForANewStoreTheRunsChangesAreHeldUntilThereIsRoom) {
  const fs::path disk = folder_ / "disk";
  fs::create_directories(disk);
  const fs::path file = disk / "prefs.sqlite";
  const auto run = PlayInChild([&] {
    NoInodeLeft inodes;
    if (std::string why = inodes.Mount(disk); !why.empty()) return why;
    if (std::string why = inodes.Fill(); !why.empty()) return why;
    std::string out;
    {
      auto store = OpenSqlitePreferenceStore(file, SHORT_WAITS);
      EventCounts events(*store);
      out += "trouble at start: " + store->Trouble() + "\n";
      store->SetInt("v1.0-tutorial", 1);
      EndOfPlay(*store, [&] { inodes.Room(); }, events, out);
    }
    inodes.Room();
    return out + "in the file: " + Describe(Flatten(OpenSqlitePreferenceStore(file)->Entries())) + "\n";
  });
  ASSERT_TRUE(run.exited) << run.result << ::testing::PrintToString(run.lines);
  if (run.result.rfind("skip: ", 0) == 0) GTEST_SKIP() << run.result;
  const std::string kept = GetParam().room == Room::Never ? "" : "v1.0-tutorial=1";
  EXPECT_EQ(run.result, "trouble at start: "s + FULL + "\n" + ExpectedEnd(0) + "in the file: " + kept + "\n");
  ASSERT_EQ(run.lines.size(), 2u) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines[0], StartsWith("zorvane: warning: prefs: cannot open " + file.string() +
                                       " for writing: the disk is full"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsFullDisk, ::testing::ValuesIn(FULL_CASES),
                         [](const ::testing::TestParamInfo<FullCase>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
