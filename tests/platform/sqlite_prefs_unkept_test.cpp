// What Finish says when the store could not keep the run's changes and they lived in memory: a
// pipe or folder at the store's path, no path at all, a store of a newer game, a pipe beside the
// store. False once the run ends on values other than the ones it started from; true for a run
// that changed nothing, or put back what it changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/platform/store_test_support.h"
#include "tests/support/filled_pipe.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::FilledPipe;
using ::zorvane::testing::LogLines;
using ::zorvane::testing::ReadBytes;
using ::zorvane::testing::WithSuffix;
using ::zorvane::testing::WriteBytes;

enum class Place {
  PipeAtThePath,
  FolderAtThePath,
  NoPathAtAll,
  StoreOfANewerGame,
  PipeBesideTheStore,
  PipeBesideNoStore,
};
// PutBack: a value changed, then set back to what the run started with.
enum class Play { Nothing, PutBack, Change, DeleteAll };

struct UnkeptCase {
  const char* name;
  Place place;
  Play play;
  bool finished;
};

const UnkeptCase UNKEPT_CASES[] = {
    {"PipeAtThePathChangingNothing", Place::PipeAtThePath, Play::Nothing, true},
    {"PipeAtThePathPuttingBack", Place::PipeAtThePath, Play::PutBack, true},
    {"PipeAtThePathChanging", Place::PipeAtThePath, Play::Change, false},
    {"FolderAtThePathChanging", Place::FolderAtThePath, Play::Change, false},
    {"NoPathAtAllChangingNothing", Place::NoPathAtAll, Play::Nothing, true},
    {"NoPathAtAllChanging", Place::NoPathAtAll, Play::Change, false},
    // Its values are never read: the run starts from none, and a clear of none loses nothing.
    {"NewerGameChangingNothing", Place::StoreOfANewerGame, Play::Nothing, true},
    {"NewerGameDeletingAll", Place::StoreOfANewerGame, Play::DeleteAll, true},
    {"NewerGameChanging", Place::StoreOfANewerGame, Play::Change, false},
    {"PipeBesideChangingNothing", Place::PipeBesideTheStore, Play::Nothing, true},
    {"PipeBesidePuttingBack", Place::PipeBesideTheStore, Play::PutBack, true},
    {"PipeBesideChanging", Place::PipeBesideTheStore, Play::Change, false},
    {"PipeBesideDeletingAll", Place::PipeBesideTheStore, Play::DeleteAll, false},
    {"PipeBesideNoStoreChanging", Place::PipeBesideNoStore, Play::Change, false},
};

void PrintTo(const UnkeptCase& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsUnkept : public ::testing::TestWithParam<UnkeptCase> {
 protected:
  // Where the run's store is, as the case makes it.
  fs::path Prepare(Place place) {
    const fs::path file = folder_ / "prefs.sqlite";
    switch (place) {
      case Place::PipeAtThePath: pipe_.emplace(file); break;
      case Place::FolderAtThePath: fs::create_directory(file); break;
      case Place::NoPathAtAll: return {};
      case Place::StoreOfANewerGame: {
        MakeStore(file);
        std::string bytes = ReadBytes(file);
        bytes[63] = 2;  // the layout version in the header, big-endian at 60
        WriteBytes(file, bytes);
        break;
      }
      case Place::PipeBesideTheStore:
        MakeStore(file);
        pipe_.emplace(WithSuffix(file, "-wal"));
        break;
      case Place::PipeBesideNoStore: pipe_.emplace(WithSuffix(file, "-wal")); break;
    }
    return file;
  }

  static void MakeStore(const fs::path& file) {
    auto store = OpenSqlitePreferenceStore(file);
    store->SetInt("level", 4);
    store->SetString("arrangement", "RGB");
  }

  ::zorvane::testing::TestFolder folder_;
  std::optional<FilledPipe> pipe_;
};

TEST_P(SqlitePrefsUnkept, FinishSaysWhetherTheRunLostAChange) {
  const UnkeptCase& c = GetParam();
  const fs::path file = Prepare(c.place);
  if (pipe_) {
    ASSERT_TRUE(pipe_->made());
  }
  LogLines log;
  std::unique_ptr<PreferenceStore> store = OpenSqlitePreferenceStore(file);
  ASSERT_FALSE(store->Trouble().empty());
  const bool hadLevel = store->HasKey("level");
  const int level = store->GetInt("level");
  switch (c.play) {
    case Play::Nothing: break;
    case Play::PutBack:
      store->SetInt("level", level + 1);
      if (hadLevel) {
        store->SetInt("level", level);
      } else {
        store->DeleteKey("level");
      }
      break;
    case Play::Change: store->SetInt("level", level + 1); break;
    case Play::DeleteAll: store->DeleteAll(); break;
  }
  store->Save();
  EXPECT_EQ(store->Finish(), c.finished);
  EXPECT_EQ(store->Finish(), c.finished);  // asked again, the answer stands
  store.reset();
  // Said once, as the store opened: Finish adds no line of its own.
  EXPECT_EQ(log.Take().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsUnkept, ::testing::ValuesIn(UNKEPT_CASES),
                         [](const ::testing::TestParamInfo<UnkeptCase>& p) { return p.param.name; });

}  // namespace
}  // namespace zorvane
