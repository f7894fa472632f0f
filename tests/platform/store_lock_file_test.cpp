// The desktop store's lock file: one holder at a time, the other games' words
// heard through the file's watch, and nothing but a regular file ever taken
// for the lock. Two locks in one process stand for two games: flock locks
// belong to each opening of the file, not to the process.
#include "platform/sqlite/store_lock_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/thread_mailbox.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// One game's side: its mailbox (which outlives its lock) and what it heard.
struct Game {
  ThreadMailbox mailbox;
  std::unique_ptr<StoreLockFile> lock;
  int asked = 0, mayBeFree = 0;

  bool Open(const fs::path& store) {
    std::string why;
    lock = StoreLockFile::Open(store, mailbox, &why);
    EXPECT_TRUE(lock) << why;
    if (!lock) return false;
    lock->OnAskedToLetGo.Subscribe([this] { ++asked; });
    lock->OnMayBeFree.Subscribe([this] { ++mayBeFree; });
    return true;
  }

  // Runs what the watch posts until `done` holds; false if it never does.
  bool HearUntil(const std::function<bool()>& done) {
    const auto until = ThreadMailbox::Clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (!mailbox.WaitForPost(until)) return false;
      mailbox.RunPosted();
    }
    return true;
  }
};

class StoreLockFileTest : public ::testing::Test {
 protected:
  fs::path Store() const { return folder_ / "prefs.sqlite"; }
  testing::TestFolder folder_;
};

TEST_F(StoreLockFileTest, OneGameHoldsItAndHandsItOverWhenAsked) {
  Game a, b;
  ASSERT_TRUE(a.Open(Store()));
  ASSERT_TRUE(b.Open(Store()));
  EXPECT_TRUE(fs::is_regular_file(folder_ / "prefs.sqlite.lock"));
  ASSERT_TRUE(a.lock->TryHold());
  EXPECT_FALSE(b.lock->TryHold());

  b.lock->AskHolderToLetGo();
  ASSERT_TRUE(a.HearUntil([&] { return a.asked > 0; })) << "the holder never heard the ask";
  EXPECT_EQ(a.asked, 1);
  a.lock->LetGo();
  ASSERT_TRUE(b.HearUntil([&] { return b.lock->TryHold(); })) << "the asker never heard the lock come free";
  EXPECT_EQ(b.asked, 0) << "a game heard its own ask as one for it";

  // And back: an ask of the new holder reaches it, not the one that let go.
  const int aAskedBefore = a.asked;
  a.lock->AskHolderToLetGo();
  ASSERT_TRUE(b.HearUntil([&] { return b.asked > 0; }));
  EXPECT_FALSE(a.lock->TryHold());
  a.mailbox.RunPosted();
  EXPECT_EQ(a.asked, aAskedBefore);
}

TEST_F(StoreLockFileTest, AGameThatEndsLetsGoAndTheOthersHearIt) {
  Game b;
  auto a = std::make_unique<Game>();
  ASSERT_TRUE(a->Open(Store()));
  ASSERT_TRUE(b.Open(Store()));
  ASSERT_TRUE(a->lock->TryHold());
  EXPECT_FALSE(b.lock->TryHold());
  a.reset();
  EXPECT_TRUE(b.HearUntil([&] { return b.lock->TryHold(); }));
}

TEST_F(StoreLockFileTest, AFirstStartMakesTheStoresFolderForItsLock) {
  Game a, b;
  const fs::path store = folder_ / "data" / "zorvane" / "prefs.sqlite";
  ASSERT_TRUE(a.Open(store));
  ASSERT_TRUE(b.Open(store));
  EXPECT_TRUE(fs::is_regular_file(folder_ / "data" / "zorvane" / "prefs.sqlite.lock"));
  EXPECT_TRUE(a.lock->TryHold());
  EXPECT_FALSE(b.lock->TryHold());
}

TEST_F(StoreLockFileTest, EveryNameOfOneStoreFindsOneLock) {
  std::ofstream(Store()) << "";
  fs::create_directory(folder_ / "elsewhere");
  fs::create_symlink(Store(), folder_ / "elsewhere" / "linked.sqlite");
  EXPECT_EQ(StoreLockPath(folder_ / "elsewhere" / "linked.sqlite"), StoreLockPath(Store()));
  EXPECT_EQ(StoreLockPath(Store()), fs::weakly_canonical(Store()).string() + ".lock");
}

struct BadLock {
  const char* name;
  void (*make)(const fs::path& lock);
};

void PrintTo(const BadLock& c, std::ostream* out) { *out << c.name; }

const BadLock BAD_LOCKS[] = {
    {"Folder", [](const fs::path& lock) { fs::create_directory(lock); }},
    {"Fifo", [](const fs::path& lock) { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
    {"LinkToAFile",
     [](const fs::path& lock) {
       std::ofstream(lock.string() + ".target") << "";
       fs::create_symlink(lock.string() + ".target", lock);
     }},
    {"DanglingLink", [](const fs::path& lock) { fs::create_symlink(lock.string() + ".nowhere", lock); }},
};

class BadLockFile : public ::testing::TestWithParam<BadLock> {
 protected:
  testing::TestFolder folder_;
};

TEST_P(BadLockFile, IsRefusedWithTheReasonAndLeftAsItWas) {
  const fs::path store = folder_ / "prefs.sqlite";
  const fs::path lock = folder_ / "prefs.sqlite.lock";
  GetParam().make(lock);
  const fs::file_status before = fs::symlink_status(lock);
  ThreadMailbox mailbox;
  std::string why;
  EXPECT_FALSE(StoreLockFile::Open(store, mailbox, &why));
  EXPECT_NE(why.find("is not a regular file"), std::string::npos) << why;
  EXPECT_NE(why.find(lock.string()), std::string::npos) << why;
  EXPECT_EQ(fs::symlink_status(lock).type(), before.type());
  EXPECT_FALSE(fs::exists(lock.string() + ".nowhere"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadLockFile, ::testing::ValuesIn(BAD_LOCKS),
                         [](const ::testing::TestParamInfo<BadLock>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
