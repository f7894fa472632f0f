// Two games on one store file: once another game has written to the file since this one last
// read or wrote it, this one writes nothing over it, keeps its changes in memory, and says so once.
// Likewise once another program has put anything but the game's table in the file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/sqlite/busy_wait.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "platform/sqlite/store_file.h"
#include "tests/platform/store_test_support.h"
#include "tests/support/file_lock.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::zorvane::testing::EventCounts;
using ::zorvane::testing::FileLockHolder;
using ::zorvane::testing::Flat;
using ::zorvane::testing::Flatten;
using ::zorvane::testing::LogLines;
using ::zorvane::testing::ReadBytes;
using ::zorvane::testing::SHORT_WAITS;
using ::zorvane::testing::WAL_WRITER;

constexpr const char* ELSEWHERE = "Progress is kept until the game closes: another game saved meanwhile";

MATCHER(IsElsewhereWarning, "") {
  return arg.rfind("zorvane: warning: prefs: another game wrote to ", 0) == 0 &&
         arg.find("since this one last read or wrote it") != std::string::npos &&
         arg.find("stay in memory") != std::string::npos;
}

class SqlitePrefsElsewhere : public ::testing::Test {
 protected:
  void SetUp() override {
    auto first = OpenSqlitePreferenceStore(file_);
    first->SetInt("level", 1);
    first->SetString("arrangement", "RGB");
  }

  ::zorvane::testing::TestFolder folder_;
  fs::path file_ = folder_ / "prefs.sqlite";
};

struct FindsOut {
  const char* name;
  // What the game does next, after the other game's write.
  void (*next)(PreferenceStore& store);
};

const FindsOut FINDS_OUT[] = {
    {"AtItsNextSet", [](PreferenceStore& s) { s.SetInt("level", 2); }},
    {"AtItsNextDelete", [](PreferenceStore& s) { s.DeleteKey("arrangement"); }},
    {"AtItsNextDeleteAll", [](PreferenceStore& s) { s.DeleteAll(); }},
    // Between writes the frame loop's catching up looks too.
    {"BetweenWrites", [](PreferenceStore& s) { s.CatchUp(); }},
};

void PrintTo(const FindsOut& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsElsewhereFindsOut : public SqlitePrefsElsewhere, public ::testing::WithParamInterface<FindsOut> {};

TEST_P(SqlitePrefsElsewhereFindsOut, AndWritesNothingOverTheOtherGamesWrite) {
  auto other = OpenSqlitePreferenceStore(file_);
  auto game = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  EventCounts events(*game);
  LogLines log;
  other->SetString("arrangement", "GBR");
  GetParam().next(*game);
  EXPECT_EQ(events.writtenElsewhere, 1);
  EXPECT_EQ(events.troubleChanges, 1);
  EXPECT_EQ(game->Trouble(), ELSEWHERE);

  // From then on the game plays on from memory, and is told once only.
  game->SetInt("level", 3);
  game->Save();
  game->CatchUp();
  EXPECT_EQ(game->GetInt("level"), 3);
  EXPECT_EQ(events.writtenElsewhere, 1);
  EXPECT_FALSE(game->Finish());
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], IsElsewhereWarning());
  EXPECT_THAT(lines[0], HasSubstr(file_.string()));

  // The other game goes on writing as before.
  other->SetInt("level", 7);
  other.reset();
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"arrangement", "GBR"s}, {"level", 7}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsElsewhereFindsOut, ::testing::ValuesIn(FINDS_OUT),
                         [](const ::testing::TestParamInfo<FindsOut>& p) { return p.param.name; });

// A write that leaves every value as it was, or one of this game's own, is
// nothing written over: both games go on writing.
TEST_F(SqlitePrefsElsewhere, WritesThatChangeNothingOfTheFileAreNoReasonToStop) {
  auto other = OpenSqlitePreferenceStore(file_);
  auto game = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  EventCounts events(*game);
  LogLines log;
  other->SetInt("level", 1);
  other->SetString("arrangement", "RGB");
  game->CatchUp();
  game->SetInt("level", 2);
  game->SetInt("level", 3);
  game->CatchUp();
  EXPECT_TRUE(game->Finish());
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(events.writtenElsewhere, 0);
  EXPECT_EQ(game->Trouble(), "");
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"arrangement", "RGB"s}, {"level", 3}}));
}

// A game that met the file locked played on what it read then; if the other
// game changed the file before letting go, the held changes stay in memory.
TEST_F(SqlitePrefsElsewhere, ChangesHeldWhileTheFileWasLockedAreNotWrittenOverTheOtherGamesWrite) {
  auto other = OpenSqlitePreferenceStore(file_);
  FileLockHolder otherWriting(file_, WAL_WRITER);
  ASSERT_TRUE(otherWriting.held());
  LogLines log;
  auto game = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  EventCounts events(*game);
  EXPECT_EQ(game->Trouble(), "Progress can't be saved yet: another program is using the save file");
  game->SetInt("level", 9);
  otherWriting.Release();
  other->SetString("arrangement", "BRG");
  game->CatchUp();
  EXPECT_EQ(events.writtenElsewhere, 1);
  EXPECT_EQ(game->Trouble(), ELSEWHERE);
  EXPECT_EQ(Flatten(game->Entries()), (Flat{{"arrangement", "RGB"s}, {"level", 9}}));
  EXPECT_FALSE(game->Finish());
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], HasSubstr("still locked by another program"));
  EXPECT_THAT(lines[1], IsElsewhereWarning());
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"arrangement", "BRG"s}, {"level", 1}}));
}

// What another program puts in the file while the game plays on it, and
// what the game does next.
struct AddedMeanwhile {
  const char* name;
  const char* sql;
  const char* drop;  // takes it out again, so the file can be read after
  const char* found;  // as the game's line names it
  void (*next)(PreferenceStore& store);
};

const AddedMeanwhile ADDED_MEANWHILE[] = {
    // Left to run, it deletes every value at the game's next save.
    {"AWipeOnUpdateAtTheNextSet", "CREATE TRIGGER wipe AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END",
     "DROP TRIGGER wipe", "a trigger 'wipe'", [](PreferenceStore& s) { s.SetInt("level", 2); }},
    {"AWipeOnInsertAtTheNextNewKey",
     "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key <> new.key; END",
     "DROP TRIGGER wipe", "a trigger 'wipe'", [](PreferenceStore& s) { s.SetInt("v1.0-tutorial", 1); }},
    {"AnIndexBetweenWrites", "CREATE INDEX by_value ON prefs(value)", "DROP INDEX by_value", "an index 'by_value'",
     [](PreferenceStore& s) { s.CatchUp(); }},
    {"AViewAtTheNextDeleteAll", "CREATE VIEW everything AS SELECT * FROM prefs", "DROP VIEW everything",
     "a view 'everything'", [](PreferenceStore& s) { s.DeleteAll(); }},
    {"ATableAtTheNextDelete", "CREATE TABLE notes(text)", "DROP TABLE notes", "a table 'notes'",
     [](PreferenceStore& s) { s.DeleteKey("arrangement"); }},
};

void PrintTo(const AddedMeanwhile& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsSchemaMeanwhile : public SqlitePrefsElsewhere, public ::testing::WithParamInterface<AddedMeanwhile> {};

TEST_P(SqlitePrefsSchemaMeanwhile, TheGameWritesNothingMoreToTheFile) {
  // Another program, on a connection of its own.
  BusyWait wait(file_.string());
  wait.Begin(std::chrono::milliseconds(1000));
  store_file::Connection other = store_file::Connect(file_, wait);
  ASSERT_TRUE(other.db) << other.finding.reason;
  LogLines log;
  {
    auto game = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
    EventCounts events(*game);
    ASSERT_EQ(store_file::Exec(other.db.get(), GetParam().sql), 0);
    GetParam().next(*game);
    EXPECT_EQ(game->Trouble(), "Progress is kept until the game closes: the save file can't be used");
    EXPECT_EQ(events.troubleChanges, 1);
    EXPECT_EQ(events.writtenElsewhere, 0);
    game->SetInt("level", 3);
    game->Save();
    game->CatchUp();
    EXPECT_EQ(game->GetInt("level"), 3);
    EXPECT_FALSE(game->Finish());
  }
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], StartsWith("zorvane: error: prefs: another program changed " + file_.string()));
  EXPECT_THAT(lines[0], HasSubstr("it holds "s + GetParam().found + " that the game never makes"));
  EXPECT_THAT(lines[0], HasSubstr("stay in memory"));

  ASSERT_EQ(store_file::Exec(other.db.get(), GetParam().drop), 0);
  other.db.reset();
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"arrangement", "RGB"s}, {"level", 1}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsSchemaMeanwhile, ::testing::ValuesIn(ADDED_MEANWHILE),
                         [](const ::testing::TestParamInfo<AddedMeanwhile>& p) { return p.param.name; });

// Both start at once on a file neither has created yet. Whichever game
// finds the other's write first stops writing; the other never has reason
// to, so one game's every write is in the file, and the file is sound.
TEST(SqlitePrefsTwoGames, WritingAtOnceOneKeepsWritingAndTheOtherStopsWithoutWritingOverIt) {
  ::zorvane::testing::TestFolder folder;
  const fs::path file = folder / "zorvane" / "prefs.sqlite";
  constexpr int WRITES = 200;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  pid_t games[2];
  for (int who = 0; who < 2; ++who) {
    games[who] = fork();
    ASSERT_GE(games[who], 0);
    if (games[who] == 0) {
      close(start[1]);
      char ignored;
      while (read(start[0], &ignored, 1) > 0) {
      }
      const fs::path logFile = folder / ("game" + std::to_string(who) + ".log");
      const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(2);
      const std::string me = "game" + std::to_string(who);
      auto store = OpenSqlitePreferenceStore(file);
      for (int i = 0; i < WRITES; ++i) {
        store->SetInt(me + "/moves", i);
        store->SetString("shared", me + " " + std::to_string(i));
      }
      store->SetInt(me + "/done", 1);
      _exit(store->Finish() ? 0 : 1);
    }
  }
  close(start[0]);
  close(start[1]);
  int saved = 0;
  LogLines log;
  auto store = [&] {
    bool stopped[2] = {false, false};
    for (int who = 0; who < 2; ++who) {
      int status = 0;
      EXPECT_EQ(waitpid(games[who], &status, 0), games[who]);
      EXPECT_TRUE(WIFEXITED(status)) << who;
      saved += WIFEXITED(status) && WEXITSTATUS(status) == 0;
      // Under heavy load a game may outwait the busy timeout and say so; only
      // the other game's write may stop it, and then it said so once.
      std::istringstream text(ReadBytes(folder / ("game" + std::to_string(who) + ".log")));
      for (std::string line; std::getline(text, line);) {
        if (line.find("another game wrote to") != std::string::npos) {
          EXPECT_FALSE(stopped[who]) << "told twice: " << line;
          stopped[who] = true;
          continue;
        }
        EXPECT_THAT(line, ::testing::AnyOf(StartsWith("zorvane: warning: "), StartsWith("zorvane: info: "))) << who;
      }
      EXPECT_EQ(stopped[who], !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) << who;
    }
    return OpenSqlitePreferenceStore(file);
  }();
  EXPECT_TRUE(log.Take().empty());
  EXPECT_GE(saved, 1);
  int complete = 0;
  for (const char* me : {"game0", "game1"}) {
    if (store->GetInt(me + "/done"s) != 1) continue;
    ++complete;
    EXPECT_EQ(store->GetInt(me + "/moves"s, -1), WRITES - 1) << me;
  }
  EXPECT_GE(complete, 1);
  // The last shared value is a finished game's.
  EXPECT_THAT(store->GetString("shared"), ::testing::AnyOf("game0 199", "game1 199"));
}

}  // namespace
}  // namespace zorvane
