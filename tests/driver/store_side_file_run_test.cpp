// The game binary on a store with a pipe, folder or dead link beside it where SQLite keeps its
// log, index or journal: the player's progress is still read and played on, nothing beside the
// store is touched, and the exit status says whether the run's changes were saved.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/driver_options.h"
#include "tests/driver/json_reader.h"
#include "tests/support/filled_pipe.h"
#include "tests/support/process.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;

struct SideRun {
  const char* name;
  const char* suffix;
  enum Kind { Fifo, Folder, DanglingLink } kind;
  const char* says;
  // What the run sets, if anything, the level it plays with, and the status it ends with.
  const char* args;
  int levelShown;
  int status;
};

const SideRun SIDE_RUNS[] = {
    {"FifoAsLogChangingNothing", "-wal", SideRun::Fifo, "is a named pipe (FIFO)", "", 4, 0},
    {"FolderAsIndexChangingNothing", "-shm", SideRun::Folder, "is a folder", "", 4, 0},
    {"DanglingLinkAsJournalChangingNothing", "-journal", SideRun::DanglingLink, "is a link to nothing", "", 4, 0},
    // The change is played with, and lost at exit, which the status says.
    {"FifoAsLogChanging", "-wal", SideRun::Fifo, "is a named pipe (FIFO)", "--set level=5", 5, EXIT_PREFS_NOT_SAVED},
    {"FolderAsIndexChanging", "-shm", SideRun::Folder, "is a folder", "--set level=5", 5, EXIT_PREFS_NOT_SAVED},
    // Setting what the store already holds loses nothing.
    {"FifoAsLogSettingWhatItHolds", "-wal", SideRun::Fifo, "is a named pipe (FIFO)", "--set level=4", 4, 0},
};

void PrintTo(const SideRun& c, std::ostream* out) { *out << c.name; }

class StoreSideFileRun : public ::testing::TestWithParam<SideRun> {
 protected:
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

  int Run(const std::string& args) const {
    const std::string command = testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY) +
                                " --headless --scene EasyScene --seconds 0.1 --prefs " +
                                ShellQuote(Path("prefs.sqlite")) + " --dump-state " + ShellQuote(Path("state.json")) +
                                " " + args + " >" + ShellQuote(Path("out")) + " 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // The level and tutorial mark the last run's dump shows, -1 for one it lacks.
  std::pair<int, int> Shown() const {
    const auto state = testing::JsonReader::Parse(ReadFile(Path("state.json")));
    const testing::Json* prefs = state ? state->Find("prefs") : nullptr;
    const testing::Json* level = prefs ? prefs->Find("level") : nullptr;
    const testing::Json* tutorial = prefs ? prefs->Find("v1.0-tutorial") : nullptr;
    return {level ? static_cast<int>(level->Number()) : -1, tutorial ? static_cast<int>(tutorial->Number()) : -1};
  }

  std::string BoardState() const {
    const auto state = testing::JsonReader::Parse(ReadFile(Path("state.json")));
    const testing::Json* board = state ? state->Find("board") : nullptr;
    const testing::Json* kind = board ? board->Find("state") : nullptr;
    return kind ? kind->Str() : "";
  }

  // The line the screen shows about the store, empty when it shows none.
  std::string TroubleShown() const {
    const auto state = testing::JsonReader::Parse(ReadFile(Path("state.json")));
    const testing::Json* ui = state ? state->Find("ui") : nullptr;
    if (!ui) return "";
    for (const testing::Json& e : ui->Array()) {
      const testing::Json* name = e.Find("name");
      const testing::Json* text = e.Find("text");
      const testing::Json* active = e.Find("active");
      if (name && name->Str() == "StoreTroubleText" && text && active && active->Bool()) return text->Str();
    }
    return "";
  }

  testing::TestFolder root_;
};

// The tester's case: a player who finished the tutorial gets their own board, not the tutorial.
TEST_P(StoreSideFileRun, PlaysOnTheProgressInTheStore) {
  const SideRun& c = GetParam();
  ASSERT_EQ(Run("--set v1.0-tutorial=1 --set level=4"), 0) << ReadFile(Path("out"));
  const fs::path side = Path("prefs.sqlite") + c.suffix;
  std::optional<testing::FilledPipe> pipe;
  switch (c.kind) {
    case SideRun::Fifo:
      pipe.emplace(side);
      ASSERT_TRUE(pipe->made());
      break;
    case SideRun::Folder: ASSERT_TRUE(fs::create_directory(side)); break;
    case SideRun::DanglingLink: fs::create_symlink(root_ / "nowhere", side); break;
  }
  const std::string bytes = ReadFile(Path("prefs.sqlite"));

  EXPECT_EQ(Run(c.args), c.status) << ReadFile(Path("out"));
  const std::string out = ReadFile(Path("out"));
  EXPECT_THAT(out, HasSubstr("zorvane: warning: prefs: " + Path("prefs.sqlite") + ": " + side.string() +
                             " beside it " + c.says));
  EXPECT_EQ(BoardState(), "Regular") << ReadFile(Path("state.json"));
  EXPECT_EQ(Shown(), std::make_pair(c.levelShown, 1));
  EXPECT_EQ(ReadFile(Path("prefs.sqlite")), bytes);
  EXPECT_TRUE(fs::exists(fs::symlink_status(side)));
  // The player is told on the screen, not only on stderr.
  EXPECT_THAT(TroubleShown(), HasSubstr("Progress is kept until the game closes")) << ReadFile(Path("state.json"));

  // Once the thing is gone, the store is as before the run.
  fs::remove(side);
  ASSERT_EQ(Run(""), 0) << ReadFile(Path("out"));
  EXPECT_EQ(Shown(), std::make_pair(4, 1));
  EXPECT_EQ(TroubleShown(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreSideFileRun, ::testing::ValuesIn(SIDE_RUNS),
                         [](const ::testing::TestParamInfo<SideRun>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
