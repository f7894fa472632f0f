// The SQLite preference file: killed games, bad files moved aside, fallbacks to memory, changes held while
// another program locks it, read-only files and folders, two games at once, its path.
#include "platform/sqlite/sqlite_prefs.h"

#include <fcntl.h>
#include <grp.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/platform/store_test_support.h"
#include "tests/support/file_lock.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::HasSubstr;
using ::zorvane::testing::EXCLUSIVE;
using ::zorvane::testing::FileLockHolder;
using ::zorvane::testing::LockKind;
using ::zorvane::testing::WAL_WRITER;
using ::zorvane::testing::EventCounts;
using ::zorvane::testing::Flat;
using ::zorvane::testing::Flatten;
using ::zorvane::testing::LogLines;
using ::zorvane::testing::ReadBytes;
using ::zorvane::testing::SHORT_WAITS;
using ::zorvane::testing::WithSuffix;
using ::zorvane::testing::WriteBytes;

// The standard fixes the output of mt19937, so a seed gives the same bytes on each run and a
// failure can be repeated.
std::string RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
  return bytes;
}

// Compares bytes without printing kilobytes of them on a failure.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // If one text is the start of the other, this stops at the shorter length: 60 bytes against 100
  // that begin alike differ from byte 60.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                     << " were expected; they differ from byte " << at;
}

// A store of a few pages, closed cleanly.
void MakeStore(const fs::path& file) {
  auto store = OpenSqlitePreferenceStore(file);
  // The values alone take 300 * 60 = 18 000 bytes, so there is real content for the damage cases
  // to cut into or overwrite.
  for (int i = 0; i < 300; ++i) store->SetString("entry/" + std::to_string(i), std::string(60, 'v'));
}

// A database another program might have left at our path, written byte by
// byte in SQLite's file format: 512-byte pages, page 1 the header and the
// schema, page 2 the one table.
struct ForeignDatabase {
  int32_t applicationId;
  int32_t layoutVersion;
  std::string table;
  std::string createSql;
  // One inner vector per row, one value per column. Build numbers the rows from 1.
  std::vector<std::vector<std::variant<int, std::string>>> rows;
};

// The smallest page size SQLite allows. The cells given to LeafPage must fit into one page
// together with its header and their pointers.
constexpr size_t FOREIGN_PAGE = 512;

// Overwrites bytes in place, so the string must already reach past the field. The last byte is
// written first: 512 in two bytes becomes 02 00.
void PutBigEndian(std::string& out, size_t at, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) {
    out[at + static_cast<size_t>(i)] = static_cast<char>(value & 0xff);
  }
}

// Seven bits a byte, highest group first, with the top bit set on all but the last byte. 300 is 2
// * 128 + 44 and becomes 82 2c. The loop runs at least once, so zero still gives one byte.
std::string Varint(uint64_t value) {
  std::string groups;
  do {
    groups.insert(groups.begin(), static_cast<char>(value & 0x7f));
    value >>= 7;
  } while (value != 0);
  for (size_t i = 0; i + 1 < groups.size(); ++i) groups[i] = static_cast<char>(groups[i] | 0x80);
  return groups;
}

// A record: a header of serial types, then the values.
std::string Record(const std::vector<std::variant<int, std::string>>& values) {
  std::string types, body;
  for (const auto& value : values) {
    if (const int* number = std::get_if<int>(&value)) {
      types += Varint(4);
      std::string four(4, '\0');
      PutBigEndian(four, 0, static_cast<uint32_t>(*number), 4);
      body += four;
    } else {
      const std::string& text = std::get<std::string>(value);
      types += Varint(text.size() * 2 + 13);
      body += text;
    }
  }
  return Varint(types.size() + 1) + types + body;
}

// A table leaf cell: payload size, rowid, then the record.
std::string Cell(uint64_t rowid, const std::vector<std::variant<int, std::string>>& values) {
  const std::string record = Record(values);
  return Varint(record.size()) + Varint(rowid) + record;
}

// An index leaf cell, as the game's table keeps its rows (it has no rowid):
// payload size, then the record.
std::string IndexCell(const std::vector<std::variant<int, std::string>>& values) {
  const std::string record = Record(values);
  return Varint(record.size()) + record;
}

constexpr char TABLE_LEAF = 0x0d, INDEX_LEAF = 0x0a;

void LeafPage(std::string& file, size_t page, size_t headerAt, const std::vector<std::string>& cells,
              char kind = TABLE_LEAF) {
  const size_t start = page * FOREIGN_PAGE;
  size_t contentAt = FOREIGN_PAGE;
  file[start + headerAt] = kind;
  PutBigEndian(file, start + headerAt + 3, cells.size(), 2);
  for (size_t i = 0; i < cells.size(); ++i) {
    contentAt -= cells[i].size();
    file.replace(start + contentAt, cells[i].size(), cells[i]);
    PutBigEndian(file, start + headerAt + 8 + 2 * i, contentAt, 2);
  }
  PutBigEndian(file, start + headerAt + 5, contentAt, 2);
}

// The file header of a database of `pages` pages.
std::string Header(size_t pages, int32_t applicationId, int32_t layoutVersion) {
  std::string file(pages * FOREIGN_PAGE, '\0');
  file.replace(0, 16, "SQLite format 3\0"s);
  PutBigEndian(file, 16, FOREIGN_PAGE, 2);
  file[18] = file[19] = 1;  // rollback journal, as most programs leave it
  file[21] = 64;
  file[22] = 32;
  file[23] = 32;
  PutBigEndian(file, 24, 1, 4);  // change counter
  PutBigEndian(file, 28, pages, 4);
  PutBigEndian(file, 40, 1, 4);  // schema cookie
  PutBigEndian(file, 44, 4, 4);  // schema format
  PutBigEndian(file, 56, 1, 4);  // UTF-8
  PutBigEndian(file, 60, static_cast<uint32_t>(layoutVersion), 4);
  PutBigEndian(file, 68, static_cast<uint32_t>(applicationId), 4);
  PutBigEndian(file, 92, 1, 4);  // the change counter the page count holds for
  PutBigEndian(file, 96, 3040001, 4);
  return file;
}

std::string Build(const ForeignDatabase& db) {
  std::string file = Header(2, db.applicationId, db.layoutVersion);
  LeafPage(file, 0, 100, {Cell(1, {"table"s, db.table, db.table, 2, db.createSql})});
  std::vector<std::string> rows;
  for (size_t i = 0; i < db.rows.size(); ++i) rows.push_back(Cell(i + 1, db.rows[i]));
  LeafPage(file, 1, 0, rows);
  return file;
}

// What a crafted store slips into its schema beside the game's table; an
// index or a table gets a page of its own, left empty.
struct SchemaObject {
  const char* type;
  const char* name;
  const char* sql;
};

// The game's own store, as the game writes one, with its entries in key
// order, and whatever `extra` a crafted one adds.
std::string BuildGameStore(const std::vector<std::pair<std::string, std::variant<int, std::string>>>& entries,
                           const std::vector<SchemaObject>& extra) {
  size_t pages = 2;
  for (const SchemaObject& object : extra) pages += object.type == "index"s || object.type == "table"s;
  std::string file = Header(pages, PREFERENCE_FILE_ID, 1);
  std::vector<std::string> schema = {
      Cell(1, {"table"s, "prefs"s, "prefs"s, 2,
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"s})};
  size_t page = 2;
  for (const SchemaObject& object : extra) {
    const bool ownPage = object.type == "index"s || object.type == "table"s;
    const std::string table = object.type == "trigger"s || object.type == "index"s ? "prefs" : object.name;
    schema.push_back(Cell(schema.size() + 1, {object.type, object.name, table,
                                              ownPage ? static_cast<int>(page + 1) : 0, object.sql}));
    if (ownPage) LeafPage(file, page++, 0, {}, object.type == "index"s ? INDEX_LEAF : TABLE_LEAF);
  }
  LeafPage(file, 0, 100, schema);
  std::vector<std::string> rows;
  for (const auto& [key, value] : entries) rows.push_back(IndexCell({key, value}));
  LeafPage(file, 1, 0, rows, INDEX_LEAF);
  return file;
}

// A player's progress, in key order.
const std::vector<std::pair<std::string, std::variant<int, std::string>>> CRAFTED_ENTRIES = {
    {"level", 4}, {"v1.0-tutorial", 1}, {"v1.0Easy", "0-1-2"s}};

// Each passes every other check of a store; with what it adds, it is not the game's.
const SchemaObject CRAFTED_EXTRAS[] = {
    // The game's first save updates a value, and the trigger then deletes them all.
    {"trigger", "wipe", "CREATE TRIGGER wipe AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END"},
    {"trigger", "stamp", "CREATE TRIGGER stamp BEFORE INSERT ON prefs BEGIN SELECT 1; END"},
    {"view", "everything", "CREATE VIEW everything AS SELECT * FROM prefs"},
    {"index", "by_value", "CREATE INDEX by_value ON prefs(value)"},
    {"table", "notes", "CREATE TABLE notes(text)"},
};

class SqlitePrefsTest : public ::testing::Test {
 protected:
  // Some cases make folders and files read-only; the test folder makes them
  // writable again before it goes.
  ::zorvane::testing::TestFolder folder_;
  fs::path file_ = folder_ / "zorvane" / "prefs.sqlite";

  // The files the store has moved aside, by name.
  std::vector<fs::path> AsideFiles() const {
    // The whole name has to match, so a side file moved along, ending in -wal for example, is not
    // counted as another bad file. The optional number at the end tells apart files moved with the
    // same time in their names.
    static const std::regex ASIDE(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      if (std::regex_match(entry.path().filename().string(), ASIDE)) found.push_back(entry.path());
    }
    // Directory listings come in no fixed order; sorted, two results can be compared directly.
    std::sort(found.begin(), found.end());
    return found;
  }

  // Every file under the test folder with the size and hash of its bytes,
  // to show nothing changed.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      if (entry.is_directory()) {
        files[entry.path().string()] = "folder";
        continue;
      }
      const std::string bytes = ReadBytes(entry.path());
      files[entry.path().string()] =
          std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
  }

};

TEST_F(SqlitePrefsTest, CreatesItsFolderAndOpensAZeroByteFileAsNew) {
  {
    // The inner scope closes the store and ends this capture before the file is emptied and the
    // second capture begins.
    LogLines log;
    auto store = OpenSqlitePreferenceStore(file_);
    store->SetInt("level", 3);
    EXPECT_TRUE(log.Take().empty());
  }
  EXPECT_TRUE(fs::is_regular_file(file_));

  // An empty file must be taken as a new store: no warning and nothing moved aside.
  WriteBytes(file_, "");
  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_);
  store->SetInt("level", 4);
  store.reset();
  store = OpenSqlitePreferenceStore(file_);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(store->GetInt("level"), 4);
  EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SqlitePrefsTest, WhatWasSetOutlivesAGameKilledRightAfter) {
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    auto store = OpenSqlitePreferenceStore(file_);
    store->SetInt("level", 12);
    store->SetString("arrangement", "RGB RBG");
    // These four changes give the right result only if they are recovered in order: the key has to
    // stay deleted, and the later number has to replace the text, type included.
    store->SetInt("dropped", 1);
    store->DeleteKey("dropped");
    store->SetString("kind", "text");
    store->SetInt("kind", 7);
    // SIGKILL cannot be caught, so no destructor or exit handler gets to close the store.
    kill(getpid(), SIGKILL);
    // Reached only if the signal did not end the process; the parent's check for SIGKILL then
    // fails.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // Still there: the game never got to close the store cleanly.
  ASSERT_TRUE(fs::exists(WithSuffix(file_, "-wal")));

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(store->GetInt("level"), 12);
  EXPECT_EQ(store->GetString("arrangement"), "RGB RBG");
  EXPECT_FALSE(store->HasKey("dropped"));
  EXPECT_EQ(store->GetInt("kind"), 7);
  // The three are arrangement, kind and level.
  EXPECT_EQ(store->Entries().size(), 3u);
}

struct BadFile {
  const char* name;
  // Called with a path whose folder exists; leaves there a file the store must refuse, with side
  // files in some cases.
  void (*make)(const fs::path& file);
};

const BadFile BAD_FILES[] = {
    {"RandomBytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
    {"RandomBytesWithAStrayLog",
     [](const fs::path& f) {
       WriteBytes(f, RandomBytes(8192, 2));
       WriteBytes(WithSuffix(f, "-wal"), RandomBytes(4096, 3));
     }},
    // SQLite would play a journal it takes for hot back into the file.
    {"RandomBytesWithAStrayJournal",
     [](const fs::path& f) {
       WriteBytes(f, RandomBytes(8192, 6));
       WriteBytes(WithSuffix(f, "-journal"), RandomBytes(4096, 7));
     }},
    {"StoreTruncatedMidway",
     [](const fs::path& f) {
       MakeStore(f);
       fs::resize_file(f, fs::file_size(f) / 2 + 100);
     }},
    {"StoreTruncatedInItsHeader",
     [](const fs::path& f) {
       MakeStore(f);
       fs::resize_file(f, 60);
     }},
    {"StoreWithASmashedTablePage",
     [](const fs::path& f) {
       MakeStore(f);
       std::string bytes = ReadBytes(f);
       const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
       bytes.replace(pageSize, 12, std::string(12, '\xff'));  // page 2 holds the table's root
       WriteBytes(f, bytes);
     }},
    // Reads fine, but fails the integrity check: the header counts a page
    // that no table uses.
    {"StoreWithAPageNothingUses",
     [](const fs::path& f) {
       MakeStore(f);
       std::string bytes = ReadBytes(f);
       const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
       PutBigEndian(bytes, 28, bytes.size() / pageSize + 1, 4);
       bytes.append(pageSize, '\0');
       WriteBytes(f, bytes);
     }},
    {"OtherProgramsDatabase",
     [](const fs::path& f) {
       WriteBytes(f, Build({0, 0, "scores", "CREATE TABLE scores(name TEXT, points INTEGER)",
                            {{"ada"s, 7}, {"bob"s, 123456}}}));
     }},
    // SQLite would fold a log beside a database into it, or delete it, on close.
    {"OtherProgramsDatabaseWithAStrayLog",
     [](const fs::path& f) {
       WriteBytes(f, Build({0, 0, "scores", "CREATE TABLE scores(name TEXT)", {{"ada"s}}}));
       WriteBytes(WithSuffix(f, "-wal"), RandomBytes(4096, 4));
     }},
    {"OtherProgramsDatabaseWithItsOwnMark",
     [](const fs::path& f) {
       WriteBytes(f, Build({0x12345678, 3, "scores", "CREATE TABLE scores(name TEXT, points INTEGER)",
                            {{"ada"s, 7}}}));
     }},
    {"OurMarkWithoutOurTable",
     [](const fs::path& f) {
       WriteBytes(f, Build({PREFERENCE_FILE_ID, 1, "scores", "CREATE TABLE scores(name TEXT)", {{"ada"s}}}));
     }},
    {"OurStoreWithATriggerThatWipesItAtTheFirstSave",
     [](const fs::path& f) { WriteBytes(f, BuildGameStore(CRAFTED_ENTRIES, {CRAFTED_EXTRAS[0]})); }},
    {"OurStoreWithAView", [](const fs::path& f) { WriteBytes(f, BuildGameStore(CRAFTED_ENTRIES, {CRAFTED_EXTRAS[2]})); }},
    {"OurStoreWithAnIndex",
     [](const fs::path& f) { WriteBytes(f, BuildGameStore(CRAFTED_ENTRIES, {CRAFTED_EXTRAS[3]})); }},
    {"OurStoreWithAnotherTable",
     [](const fs::path& f) { WriteBytes(f, BuildGameStore(CRAFTED_ENTRIES, {CRAFTED_EXTRAS[4]})); }},
    {"OurMarkWithAMalformedTable",
     [](const fs::path& f) {
       WriteBytes(f, Build({PREFERENCE_FILE_ID, 1, "prefs", "CREATE TABLE prefs(key, value INTEGER)",
                            {{"level"s, 3}}}));
     }},
};

// GoogleTest finds this by the argument's namespace. Without it, a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) { *out << bad.name; }

class SqlitePrefsBadFile : public SqlitePrefsTest, public ::testing::WithParamInterface<BadFile> {};

constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

TEST_P(SqlitePrefsBadFile, IsMovedAsideIntactAndAFreshStoreTakesItsPlace) {
  fs::create_directories(file_.parent_path());
  GetParam().make(file_);
  // Read before the store is opened, because opening is the step that could change the file or its
  // side files.
  const std::string bytes = ReadBytes(file_);
  std::map<std::string, std::string> sideFiles;
  for (const char* side : SIDE_FILES) {
    if (fs::exists(WithSuffix(file_, side))) sideFiles[side] = ReadBytes(WithSuffix(file_, side));
  }

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_);
  const std::vector<std::string> lines = log.Take();
  EXPECT_TRUE(store->Entries().empty());

  const std::vector<fs::path> aside = AsideFiles();
  // One new name only: the side files take the same new name plus their own suffix, so the old set
  // stays together.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(SameBytes(ReadBytes(aside[0]), bytes));
  for (const auto& [side, sideBytes] : sideFiles) {
    EXPECT_TRUE(SameBytes(ReadBytes(WithSuffix(aside[0], side.c_str())), sideBytes)) << side;
  }
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], HasSubstr("warning"));
  // The space matters. The new name begins with the old path, so without it the mention of the
  // moved file alone would pass this check.
  EXPECT_THAT(lines[0], HasSubstr(file_.string() + " "));
  EXPECT_THAT(lines[0], HasSubstr(aside[0].string()));

  store->SetInt("after", 1);
  store.reset();
  // The second opening has to be silent and move nothing, which shows that the fresh store is
  // accepted as a good one.
  LogLines again;
  store = OpenSqlitePreferenceStore(file_);
  EXPECT_TRUE(again.Take().empty());
  EXPECT_EQ(store->GetInt("after"), 1);
  EXPECT_EQ(AsideFiles(), aside);
  store.reset();
  // A log of the old file left beside the new one would be replayed into it.
  for (const char* side : SIDE_FILES) EXPECT_FALSE(fs::exists(WithSuffix(file_, side))) << side;
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, SqlitePrefsBadFile, ::testing::ValuesIn(BAD_FILES),
                         [](const ::testing::TestParamInfo<BadFile>& p) { return p.param.name; });

// Two bad files within one second must not share a name: the second move
// would overwrite the first.
TEST_F(SqlitePrefsTest, BadFilesInARowEachKeepTheirOwnName) {
  fs::create_directories(file_.parent_path());
  const std::string first = RandomBytes(4096, 10), second = RandomBytes(4096, 11);
  LogLines log;
  WriteBytes(file_, first);
  // Opening moves the bad file away and leaves a fresh store at the path, which the next
  // WriteBytes then overwrites with new garbage.
  OpenSqlitePreferenceStore(file_).reset();
  WriteBytes(file_, second);
  OpenSqlitePreferenceStore(file_).reset();
  EXPECT_EQ(log.Take().size(), 2u);

  const std::vector<fs::path> aside = AsideFiles();
  ASSERT_EQ(aside.size(), 2u);
  const std::string a = ReadBytes(aside[0]), b = ReadBytes(aside[1]);
  // Which file sorts first depends on the names they were given, so either order is accepted. What
  // counts is that both contents survived.
  EXPECT_TRUE((a == first && b == second) || (a == second && b == first));
}

// The byte-built store is the game's own: read as it is. With anything else
// in its schema it is moved aside, and the line says what was found.
TEST_F(SqlitePrefsTest, AStoreHoldingAnythingButTheGamesTableIsNotTakenForOne) {
  fs::create_directories(file_.parent_path());
  {
    WriteBytes(file_, BuildGameStore(CRAFTED_ENTRIES, {}));
    LogLines log;
    auto store = OpenSqlitePreferenceStore(file_);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(Flatten(store->Entries()), (Flat{{"level", 4}, {"v1.0-tutorial", 1}, {"v1.0Easy", "0-1-2"s}}));
  }
  fs::remove(file_);
  for (const SchemaObject& extra : CRAFTED_EXTRAS) {
    SCOPED_TRACE(extra.sql);
    for (const fs::path& aside : AsideFiles()) fs::remove(aside);
    WriteBytes(file_, BuildGameStore(CRAFTED_ENTRIES, {extra}));
    LogLines log;
    auto store = OpenSqlitePreferenceStore(file_);
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    const std::string article = extra.type == "index"s ? "an " : "a ";
    EXPECT_THAT(lines[0],
                HasSubstr("it holds " + article + extra.type + " '" + extra.name + "' that the game never makes"));
    EXPECT_EQ(AsideFiles().size(), 1u);
    // The first save of a player who finished the tutorial keeps what it saves.
    store->SetInt("v1.0-tutorial", 1);
    store->SetInt("level", 5);
    store.reset();
    EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"level", 5}, {"v1.0-tutorial", 1}}));
    fs::remove(file_);
  }
  WriteBytes(file_, BuildGameStore(CRAFTED_ENTRIES, {CRAFTED_EXTRAS[0], CRAFTED_EXTRAS[2]}));
  LogLines log;
  OpenSqlitePreferenceStore(file_).reset();
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("it holds a trigger 'wipe' and 1 more that the game never makes"));
}

// What a player's game saw of a store: its log lines, then its entries.
struct Seen {
  std::vector<std::string> lines;
  Flat entries;
  bool finished = false;
  std::string trouble;  // as the store told it once open
};

std::string Encode(const Seen& seen) {
  std::string out = seen.finished ? "finished\n" : "not finished\n";
  for (const std::string& line : seen.lines) out += "L" + line + "\n";
  out += "T" + seen.trouble + "\n";
  for (const auto& [key, value] : seen.entries) {
    out += "E" + key + "=" + (std::holds_alternative<int>(value) ? "i" + std::to_string(std::get<int>(value))
                                                                 : "s" + std::get<std::string>(value)) + "\n";
  }
  return out;
}

Seen Decode(const std::string& text) {
  Seen seen;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  seen.finished = line == "finished";
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == 'L') seen.lines.push_back(line.substr(1));
    if (line[0] == 'T') seen.trouble = line.substr(1);
    if (line[0] != 'E') continue;
    const size_t eq = line.find('=');
    const std::string key = line.substr(1, eq - 1), value = line.substr(eq + 2);
    if (line[eq + 1] == 'i') {
      seen.entries.emplace_back(key, std::stoi(value));
    } else {
      seen.entries.emplace_back(key, value);
    }
  }
  return seen;
}

// Opens the store, changes it and finishes, as a player would: root may write
// anywhere, so as root this runs in a child process as the user nobody, with
// the test folder handed over to that user first.
Seen PlayAsPlayer(const fs::path& folder, const fs::path& file) {
  auto play = [&file] {
    Seen seen;
    LogLines log;
    auto store = OpenSqlitePreferenceStore(file);
    seen.entries = Flatten(store->Entries());
    seen.trouble = store->Trouble();
    store->SetInt("level", 99);
    store->DeleteAll();
    store->SetString("arrangement", "changed");
    store->Save();
    seen.finished = store->Finish();
    store.reset();
    seen.lines = log.Take();
    return seen;
  };
  if (geteuid() != 0) return play();

  const passwd* nobody = getpwnam("nobody");
  if (!nobody) return {{"no user nobody to play as"}, {}, false, ""};
  std::error_code ec;
  const auto handOver = [&](const fs::path& path) {
    if (lchown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) ADD_FAILURE() << "cannot hand over " << path;
  };
  handOver(folder);
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) handOver(entry.path());
  int out[2];
  if (pipe(out) != 0) return {{"no pipe"}, {}, false, ""};
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
    const std::string text = Encode(play());
    if (write(out[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
    _exit(0);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {{"the player's game failed with status " + std::to_string(status)}, {}, false, ""};
  }
  return Decode(text);
}

constexpr const char* UNUSABLE = "Progress is kept until the game closes: the save file can't be used";

struct UnusablePlace {
  const char* name;
  // Sets the place up under the test folder; gives the path to open.
  fs::path (*prepare)(const fs::path& folder);
  // Root may write anywhere, so these only fail for a player, as whom they are played.
  bool asPlayer;
};

const UnusablePlace UNUSABLE_PLACES[] = {
    {"NoPathAtAll", [](const fs::path&) { return fs::path(); }, false},
    {"FolderIsAFile",
     [](const fs::path& folder) {
       // The name needed for the folder is taken by a file, so the folder cannot be created.
       WriteBytes(folder / "zorvane", "a file where the folder should be");
       return folder / "zorvane" / "prefs.sqlite";
     },
     false},
    {"PathIsAFolder",
     [](const fs::path& folder) {
       fs::create_directories(folder / "zorvane" / "prefs.sqlite");
       return folder / "zorvane" / "prefs.sqlite";
     },
     false},
    // A newer game may have changed what values mean; its file is left alone.
    {"StoreOfANewerGame",
     [](const fs::path& folder) {
       const fs::path file = folder / "prefs.sqlite";
       MakeStore(file);
       std::string bytes = ReadBytes(file);
       // Byte 60 holds the layout version. Everything else is a healthy store, so the version
       // alone must keep the game from using it.
       PutBigEndian(bytes, 60, 2, 4);
       WriteBytes(file, bytes);
       return file;
     },
     false},
    {"BadFileThatCannotBeMoved",
     [](const fs::path& folder) {
       fs::create_directories(folder / "zorvane");
       WriteBytes(folder / "zorvane" / "prefs.sqlite", RandomBytes(4096, 5));
       // Moving a file needs the right to write in its folder, which is taken away here. The file
       // itself can still be read and found to be bad.
       fs::permissions(folder / "zorvane", fs::perms::owner_read | fs::perms::owner_exec);
       return folder / "zorvane" / "prefs.sqlite";
     },
     true},
};

void PrintTo(const UnusablePlace& place, std::ostream* out) { *out << place.name; }

class SqlitePrefsUnusable : public SqlitePrefsTest, public ::testing::WithParamInterface<UnusablePlace> {};

TEST_P(SqlitePrefsUnusable, GameRunsOnInMemoryAndTheFileIsLeftAlone) {
  const fs::path file = GetParam().prepare(folder_);
  const auto before = Snapshot();
  if (GetParam().asPlayer) {
    const Seen seen = PlayAsPlayer(folder_, file);
    ASSERT_EQ(seen.lines.size(), 1u) << ::testing::PrintToString(seen.lines);
    EXPECT_THAT(seen.lines[0], HasSubstr("memory"));
    EXPECT_THAT(seen.entries, ::testing::IsEmpty());
    // What the player changed lived in memory only.
    EXPECT_FALSE(seen.finished);
    EXPECT_EQ(seen.trouble, UNUSABLE);
    EXPECT_EQ(Snapshot(), before);
    return;
  }

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], HasSubstr("memory"));
  EXPECT_EQ(store->Trouble(), UNUSABLE);

  store->SetString("arrangement", "RGB");
  store->SetInt("level", 2);
  EXPECT_EQ(store->GetString("arrangement"), "RGB");
  EXPECT_EQ(store->GetInt("level"), 2);
  store->Save();
  EXPECT_FALSE(store->Finish());
  store.reset();
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Places, SqlitePrefsUnusable, ::testing::ValuesIn(UNUSABLE_PLACES),
                         [](const ::testing::TestParamInfo<UnusablePlace>& p) { return p.param.name; });

// SQLite itself would say only "unable to open database file".
TEST_F(SqlitePrefsTest, AFolderAtThePathIsCalledOne) {
  const fs::path place = folder_ / "prefs.sqlite";
  fs::create_directories(place);
  LogLines log;
  auto store = OpenSqlitePreferenceStore(place);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  // The suggestion is the file's usual name inside the folder that was given, even though that
  // folder is itself called prefs.sqlite.
  EXPECT_THAT(lines[0], HasSubstr("it is a folder; the store is a file, such as " + (place / "prefs.sqlite").string()));
  EXPECT_THAT(lines[0], ::testing::Not(HasSubstr("unable to open")));
}

struct ReadOnlyCase {
  const char* name;
  // Makes the store unwritable in its own way, from a store holding `kept`.
  void (*lock)(const fs::path& file);
  const char* says;
  const char* trouble;
};

const ReadOnlyCase READ_ONLY_CASES[] = {
    {"ReadOnlyFile", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read | fs::perms::group_read); },
     "is read-only", "Progress is kept until the game closes: the save file is read-only"},
    {"ReadOnlyFolder",
     [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
     "is in a folder the game cannot write to", "Progress is kept until the game closes: the save folder is read-only"},
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsReadOnly : public SqlitePrefsTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

// The values are read, the player is told that changes will not be kept,
// and nothing at all is written, not even a journal beside the file.
TEST_P(SqlitePrefsReadOnly, ReadsTheValuesAndKeepsChangesInMemoryWithoutTouchingTheFolder) {
  {
    auto store = OpenSqlitePreferenceStore(file_);
    store->SetInt("level", 7);
    store->SetString("arrangement", "RGB");
  }
  GetParam().lock(file_);
  const auto before = Snapshot();

  const Seen seen = PlayAsPlayer(folder_, file_);
  EXPECT_EQ(seen.entries, (Flat{{"arrangement", "RGB"s}, {"level", 7}}));
  EXPECT_TRUE(seen.finished);
  ASSERT_EQ(seen.lines.size(), 1u) << ::testing::PrintToString(seen.lines);
  EXPECT_THAT(seen.lines[0], ::testing::StartsWith("zorvane: warning: "));
  EXPECT_THAT(seen.lines[0], HasSubstr(GetParam().says));
  EXPECT_THAT(seen.lines[0], HasSubstr("opened it read-only"));
  EXPECT_THAT(seen.lines[0], HasSubstr("the 2 preferences in it"));
  EXPECT_THAT(seen.lines[0], HasSubstr("changes will not be kept"));
  EXPECT_EQ(seen.trouble, GetParam().trouble);
  EXPECT_EQ(Snapshot(), before);
}

// A game killed on a store leaves its latest changes in the write-ahead log.
TEST_P(SqlitePrefsReadOnly, ReadsTheChangesAKilledGameLeftInTheLog) {
  const pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    auto store = OpenSqlitePreferenceStore(file_);
    store->SetInt("level", 12);
    kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(game, &status, 0), game);
  // Without a log left behind, the value would already be in the main file and the test would show
  // nothing about reading the log.
  ASSERT_TRUE(fs::exists(WithSuffix(file_, "-wal")));
  GetParam().lock(file_);

  const Seen seen = PlayAsPlayer(folder_, file_);
  EXPECT_EQ(seen.entries, (Flat{{"level", 12}}));
  ASSERT_EQ(seen.lines.size(), 1u) << ::testing::PrintToString(seen.lines);
  EXPECT_THAT(seen.lines[0], HasSubstr("changes will not be kept"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsReadOnly, ::testing::ValuesIn(READ_ONLY_CASES),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& p) { return p.param.name; });


// Searching backwards from position 0 can only match at the start, so this means "begins with".
MATCHER(IsHeldWarning, "") {
  return arg.rfind("zorvane: warning: ", 0) == 0 && arg.find("held and will be retried") != std::string::npos;
}
MATCHER(IsReachedInfo, "") {
  return arg.rfind("zorvane: info: ", 0) == 0 && arg.find("held changes reached") != std::string::npos;
}

TEST_F(SqlitePrefsTest, WritesBlockedByAnotherGameAreHeldUntilItLetsGo) {
  auto store = OpenSqlitePreferenceStore(file_);
  store->SetInt("level", 1);
  store->SetString("arrangement", "RGB");
  FileLockHolder other(WithSuffix(file_, "-shm"));
  ASSERT_TRUE(other.held());

  LogLines log;
  store->SetInt("level", 2);
  store->SetString("arrangement", "BGR");
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], IsHeldWarning());
  EXPECT_THAT(lines[0], HasSubstr("'level'"));
  EXPECT_EQ(store->GetInt("level"), 2);
  // Another game's write is over in a moment: nothing to tell the player.
  EXPECT_EQ(store->Trouble(), "");

  other.Release();
  LogLines after;
  // Goes out together with the held value of the same key and must win.
  store->SetString("arrangement", "GBR");
  {
    // A second game opening the file now reads it, not the first one's cache.
    auto reader = OpenSqlitePreferenceStore(file_);
    EXPECT_EQ(Flatten(reader->Entries()), (Flat{{"arrangement", "GBR"s}, {"level", 2}}));
  }
  store.reset();
  const std::vector<std::string> afterLines = after.Take();
  ASSERT_EQ(afterLines.size(), 1u) << ::testing::PrintToString(afterLines);
  EXPECT_THAT(afterLines[0], IsReachedInfo());
}

struct HeldCase {
  const char* name;
  // Runs while the file is free, so these values are in the file before the lock is taken.
  void (*before)(PreferenceStore& store);
  // Each change here waits out the busy timeout, then is held.
  void (*blocked)(PreferenceStore& store);
  // What carries the held changes out once the other game lets go; none
  // leaves it to closing the store.
  void (*retry)(PreferenceStore& store);
  Flat expected;
};

const HeldCase HELD_CASES[] = {
    {"DeleteKeyOnSave",
     [](PreferenceStore& s) {
       // The second key shows that writing the held deletion removes that one key and nothing
       // else.
       s.SetInt("level", 1);
       s.SetInt("keep", 1);
     },
     [](PreferenceStore& s) { s.DeleteKey("level"); }, [](PreferenceStore& s) { s.Save(); },
     {{"keep", 1}}},
    // The clear is written where it was made: after A, before B.
    {"DeleteAllBetweenTwoSetsOnClose", [](PreferenceStore& s) { s.SetInt("old", 1); },
     [](PreferenceStore& s) {
       // The first value must fall to the clear and the last must survive it. Writing the held
       // sets without their order would keep both or lose both.
       s.SetInt("a", 1);
       s.DeleteAll();
       s.SetInt("b", 2);
     },
     nullptr, {{"b", 2}}},
    {"LatestOfEachKeyOnTheNextWrite", [](PreferenceStore& s) { s.SetInt("level", 1); },
     [](PreferenceStore& s) {
       // A key deleted and then set ends up set, with its new type; a key set and then deleted
       // ends up absent.
       s.DeleteKey("level");
       s.SetString("level", "back");
       s.SetInt("gone", 1);
       s.DeleteKey("gone");
     },
     [](PreferenceStore& s) { s.SetInt("after", 3); }, {{"after", 3}, {"level", "back"s}}},
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

class SqlitePrefsHeld : public SqlitePrefsTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(SqlitePrefsHeld, ReachTheFileInOrderOnceTheOtherGameLetsGo) {
  const HeldCase& c = GetParam();
  auto store = OpenSqlitePreferenceStore(file_);
  c.before(*store);
  FileLockHolder other(WithSuffix(file_, "-shm"));
  ASSERT_TRUE(other.held());

  LogLines log;
  c.blocked(*store);
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], IsHeldWarning());

  other.Release();
  LogLines after;
  // Without a retry step, the changes stay held until the store is closed below.
  if (c.retry) {
    c.retry(*store);
    // On the file by now, not only once the store closes.
    EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), c.expected);
  }
  // The first store's own view must agree with the file, whether or not the changes have been
  // written yet.
  EXPECT_EQ(Flatten(store->Entries()), c.expected);
  store.reset();
  const std::vector<std::string> afterLines = after.Take();
  ASSERT_EQ(afterLines.size(), 1u) << ::testing::PrintToString(afterLines);
  EXPECT_THAT(afterLines[0], IsReachedInfo());

  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SqlitePrefsHeld, ::testing::ValuesIn(HELD_CASES),
                         [](const ::testing::TestParamInfo<HeldCase>& p) { return p.param.name; });

TEST_F(SqlitePrefsTest, HeldChangesTheFileNeverTakesAreNamedOnClose) {
  // With the short waits, the store gives up on the lock quickly when it closes.
  auto store = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  store->SetInt("level", 1);
  FileLockHolder other(WithSuffix(file_, "-shm"));
  ASSERT_TRUE(other.held());

  LogLines log;
  store->SetInt("level", 2);
  store->SetString("arrangement", "RGB");
  // Tries the locked file again and fails, but must not repeat the warning.
  store->Save();
  store.reset();
  const std::vector<std::string> lines = log.Take();
  // One warning when the first change was held and one error at closing, which counts both lost
  // changes, level and arrangement.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], IsHeldWarning());
  EXPECT_THAT(lines[1], HasSubstr("error"));
  EXPECT_THAT(lines[1], HasSubstr("2 held changes"));

  other.Release();
  // The file keeps the value written before the lock, not a part of the later changes.
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"level", 1}}));
}

constexpr const char* LOCKED = "Progress can't be saved yet: another program is using the save file";

// A lock that outlasts what the game would wait at start-up is no longer a
// moment's: the player is told until the changes reach the file.
TEST_F(SqlitePrefsTest, ALockDuringPlayThatLastsIsToldUntilTheHeldChangesLand) {
  auto store = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  EventCounts events(*store);
  store->SetInt("level", 1);
  FileLockHolder other(WithSuffix(file_, "-shm"));
  ASSERT_TRUE(other.held());
  LogLines log;
  store->SetInt("level", 2);
  EXPECT_EQ(store->Trouble(), "");
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (store->Trouble().empty() && std::chrono::steady_clock::now() < giveUp) store->CatchUp();
  EXPECT_EQ(store->Trouble(), LOCKED);
  EXPECT_EQ(events.troubleChanges, 1);
  other.Release();
  store->CatchUp();
  EXPECT_EQ(store->Trouble(), "");
  EXPECT_EQ(events.troubleChanges, 2);
  EXPECT_EQ(log.Take().size(), 2u);
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"level", 2}}));
}

MATCHER(IsWaitingInfo, "") {
  return arg.rfind("zorvane: info: ", 0) == 0 &&
         arg.find("is locked by another program; waiting up to") != std::string::npos;
}

// Longer than a single busy timeout used to be, well within the start-up wait.
TEST_F(SqlitePrefsTest, AStoreLockedForSecondsAtStartUpIsWaitedForAndLosesNothing) {
  {
    auto first = OpenSqlitePreferenceStore(file_);
    first->SetInt("level", 4);
    first->SetString("arrangement", "RGB");
  }
  // The holder is given a time and lets go by itself, since the test is busy opening the store and
  // cannot release it.
  FileLockHolder other(file_, EXCLUSIVE, 2500);
  ASSERT_TRUE(other.held());

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_);
  EXPECT_EQ(Flatten(store->Entries()), (Flat{{"arrangement", "RGB"s}, {"level", 4}}));
  store->SetInt("level", 5);
  EXPECT_TRUE(store->Finish());
  const std::vector<std::string> lines = log.Take();
  // Only the wait is announced. Once the file was free, nothing had to be held, so there is no
  // warning.
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], IsWaitingInfo());
  EXPECT_THAT(lines[0], HasSubstr("to open it"));
  store.reset();
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"arrangement", "RGB"s}, {"level", 5}}));
}

TEST_F(SqlitePrefsTest, ChangesHeldAtExitAreWrittenOnceTheLockFreesWithinTheWait) {
  auto store = OpenSqlitePreferenceStore(file_);
  store->SetInt("level", 1);
  LogLines log;
  {
    FileLockHolder during(WithSuffix(file_, "-shm"));
    ASSERT_TRUE(during.held());
    // Held, because the first lock blocks writing. The holder lets go at the end of the scope, and
    // no call to the store comes before the second lock, so the changes are still held at exit.
    store->SetInt("level", 2);
    store->SetString("arrangement", "BGR");
  }
  // Locked again as the game closes; the other program is done within seconds.
  FileLockHolder atExit(file_, WAL_WRITER, 1500);
  ASSERT_TRUE(atExit.held());
  // Waits for the second lock to end and then writes, so it can answer that everything was saved.
  EXPECT_TRUE(store->Finish());
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], IsHeldWarning());
  EXPECT_THAT(lines[1], IsWaitingInfo());
  EXPECT_THAT(lines[1], HasSubstr("to write this run's changes"));
  EXPECT_THAT(lines[2], IsReachedInfo());
  store.reset();
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), (Flat{{"arrangement", "BGR"s}, {"level", 2}}));
}

class SqlitePrefsLockedAtStart : public SqlitePrefsTest, public ::testing::WithParamInterface<LockKind> {
 protected:
  // The file as the last run left it. Another game's write needs that game's
  // store open, for its write-ahead log to lock; a program that keeps the
  // file to itself can only lock it with no store open on it.
  void SetUp() override {
    SqlitePrefsTest::SetUp();
    otherGame_ = OpenSqlitePreferenceStore(file_);
    otherGame_->SetInt("level", 4);
    otherGame_->SetString("arrangement", "RGB");
    otherGame_->SetInt("sound", 1);
    // The writer's lock leaves reading possible and keeps the other store open. The lock that
    // shuts out readers needs it closed.
    if (GetParam().readersBlocked) otherGame_.reset();
  }
  void TearDown() override {
    // The other store has to let go of its files before the base fixture clears up.
    otherGame_.reset();
    SqlitePrefsTest::TearDown();
  }

  std::unique_ptr<PreferenceStore> otherGame_;
};

// Past the start-up wait the game plays on what it could read, holds its
// changes and writes them, and only them, once the file frees.
TEST_P(SqlitePrefsLockedAtStart, PlaysOnWhatItCouldReadAndWritesItsChangesOnceTheFileFrees) {
  const LockKind& kind = GetParam();
  FileLockHolder other(file_, kind);
  ASSERT_TRUE(other.held());

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  EventCounts events(*store);
  const Flat read = Flatten(store->Entries());
  EXPECT_EQ(store->Trouble(), LOCKED);
  store->SetInt("level", 9);
  store->SetString("new", "yes");
  store->DeleteKey("sound");
  store->Save();
  store->CatchUp();
  const std::vector<std::string> lines = log.Take();
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[0], ::testing::StartsWith("zorvane: warning: "));
  EXPECT_THAT(lines[0], HasSubstr("still locked by another program"));
  EXPECT_THAT(lines[0], HasSubstr("written once it frees"));
  if (kind.readersBlocked) {
    EXPECT_THAT(read, ::testing::IsEmpty());
    EXPECT_THAT(lines[0], HasSubstr("default preferences"));
  } else {
    EXPECT_EQ(read, (Flat{{"arrangement", "RGB"s}, {"level", 4}, {"sound", 1}}));
    EXPECT_THAT(lines[0], HasSubstr("the 3 preferences it could read"));
  }

  other.Release();
  LogLines after;
  store->CatchUp();
  const Flat expected{{"arrangement", "RGB"s}, {"level", 9}, {"new", "yes"s}};
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()), expected);
  // What the run never touched is read in once the file frees.
  EXPECT_EQ(Flatten(store->Entries()), expected);
  EXPECT_EQ(store->Trouble(), "");
  EXPECT_EQ(events.troubleChanges, 1);
  EXPECT_TRUE(store->Finish());
  const std::vector<std::string> afterLines = after.Take();
  ASSERT_EQ(afterLines.size(), 1u) << ::testing::PrintToString(afterLines);
  EXPECT_THAT(afterLines[0], IsReachedInfo());
}

TEST_P(SqlitePrefsLockedAtStart, AFileThatNeverFreesSaysTheChangesWereNotSaved) {
  FileLockHolder other(file_, GetParam());
  ASSERT_TRUE(other.held());

  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  store->SetInt("level", 9);
  EXPECT_FALSE(store->Finish());
  EXPECT_FALSE(store->Finish());  // asked again, the answer stands
  store.reset();
  const std::vector<std::string> lines = log.Take();
  // The first line is the warning from opening. The error comes once, although Finish was called
  // twice and the store closed after that.
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_THAT(lines[1], ::testing::StartsWith("zorvane: error: "));
  EXPECT_THAT(lines[1], HasSubstr("still locked by another program"));
  EXPECT_THAT(lines[1], HasSubstr("not all saved"));

  other.Release();
  EXPECT_EQ(Flatten(OpenSqlitePreferenceStore(file_)->Entries()),
            (Flat{{"arrangement", "RGB"s}, {"level", 4}, {"sound", 1}}));
}

// A run that changed nothing has nothing to lose, and does not wait at exit.
TEST_P(SqlitePrefsLockedAtStart, ARunThatChangedNothingFinishesSaved) {
  FileLockHolder other(file_, GetParam());
  ASSERT_TRUE(other.held());
  LogLines log;
  auto store = OpenSqlitePreferenceStore(file_, SHORT_WAITS);
  EXPECT_TRUE(store->Finish());
  // Only the warning from opening: there is nothing to write, so no wait is announced and no error
  // follows.
  EXPECT_EQ(log.Take().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqlitePrefsLockedAtStart, ::testing::Values(WAL_WRITER, EXCLUSIVE),
                         [](const ::testing::TestParamInfo<LockKind>& p) { return p.param.name; });

// Sets or clears one environment variable for the scope, then puts it back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may stop being valid once the variable
    // is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  // An empty optional means the variable was not set before, so it is removed again; that differs
  // from setting it to an empty text.
  ~EnvVar() { Set(old_ ? old_->c_str() : nullptr); }
  // A copy would restore the old value a second time, perhaps in the middle of another scope.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  void Set(const char* value) { value ? setenv(name_, value, 1) : unsetenv(name_); }

  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

struct PathCase {
  // A null pointer stands for a variable that is not set.
  const char* dataHome;
  const char* home;
  const char* expected;
};

// A trailing slash makes no difference. A data home that is unset, empty or relative is ignored,
// and the path falls back to .local/share in the home folder.
const PathCase PATH_CASES[] = {
    {"/data/xdg", "/home/ada", "/data/xdg/zorvane/prefs.sqlite"},
    {"/data/xdg/", "/home/ada", "/data/xdg/zorvane/prefs.sqlite"},
    {nullptr, "/home/ada", "/home/ada/.local/share/zorvane/prefs.sqlite"},
    {"", "/home/ada", "/home/ada/.local/share/zorvane/prefs.sqlite"},
    {"relative/data", "/home/ada", "/home/ada/.local/share/zorvane/prefs.sqlite"},
};

TEST(SqlitePrefsPath, FollowsTheDataHomeThenTheHomeFolder) {
  for (const PathCase& c : PATH_CASES) {
    EnvVar dataHome("XDG_DATA_HOME", c.dataHome);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DefaultPreferencePath(), fs::path(c.expected)) << (c.dataHome ? c.dataHome : "(unset)");
  }
}

TEST(SqlitePrefsPath, WithoutAUsableHomeAsksTheSystem) {
  const passwd* me = getpwuid(getuid());
  ASSERT_NE(me, nullptr);
  // The folder's name is copied into the path right away, because getpwuid returns shared storage
  // that a later lookup may overwrite.
  const fs::path expected = fs::path(me->pw_dir) / ".local/share/zorvane/prefs.sqlite";
  // The cast gives the list one element type; a bare nullptr beside string literals would not
  // compile here.
  for (const char* homeValue : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    EnvVar dataHome("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", homeValue);
    EXPECT_EQ(DefaultPreferencePath(), expected) << (homeValue ? homeValue : "(unset)");
  }
}

TEST_F(SqlitePrefsTest, DefaultPathMakesAWorkingStore) {
  // With the data home set to the test folder, the default path is the same as file_, so the real
  // preferences of whoever runs the test are not touched.
  EnvVar dataHome("XDG_DATA_HOME", folder_.path().c_str());
  auto store = OpenSqlitePreferenceStore(DefaultPreferencePath());
  store->SetInt("level", 5);
  store.reset();
  EXPECT_EQ(OpenSqlitePreferenceStore(file_)->GetInt("level"), 5);
}

}  // namespace
}  // namespace zorvane
