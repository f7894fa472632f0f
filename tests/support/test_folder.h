// The one place a test may write: a folder of its own, fresh, and removed
// when the test is done with it.
//
// Two checkouts' suites may run on one machine at once, each with many test
// processes, so a name made of the test's name alone is not enough: the same
// test runs in the other suite too. The name carries the process id, a
// counter for tests that want more than one folder, and the test's name to
// tell the folders apart when one is left behind. A folder that is already
// there (a crashed run's, a reused process id) is never used nor removed: the
// next count is tried instead.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace zorvane::testing {

class TestFolder {
 public:
  // <temp>/zorvane-<pid>-<n>-<suite>.<test>
  TestFolder() : owner_(getpid()) {
    const std::filesystem::path base = Base();
    const std::string name = TestName();
    for (int attempt = 0; attempt < 1000; ++attempt) {
      const std::filesystem::path candidate =
          base / ("zorvane-" + std::to_string(owner_) + "-" + std::to_string(NextCount()) + "-" + name);
      std::error_code ec;
      if (std::filesystem::create_directory(candidate, ec)) {
        path_ = candidate;
        return;
      }
      if (ec) throw std::runtime_error("cannot make the test's folder " + candidate.string() + ": " + ec.message());
    }
    throw std::runtime_error("cannot make a fresh folder for the test under " + base.string());
  }

  ~TestFolder() {
    // A child the test forked shares the object but not the ownership.
    if (path_.empty() || getpid() != owner_) return;
    if (keepIfFailed_ && ::testing::Test::HasFailure()) {
      std::cerr << "the failed test's files stay in " << path_.string() << "\n";
      return;
    }
    Remove(path_);
  }

  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }  // NOLINT: a folder is its path
  std::filesystem::path operator/(const std::filesystem::path& file) const { return path_ / file; }

  // A home folder inside this one, made on first use, for a program the test
  // runs that might otherwise open the player's own store.
  std::filesystem::path Home() const {
    const std::filesystem::path home = path_ / "home";
    std::filesystem::create_directories(home / ".local" / "share");
    return home;
  }

  // Leaves the folder in place when the test has failed, so what it wrote
  // can be looked at, and says where it is.
  void KeepIfFailed() { keepIfFailed_ = true; }

 private:
  static std::filesystem::path Base() {
    // gtest's own variable first, as its TempDir() reads it.
    if (const char* dir = std::getenv("TEST_TMPDIR"); dir && *dir == '/') return dir;
    return std::filesystem::temp_directory_path();
  }

  // The running test's name, with only characters that are safe in a file
  // name and short enough to leave room for the rest of the path.
  static std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
    for (char& c : name) {
      const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
      if (!safe) c = '_';
    }
    if (name.size() > 120) name.resize(120);
    return name;
  }

  static unsigned NextCount() {
    static std::atomic<unsigned> count{0};
    return count++;
  }

  // Tests make folders and files they cannot write to; those are made
  // writable again first so that nothing is left behind.
  static void Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    if (!ec) return;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::error_code ignored;
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path, ec);
    if (ec) std::cerr << "could not remove the test's folder " << path.string() << ": " << ec.message() << "\n";
  }

  std::filesystem::path path_;
  pid_t owner_;
  bool keepIfFailed_ = false;
};

}  // namespace zorvane::testing
