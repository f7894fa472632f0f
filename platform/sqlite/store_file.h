// The store's file: making sure it is ours, setting it up, reading it without writing to it,
// moving a bad one aside.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/prefs.h"
#include "platform/core/quoted.h"
#include "platform/sqlite/busy_wait.h"

namespace zorvane::store_file {

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct DatabaseCloser {
  // close_v2 so that a statement still alive can never leak the handle.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

int BindText(sqlite3_stmt* statement, int index, std::string_view text);
Statement Prepare(sqlite3* db, const char* sql);
// Runs one statement that needs no bindings; a row, if any, is left to read.
int Exec(sqlite3* db, const char* sql, Statement* keep = nullptr);

// Why a file at the store's path could not be taken as it is. Busy: another
// program keeps it locked; ReadOnly: it can be read but not written; Full:
// the disk (or this program's share of it) has no room for what opening or
// writing it needs; SideFile: a log or index SQLite keeps beside it is not a
// regular file (the reason names it), so the store may only be read without
// it.
enum class Problem { None, NotAStore, Unusable, Busy, ReadOnly, Full, SideFile };

struct Finding {
  Problem problem = Problem::None;
  std::string reason;
};

Finding FromError(sqlite3* db, int code);
// Whether an error of `db` came from a disk with no room left.
bool IsDiskFull(sqlite3* db, int code);

// What `mode` names when it is not a regular file: "a named pipe (FIFO)".
std::string KindOf(unsigned mode);

// A new file's folder entry is only durable once the folder itself is synced.
void SyncFolder(const std::filesystem::path& folder);
// Anything already there, even a dangling link, counts as taken.
bool Taken(const std::filesystem::path& path);
// Moves the file and the side files SQLite keeps beside it to one free name,
// so they can still be opened together; returns the new name of the file.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);
// A file: URI for `file`, every byte but the plain ones escaped.
std::string FileUri(const std::filesystem::path& file, const char* query);

// Every entry of the table into `into`; entries of no kind we keep are counted in `skipped`.
int LoadEntries(sqlite3* db, PreferenceStore& into, int& skipped);
void WarnSkipped(const std::filesystem::path& file, int skipped);

// Whether the file's schema is the game's one table and nothing else: a
// trigger, view, index or other table found is named in the reason.
Finding CheckSchema(sqlite3* db);

// What a connection that never writes found in a store.
struct Reading {
  Finding finding;
  std::unique_ptr<PreferenceStore> values;  // set when it could be read
};

// Reads the store without ever writing to it. `target` is a path, or a URI when
// `flags` has SQLITE_OPEN_URI; `wait` bounds how long a lock is waited out.
Reading ReadWithoutWriting(const std::filesystem::path& file, const std::string& target, int flags, BusyWait& wait);

// Reads the store file alone, as it lies, without ever opening a file beside
// it: what a log beside it may still hold is not read.
Reading ReadWithoutSideFiles(const std::filesystem::path& file, BusyWait& wait);

// Reads a store that cannot be written, making no file beside it where it
// can: through its write-ahead log if one holds changes, else as the file
// lies. `note` tells what could not be read, if anything.
Reading ReadAsItLies(const std::filesystem::path& file, BusyWait& wait, std::string& note);

// Reads every entry and the connection's data version in one snapshot; the
// version changes once another connection commits to the file.
int LoadSnapshot(sqlite3* db, PreferenceStore& into, int& skipped, int64_t& dataVersion);
// The data version inside the transaction already open on `db`.
int ReadDataVersion(sqlite3* db, int64_t& dataVersion);

// A file of ours, open for writing, that has passed every check; `db` is set
// only when `finding` names no problem.
struct Connection {
  Database db;
  bool newFile = false;
  Finding finding;
};

// Opens the file for writing once it is known to be a store of ours, setting up
// a new one; or says why it cannot be taken as it is.
Connection Connect(const std::filesystem::path& file, BusyWait& wait);

}  // namespace zorvane::store_file
