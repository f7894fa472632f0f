// Telling the files of one run apart: spellings, links and hard links of one file, the store's side files.
#include "app/run_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Paths are relative to the test's folder, which is the working directory
// while a case runs, so "./x" and "x" can be told apart.
class RunFiles : public ::testing::Test {
 protected:
  // Order matters: the old working directory is saved before the move, and the folder and files
  // after it are made by relative paths, so they land in `root_`. The working directory belongs to
  // the whole process, so cases can't run side by side on threads.
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(root_);
    fs::create_directories("sub");
    std::ofstream("file.txt") << "x";
    std::ofstream("other.txt") << "y";
  }
  // Out of the folder before it goes.
  void TearDown() override { fs::current_path(before_); }

  ::zorvane::testing::TestFolder root_;
  // Where TearDown returns to; it runs before the members are destroyed, so `root_` is no longer
  // the working directory by then.
  fs::path before_;
};

// One pair of spellings and whether they must count as one file. Paths are relative to the
// fixture's folder and need not exist.
struct PairCase {
  const char* name;
  // May be empty when the fixture's own files are enough; the test checks before calling, since
  // calling an empty std::function throws.
  std::function<void()> setUp;  // run in the test's folder
  std::string a, b;
  bool same;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; a failure then shows the case's name instead of raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class SameFileCases : public RunFiles, public ::testing::WithParamInterface<PairCase> {};

TEST_P(SameFileCases, DecideByTheFileNotTheSpelling) {
  const PairCase& c = GetParam();
  if (c.setUp) c.setUp();
  // Asked in both orders, because an answer that resolved only one argument could pass one way and
  // fail the other.
  EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
  EXPECT_EQ(SameFile(c.b, c.a), c.same) << "the other way round";
}

// Equal contents are not enough: the copy holds the same "x" as its source and still counts as
// another file. Where neither path exists there is no file to compare, so "sub/../new.txt" and
// "./new.txt" must match by where they lead. A dangling link counts as its target, since writing
// through it would create that target. The names built at the end must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Paths, SameFileCases,
    ::testing::Values(
        PairCase{"SameText", nullptr, "file.txt", "file.txt", true},
        PairCase{"DotSlash", nullptr, "./file.txt", "file.txt", true},
        PairCase{"UpAndBack", nullptr, "sub/../file.txt", "file.txt", true},
        PairCase{"HardLink", [] { fs::create_hard_link("file.txt", "hard.txt"); }, "hard.txt", "file.txt", true},
        PairCase{"SymbolicLink", [] { fs::create_symlink("file.txt", "link.txt"); }, "link.txt", "file.txt", true},
        PairCase{"LinkedFolder", [] { fs::create_directory_symlink("sub", "alias"); }, "alias/new.txt",
                 "sub/new.txt", true},
        PairCase{"NotThereYetSpelledTwoWays", nullptr, "sub/../new.txt", "./new.txt", true},
        PairCase{"DanglingLinkAndTheFileItWouldMake", [] { fs::create_symlink("new.txt", "dangling.txt"); },
                 "dangling.txt", "new.txt", true},
        PairCase{"TwoFiles", nullptr, "file.txt", "other.txt", false},
        PairCase{"TwoNewNames", nullptr, "new.txt", "sub/new.txt", false},
        PairCase{"ACopyIsAnotherFile", [] { fs::copy_file("file.txt", "copy.txt"); }, "copy.txt", "file.txt",
                 false}),
    [](const auto& p) { return std::string(p.param.name); });

// The second pair names a file that doesn't exist, so the absolute and relative forms must agree
// without one on disk.
TEST_F(RunFiles, AnAbsolutePathIsTheRelativeOne) {
  EXPECT_TRUE(SameFile((root_ / "file.txt").string(), "file.txt"));
  EXPECT_TRUE(SameFile((root_ / "sub" / ".." / "new.txt").string(), "new.txt"));
}

// A starting point whose outputs are all apart, so a clash comes from what a case changes. Cases
// index `screenshots[0]` and `[1]`, so keep at least two entries.
DriverOptions WithOutputs() {
  DriverOptions o;
  o.dumpLayoutPath = "layout.json";
  o.dumpStatePath = "state.json";
  o.screenshots = {{1, "a.png"}, {2, "b.png"}};
  return o;
}

struct ClashCase {
  const char* name;
  // Runs in the test's folder once the store and replay files exist, so it can make links to them
  // as well as set options.
  std::function<void(DriverOptions&)> change;
  // Empty means the store is the one in `prefsPath`; otherwise it is passed as the store while
  // `prefsPath` keeps its default.
  std::string storePath;
  // Matched as a substring, so a case may give only the part that matters to it.
  const char* message;  // nullptr: no clash
};
void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class OutputClashes : public RunFiles, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(OutputClashes, AreFoundWhateverTheSpelling) {
  const ClashCase& c = GetParam();
  // Both files are written before `change` runs, because a hard link can only be made to an
  // existing file.
  std::ofstream("prefs.sqlite") << "store";
  std::ofstream("play.replay") << "0.1 down 1 1\n";
  DriverOptions o = WithOutputs();
  c.change(o);
  // Inputs and outputs are collected after the change, so both see the case's final options. An
  // empty result means no clash.
  const std::string why = CheckOutputsApart(RunOutputs(o), RunInputs(o, c.storePath.empty() ? o.prefsPath : c.storePath));
  if (c.message) {
    EXPECT_THAT(why, HasSubstr(c.message));
  } else {
    EXPECT_EQ(why, "");
  }
}

// Expected messages quote paths as they were typed, not resolved, so the user recognises the flag.
// When two outputs clash, the message opens with one flag and names the other as also writing
// there.
INSTANTIATE_TEST_SUITE_P(
    Runs, OutputClashes,
    ::testing::Values(
        ClashCase{"AllApart", [](DriverOptions& o) { o.prefsPath = "prefs.sqlite"; }, "", nullptr},
        ClashCase{"DumpIsTheStore",
                  [](DriverOptions& o) {
                    o.prefsPath = "prefs.sqlite";
                    o.dumpStatePath = "./prefs.sqlite";
                  },
                  "", "--dump-state: './prefs.sqlite' is the preference store (--prefs 'prefs.sqlite')"},
        ClashCase{"DumpIsAStoreNotMadeYet",
                  [](DriverOptions& o) {
                    // This store doesn't exist yet, so the clash must be found from the resolved
                    // paths alone.
                    o.prefsPath = "sub/fresh.sqlite";
                    o.dumpLayoutPath = "sub/../sub/fresh.sqlite";
                  },
                  "", "--dump-layout: 'sub/../sub/fresh.sqlite' is the preference store"},
        ClashCase{"ScreenshotIsTheStoresLog",
                  [](DriverOptions& o) {
                    o.prefsPath = "prefs.sqlite";
                    // No such log is on disk here; the name is matched as the store's path plus
                    // "-wal".
                    o.screenshots[1].path = "prefs.sqlite-wal";
                  },
                  "", "--screenshot: 'prefs.sqlite-wal' is a file SQLite keeps beside the preference store"},
        ClashCase{"RecordingIsTheStoresJournal",
                  [](DriverOptions& o) {
                    o.prefsPath = "prefs.sqlite";
                    o.recordPath = "prefs.sqlite-journal";
                  },
                  "", "--record: 'prefs.sqlite-journal' is a file SQLite keeps"},
        ClashCase{"SideFileOfALinkedStore",
                  [](DriverOptions& o) {
                    // The link dangles, and its target is relative to the link's folder. The side
                    // file expected is therefore beside the target, "sub/real.sqlite-shm", not
                    // "linked.sqlite-shm".
                    fs::create_symlink("sub/real.sqlite", "linked.sqlite");
                    o.prefsPath = "linked.sqlite";
                    o.dumpStatePath = "sub/real.sqlite-shm";
                  },
                  "", "is a file SQLite keeps beside the preference store"},
        ClashCase{"ThePlayersOwnStore", [](DriverOptions& o) { o.recordPath = "prefs.sqlite"; }, "prefs.sqlite",
                  "--record: 'prefs.sqlite' is the preference store (the player's store 'prefs.sqlite')"},
        ClashCase{"RecordingIsTheReplay",
                  [](DriverOptions& o) {
                    o.replayPath = "play.replay";
                    o.recordPath = "./play.replay";
                  },
                  "", "--record: './play.replay' is the replay (--replay 'play.replay')"},
        ClashCase{"DumpIsAHardLinkOfTheReplay",
                  [](DriverOptions& o) {
                    // Neither name leads to the other as a path; only the file's identity on disk
                    // ties them together.
                    fs::create_hard_link("play.replay", "hard.replay");
                    o.replayPath = "play.replay";
                    o.dumpStatePath = "hard.replay";
                  },
                  "", "is the replay"},
        ClashCase{"TwoDumps", [](DriverOptions& o) { o.dumpStatePath = "./layout.json"; }, "",
                  "--dump-state: './layout.json' is also where --dump-layout writes ('layout.json')"},
        ClashCase{"TwoScreenshots", [](DriverOptions& o) { o.screenshots[1].path = "sub/../a.png"; }, "",
                  "--screenshot: 'sub/../a.png' is also where --screenshot writes ('a.png')"},
        // Streams take one output after another; nothing is replaced.
        ClashCase{"BothDumpsToStdout",
                  [](DriverOptions& o) {
                    o.dumpLayoutPath = "-";
                    o.dumpStatePath = "-";
                  },
                  "", nullptr},
        ClashCase{"StdoutTwoWays",
                  [](DriverOptions& o) {
                    // Two spellings of one stream, which must be let through just like "-" given
                    // twice.
                    o.dumpLayoutPath = "-";
                    o.dumpStatePath = "/dev/stdout";
                  },
                  "", nullptr},
        ClashCase{"ADeviceTwice",
                  [](DriverOptions& o) {
                    // A device has no contents to overwrite, so a dump and a screenshot may share
                    // it.
                    o.dumpLayoutPath = "/dev/null";
                    o.screenshots[0].path = "/dev/null";
                  },
                  "", nullptr},
        ClashCase{"ADeviceAsReplayAndOutput",
                  [](DriverOptions& o) {
                    // The exemption covers inputs too: the same path as replay and output would
                    // clash if it were a regular file.
                    o.replayPath = "/dev/null";
                    o.dumpStatePath = "/dev/null";
                  },
                  "", nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace zorvane
