// The tests' own folders: fresh and distinct, never someone else's, and gone afterwards.
#include "tests/support/test_folder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace zorvane::testing {
namespace {

namespace fs = std::filesystem;

// zorvane-<pid>-<n>-<suite>.<test>: the count of a folder's name.
unsigned CountOf(const fs::path& folder) {
  const std::string name = folder.filename().string();
  const size_t start = name.find('-', name.find('-') + 1) + 1;
  return static_cast<unsigned>(std::stoul(name.substr(start, name.find('-', start) - start)));
}

TEST(TestFolder, EachIsFreshEmptyDistinctAndGoneAfterwards) {
  fs::path first, second;
  {
    const TestFolder a, b;
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    for (const fs::path& p : {first, second}) {
      EXPECT_TRUE(fs::is_directory(p)) << p;
      EXPECT_TRUE(fs::is_empty(p)) << p;
      const std::string name = p.filename().string();
      EXPECT_EQ(name.rfind("zorvane-" + std::to_string(getpid()) + "-", 0), 0u) << name;
      EXPECT_NE(name.find("TestFolder.EachIsFreshEmptyDistinctAndGoneAfterwards"), std::string::npos) << name;
    }
    std::ofstream(a / "file") << "x";
    fs::create_directories(b / "deep" / "er");
    std::ofstream(b / "deep" / "er" / "file") << "x";
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// A folder of that name is there already (left by a crashed run whose
// process id came round again, or made by someone else): it is passed over
// and left as it was.
TEST(TestFolder, PassesOverAFolderThatIsThereAlready) {
  std::optional<TestFolder> before(std::in_place);
  const std::string name = before->path().filename().string();
  const unsigned next = CountOf(before->path()) + 1;
  const std::string prefix = "zorvane-" + std::to_string(getpid()) + "-";
  const fs::path taken =
      before->path().parent_path() / (prefix + std::to_string(next) + name.substr(name.find('-', prefix.size())));
  before.reset();
  ASSERT_TRUE(fs::create_directory(taken)) << taken;
  std::ofstream(taken / "theirs") << "keep";
  {
    const TestFolder mine;
    EXPECT_NE(mine.path(), taken);
    EXPECT_TRUE(fs::is_empty(mine.path()));
  }
  EXPECT_TRUE(fs::exists(taken / "theirs"));
  fs::remove_all(taken);
}

TEST(TestFolder, WhatCannotBeWrittenToIsRemovedToo) {
  fs::path kept;
  {
    const TestFolder folder;
    kept = folder.path();
    fs::create_directories(folder / "locked" / "inner");
    std::ofstream(folder / "locked" / "inner" / "file") << "x";
    fs::permissions(folder / "locked" / "inner", fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(folder / "locked", fs::perms::none);
  }
  EXPECT_FALSE(fs::exists(kept));
}

// The sqlite tests fork games that share the test's objects; a child that
// ends its copy of the folder must not take the test's folder with it.
TEST(TestFolder, AForkedChildLeavesTheFolderToTheTest) {
  auto folder = std::make_unique<TestFolder>();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    folder.reset();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::is_directory(folder->path()));
}

TEST(TestFolder, GoesWhereTestTmpdirSays) {
  const TestFolder outer;
  const char* old = std::getenv("TEST_TMPDIR");
  const std::string saved = old ? old : "";
  setenv("TEST_TMPDIR", outer.path().c_str(), 1);
  {
    const TestFolder inner;
    EXPECT_EQ(inner.path().parent_path(), outer.path());
  }
  old ? setenv("TEST_TMPDIR", saved.c_str(), 1) : unsetenv("TEST_TMPDIR");
  EXPECT_TRUE(fs::is_empty(outer.path()));
}

TEST(TestFolder, AHomeInsideForTheProgramsATestRuns) {
  const TestFolder folder;
  const fs::path home = folder.Home();
  EXPECT_EQ(home.parent_path(), folder.path());
  EXPECT_TRUE(fs::is_directory(home / ".local" / "share"));
  EXPECT_EQ(folder.Home(), home);
}

}  // namespace
}  // namespace zorvane::testing
