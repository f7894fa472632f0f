// The game binary's exit status when its store could not be used and the run's changes lived in
// memory: 3 (EXIT_PREFS_NOT_SAVED) once the run changed something, 0 for a run that changed
// nothing, and 0 for a run that asked for no store file at all.
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "app/driver_options.h"
#include "tests/support/process.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

using ::testing::HasSubstr;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;

struct UnkeptRun {
  const char* name;
  bool storeFile;  // --prefs on a store of a newer game, which is never written
  const char* args;
  int status;
};

const UnkeptRun UNKEPT_RUNS[] = {
    // The intro writes nothing.
    {"ChangingNothing", true, "", 0},
    {"Changing", true, "--set level=5", EXIT_PREFS_NOT_SAVED},
    {"ChangingText", true, "--set-text arrangement=BGR", EXIT_PREFS_NOT_SAVED},
    // A board's first start writes its settings, which this store could not read: they are lost too.
    {"FirstBoard", true, "--scene EasyScene", EXIT_PREFS_NOT_SAVED},
    // In memory by design: nothing was promised.
    {"NoStoreFileAsked", false, "--scene EasyScene --set level=5", 0},
};

void PrintTo(const UnkeptRun& c, std::ostream* out) { *out << c.name; }

class StoreUnkeptRun : public ::testing::TestWithParam<UnkeptRun> {
 protected:
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  int Run(const std::string& args) const {
    const std::string command = testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY) +
                                " --headless --seconds 0.1 " + args + " >" + ShellQuote(Path("out")) +
                                " 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  testing::TestFolder root_;
};

TEST_P(StoreUnkeptRun, TheStatusSaysWhetherAChangeWasLost) {
  const UnkeptRun& c = GetParam();
  const std::string prefs = "--prefs " + ShellQuote(Path("prefs.sqlite")) + " ";
  if (c.storeFile) {
    ASSERT_EQ(Run(prefs + "--set level=4"), 0) << ReadFile(Path("out"));
    std::string bytes = ReadFile(Path("prefs.sqlite"));
    ASSERT_GT(bytes.size(), 64u);
    bytes[63] = 2;  // the layout version in the header, big-endian at 60
    std::ofstream(Path("prefs.sqlite"), std::ios::binary | std::ios::trunc) << bytes;
  }
  EXPECT_EQ(Run((c.storeFile ? prefs : "") + c.args), c.status) << ReadFile(Path("out"));
  if (c.storeFile) {
    EXPECT_THAT(ReadFile(Path("out")), HasSubstr("written by a newer version of the game"));
    EXPECT_THAT(ReadFile(Path("out")), HasSubstr("they live in memory for this run only"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreUnkeptRun, ::testing::ValuesIn(UNKEPT_RUNS),
                         [](const ::testing::TestParamInfo<UnkeptRun>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
