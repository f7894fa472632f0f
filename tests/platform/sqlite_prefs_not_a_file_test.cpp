// The store's path naming something other than a regular file: a named pipe, a device, a link to
// one. None is ever opened as the store, moved aside or replaced; the store lives in memory and
// says why. Such a thing beside the store, where its log goes, is sqlite_prefs_side_file_test's.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
using ::testing::HasSubstr;
using ::zorvane::testing::FilledPipe;
using ::zorvane::testing::LogLines;

struct NotAFile {
  const char* name;
  // What is put at the store's own path: the thing, or a link to it.
  enum Place { Store, LinkToIt } place;
  // A FIFO, or a character device with these numbers (only root may make one).
  bool device;
  unsigned major, minor;
  const char* says;
};

const NotAFile NOT_FILES[] = {
    {"Fifo", NotAFile::Store, false, 0, 0, "is a named pipe (FIFO)"},
    {"LinkToAFifo", NotAFile::LinkToIt, false, 0, 0, "is a named pipe (FIFO)"},
    // Made in the test's folder with the numbers of /dev/full and /dev/zero, so
    // the system's own are never at risk of being renamed.
    {"DeviceLikeDevFull", NotAFile::Store, true, 1, 7, "is a character device"},
    {"DeviceLikeDevZero", NotAFile::Store, true, 1, 5, "is a character device"},
};

void PrintTo(const NotAFile& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsNotAFile : public ::testing::TestWithParam<NotAFile> {
 protected:
  std::vector<std::string> Listing() const { return ::zorvane::testing::FolderListing(folder_); }

  ::zorvane::testing::TestFolder folder_;
};

TEST_P(SqlitePrefsNotAFile, IsNeverOpenedNorMovedAsideAndTheStoreLivesInMemory) {
  const NotAFile& c = GetParam();
  const fs::path file = folder_ / "prefs.sqlite";
  const fs::path node = c.place == NotAFile::LinkToIt ? folder_ / "elsewhere" : file;
  std::optional<FilledPipe> pipe;
  if (c.device) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may make a device node";
    if (mknod(node.c_str(), S_IFCHR | 0666, makedev(c.major, c.minor)) != 0)
      GTEST_SKIP() << "this system lets no one make a device node here: " << std::strerror(errno);
  } else {
    pipe.emplace(node);
    ASSERT_TRUE(pipe->made());
  }
  if (c.place == NotAFile::LinkToIt) fs::create_symlink(node, file);
  const std::vector<std::string> before = Listing();

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], ::testing::StartsWith("zorvane: error: prefs: cannot keep preferences in " + file.string()));
  EXPECT_THAT(lines[0], HasSubstr(c.says));
  EXPECT_THAT(lines[0], HasSubstr("memory for this run only"));
  EXPECT_EQ(store->Trouble(), "Progress is kept until the game closes: the save file can't be used");

  store->SetInt("level", 5);
  EXPECT_EQ(store->GetInt("level"), 5);
  store->Save();
  // The change lived in memory only: the run says it was not saved.
  EXPECT_FALSE(store->Finish());
  store.reset();
  EXPECT_EQ(Listing(), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqlitePrefsNotAFile, ::testing::ValuesIn(NOT_FILES),
                         [](const ::testing::TestParamInfo<NotAFile>& p) { return p.param.name; });

TEST(SqlitePrefsStoreFile, IsARegularFileOrALinkToOne) {
  ::zorvane::testing::TestFolder folder;
  const fs::path real = folder / "real.sqlite";
  const fs::path link = folder / "link.sqlite";
  fs::create_symlink(real, link);
  // Nothing there yet, not even at the end of the link: the store makes it.
  EXPECT_EQ(WhyNotAStoreFile(link), "");
  {
    LogLines log;
    auto store = OpenSqlitePreferenceStore(link);
    store->SetInt("level", 3);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(store->Trouble(), "");
  }
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
  EXPECT_EQ(OpenSqlitePreferenceStore(link)->GetInt("level"), 3);
  EXPECT_EQ(WhyNotAStoreFile(real), "");
  EXPECT_EQ(WhyNotAStoreFile(folder.path()), "is a folder");
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  EXPECT_EQ(WhyNotAStoreFile(folder / "pipe"), "is a named pipe (FIFO)");
}

}  // namespace
}  // namespace zorvane
