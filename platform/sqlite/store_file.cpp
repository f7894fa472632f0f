// The store's file: making sure it is ours, setting it up, reading it without writing to it,
// moving a bad one aside.
#include "platform/sqlite/store_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace zorvane::store_file {
namespace {

namespace fs = std::filesystem;

// The header mark keeps a database some other program left at our path from
// ever being read as preferences.
constexpr int APPLICATION_ID = PREFERENCE_FILE_ID;
constexpr int LAYOUT_VERSION = 1;

// The value column has no declared type on purpose: any affinity would turn a
// text like "12" into an integer and change its kind.
constexpr const char* CREATE_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// The same table as the file's schema keeps it.
constexpr const char* STORED_TABLE_SQL =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

// An empty string_view may carry a null pointer, which SQLite would bind as
// NULL rather than as an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

namespace {

// Whether the file system of `file` has no inode left for a new file. One
// that keeps no count (it reports no inodes at all) is never called full.
bool NoInodeLeftBeside(const fs::path& file) {
  const fs::path folder = file.parent_path();
  struct statvfs disk {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0) return false;
  return disk.f_files > 0 && disk.f_favail == 0;
}

bool NoInodeLeftBeside(sqlite3* db) {
  const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
  return name && *name && NoInodeLeftBeside(fs::path(name));
}

}  // namespace

// SQLite says "disk I/O error" for much of what a full disk does: the index
// beside the log that cannot grow, a write refused by a quota or by the file
// size limit (ulimit -f). The error number it keeps is not always the
// write's own, so a limit in force counts too.
bool IsDiskFull(sqlite3* db, int code) {
  const int primary = code & 0xff;
  if (primary == SQLITE_FULL || code == SQLITE_IOERR_SHMSIZE) return true;
  const int error = db ? sqlite3_system_errno(db) : 0;
  // A disk with no free inode cannot take the log or its index as new files
  // beside the store, which SQLite calls "unable to open"; the store itself
  // is still there to read. SQLite tries a read-only open after the failed
  // one, whose error number is the one it keeps, so the folder is asked.
  if (primary == SQLITE_CANTOPEN) return error == ENOSPC || error == EDQUOT || NoInodeLeftBeside(db);
  if (primary != SQLITE_IOERR) return false;
  if (error == ENOSPC || error == EDQUOT || error == EFBIG) return true;
  rlimit size{};
  return (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_TRUNCATE) && getrlimit(RLIMIT_FSIZE, &size) == 0 &&
         size.rlim_cur != RLIM_INFINITY;
}

std::string KindOf(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

Finding FromError(sqlite3* db, int code) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int primary = code & 0xff;
  if (IsDiskFull(db, code)) return {Problem::Full, "the disk is full (" + reason + ")"};
  if (IsCorruption(code)) return {Problem::NotAStore, std::move(reason)};
  if (primary == SQLITE_BUSY) return {Problem::Busy, std::move(reason)};
  if (primary == SQLITE_READONLY) return {Problem::ReadOnly, "cannot be written (" + reason + ")"};
  return {Problem::Unusable, std::move(reason)};
}

// Runs one statement that needs no bindings; a row, if any, is left to read.
int Exec(sqlite3* db, const char* sql, Statement* keep) {
  Statement statement = Prepare(db, sql);
  if (!statement) return sqlite3_errcode(db);
  const int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  if (keep) *keep = std::move(statement);
  return SQLITE_OK;
}

namespace {

// A file from outside is read with nothing in its schema trusted to run
// functions, and with no way for SQL to rewrite the schema itself.
void Harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

int ReadInt(sqlite3* db, const char* sql, int64_t& out) {
  Statement statement;
  const int rc = Exec(db, sql, &statement);
  if (rc != SQLITE_OK) return rc;
  out = statement && sqlite3_column_type(statement.get(), 0) != SQLITE_NULL
            ? sqlite3_column_int64(statement.get(), 0)
            : 0;
  return SQLITE_OK;
}

// Our table as this game creates it: a text key that is the whole primary
// key, and a value column without affinity.
bool TableIsOurs(sqlite3* db) {
  Statement statement = Prepare(db, "SELECT name, type, pk FROM pragma_table_info('prefs')");
  if (!statement) return false;
  int columns = 0;
  bool keyOk = false, valueOk = false;
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    ++columns;
    const std::string name = ColumnText(statement.get(), 0);
    const std::string type = ColumnText(statement.get(), 1);
    const int64_t pk = sqlite3_column_int64(statement.get(), 2);
    if (name == "key") keyOk = sqlite3_stricmp(type.c_str(), "TEXT") == 0 && pk == 1;
    if (name == "value") valueOk = type.empty() && pk == 0;
  }
  return columns == 2 && keyOk && valueOk;
}

// Decides, inside an open transaction, whether the file is a store of ours,
// a new file (`fresh`), or something else; sets up a new one if `create`.
Finding CheckOrCreateLayout(sqlite3* db, bool create, bool& fresh) {
  int64_t applicationId = 0, layoutVersion = 0, objects = 0;
  int rc = ReadInt(db, "PRAGMA application_id", applicationId);
  if (rc == SQLITE_OK) rc = ReadInt(db, "PRAGMA user_version", layoutVersion);
  if (rc == SQLITE_OK) rc = ReadInt(db, "SELECT count(*) FROM sqlite_master", objects);
  if (rc != SQLITE_OK) return FromError(db, rc);

  fresh = objects == 0 && (applicationId == 0 || applicationId == APPLICATION_ID);
  if (!fresh && applicationId != APPLICATION_ID) {
    return {Problem::NotAStore, applicationId == 0
                                    ? "it is a database of some other program"
                                    : "it is a database of some other program (application id " +
                                          std::to_string(applicationId) + ")"};
  }

  Statement check;
  rc = Exec(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return FromError(db, rc);
  const std::string verdict = check ? ColumnText(check.get(), 0) : std::string();
  if (verdict != "ok") return {Problem::NotAStore, "it failed its integrity check: " + Printable(verdict)};
  check.reset();

  if (fresh && !create) return {};
  if (fresh) {
    const std::string stamp = "PRAGMA application_id = " + std::to_string(APPLICATION_ID);
    const std::string version = "PRAGMA user_version = " + std::to_string(LAYOUT_VERSION);
    rc = Exec(db, CREATE_TABLE_SQL);
    if (rc == SQLITE_OK) rc = Exec(db, stamp.c_str());
    if (rc == SQLITE_OK) rc = Exec(db, version.c_str());
    return rc == SQLITE_OK ? Finding{} : FromError(db, rc);
  }
  // A newer game may have changed what the values mean; leave its file be.
  if (layoutVersion > LAYOUT_VERSION) {
    return {Problem::Unusable, "it was written by a newer version of the game (layout " +
                                   std::to_string(layoutVersion) + ")"};
  }
  if (layoutVersion != LAYOUT_VERSION) {
    return {Problem::NotAStore, "its layout version " + std::to_string(layoutVersion) + " is unknown"};
  }
  return CheckSchema(db);
}

// Reads the fixed header before SQLite touches the file: opening a file
// SQLite cannot use may still make it replay or delete the logs beside it,
// and those belong with the file when it is moved aside. Only a regular file
// is ever opened: a pipe would block the game in `open` for ever, and a
// device such as /dev/zero would read as a file that is not a store.
Finding InspectHeader(const fs::path& file) {
  struct stat seen {};
  if (::stat(file.c_str(), &seen) != 0) return {};  // missing or unreachable: SQLite creates it or says why
  if (!S_ISREG(seen.st_mode)) return {Problem::Unusable, "it is " + KindOf(seen.st_mode) + ", not a file"};
  // Whatever took the file's place since the look must not block the open either.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};  // unreadable: SQLite says why
  struct stat opened {};
  const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino;
  std::array<char, 100> header{};
  size_t got = 0;
  while (same && got < header.size()) {
    const ssize_t n = ::pread(fd, header.data() + got, header.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!same) return {Problem::Unusable, "it was replaced by something else while the game opened it"};
  if (got == 0) return {};  // an empty file is a new store
  static constexpr char MAGIC[] = "SQLite format 3";  // with its NUL: 16 bytes
  if (got < header.size() || std::memcmp(header.data(), MAGIC, sizeof MAGIC) != 0) {
    return {Problem::NotAStore, "it is not an SQLite database"};
  }
  uint32_t id = 0;
  for (int i = 68; i < 72; ++i) id = (id << 8) | static_cast<unsigned char>(header[static_cast<size_t>(i)]);
  if (id != 0 && id != static_cast<uint32_t>(APPLICATION_ID)) {
    return {Problem::NotAStore, "it is a database of some other program (application id " +
                                    std::to_string(static_cast<int32_t>(id)) + ")"};
  }
  return {};
}

// A log or index beside the store that is not a regular file would block
// SQLite or be read as a log; SQLite opens those itself, so they are looked
// at first.
Finding InspectSideFiles(const fs::path& file) {
  for (const char* side : SIDE_FILES) {
    const std::string path = file.string() + side;
    struct stat link {}, target {};
    if (::lstat(path.c_str(), &link) != 0) continue;
    if (::stat(path.c_str(), &target) != 0) return {Problem::SideFile, path + " beside it is a link to nothing"};
    if (!S_ISREG(target.st_mode)) return {Problem::SideFile, path + " beside it is " + KindOf(target.st_mode)};
  }
  return {};
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Why a file that is there could be read but not written, if so: SQLite
// would open it, and fail only at its first write. Empty when it can be.
std::optional<std::string> WhyNotWritable(const fs::path& file) {
  const auto denied = [](const fs::path& path, int mode) {
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) != 0 &&
           (errno == EACCES || errno == EROFS || errno == EPERM);
  };
  if (denied(file, W_OK)) return errno == EROFS ? "is on a read-only file system" : "is read-only";
  // Its write-ahead log and the log's index are new files beside it.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (denied(folder, W_OK | X_OK)) {
    return "is in a folder the game cannot write to (" + folder.string() +
           "), where the store would have to create its journal";
  }
  return std::nullopt;
}

}  // namespace

// The game's file holds its one table and nothing else: a trigger, view,
// index or other table is not the game's, and a trigger would run at the
// game's own writes (one that deletes on every update wipes the player's
// progress at the first save).
Finding CheckSchema(sqlite3* db) {
  Statement statement = Prepare(db, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
  if (!statement) return FromError(db, sqlite3_errcode(db));
  bool table = false;
  std::string stranger;
  int strangers = 0, rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const std::string type = ColumnText(statement.get(), 0), name = ColumnText(statement.get(), 1);
    if (type == "table" && name == "prefs" && ColumnText(statement.get(), 2) == STORED_TABLE_SQL) {
      table = true;
    } else if (strangers++ == 0) {
      stranger = (type == "index" ? "an " : "a ") + Printable(type) + " '" + Printable(name) + "'";
    }
  }
  if (rc != SQLITE_DONE) return FromError(db, rc);
  if (strangers > 0) {
    return {Problem::NotAStore, "it holds " + stranger +
                                    (strangers > 1 ? " and " + std::to_string(strangers - 1) + " more" : "") +
                                    " that the game never makes"};
  }
  if (!table || !TableIsOurs(db)) return {Problem::NotAStore, "its preference table is missing or malformed"};
  return {};
}

// A new file's folder entry is only durable once the folder itself is synced.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Anything already there, even a dangling link, counts as taken.
bool Taken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Moves the file and the side files SQLite keeps beside it to one free name,
// so they can still be opened together; returns the new name of the file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  // Only ever a regular file: a device node renamed would be gone from where the system keeps it.
  for (const fs::path& path : {file, fs::path(file.string() + "-wal"), fs::path(file.string() + "-shm"),
                               fs::path(file.string() + "-journal")}) {
    struct stat seen {};
    if (path != file && ::lstat(path.c_str(), &seen) != 0) continue;
    if (::stat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) {
      error = path.string() + " is not a regular file";
      return std::nullopt;
    }
  }
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 2;; ++n) {
    bool free = !Taken(target);
    for (const char* side : SIDE_FILES) free = free && !Taken(target + side);
    if (free) break;
    target = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const char* side : SIDE_FILES) {
    const fs::path from = file.string() + side;
    if (!Taken(from)) continue;
    // A stale log left beside the new store would be replayed into it.
    fs::rename(from, target + side, ec);
    if (ec) {
      error = "moved the file to " + target + " but not " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return fs::path(target);
}

// A file: URI for `file`, every byte but the plain ones escaped.
std::string FileUri(const fs::path& file, const char* query) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  std::string uri = "file://";
  for (const char c : (ec ? file : absolute).string()) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
        std::strchr("/-._~", c) != nullptr) {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri + "?" + query;
}

// Every entry of the table into `into`; entries of no kind we keep are counted in `skipped`.
int LoadEntries(sqlite3* db, PreferenceStore& into, int& skipped) {
  Statement load = Prepare(db, "SELECT key, value FROM prefs");
  if (!load) return sqlite3_errcode(db);
  int rc;
  while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
    const int valueType = sqlite3_column_type(load.get(), 1);
    const int64_t number = sqlite3_column_int64(load.get(), 1);
    if (sqlite3_column_type(load.get(), 0) != SQLITE_TEXT) {
      ++skipped;
    } else if (valueType == SQLITE_TEXT) {
      into.SetString(ColumnText(load.get(), 0), ColumnText(load.get(), 1));
    } else if (valueType == SQLITE_INTEGER && number >= INT_MIN && number <= INT_MAX) {
      into.SetInt(ColumnText(load.get(), 0), static_cast<int>(number));
    } else {
      ++skipped;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void WarnSkipped(const fs::path& file, int skipped) {
  if (skipped > 0) {
    LogWarn("prefs: ignored ", skipped, " entries in ", file.string(), " that hold neither a whole number nor a text");
  }
}

// `target` is a path, or a URI when `flags` has SQLITE_OPEN_URI.
Reading ReadWithoutWriting(const fs::path& file, const std::string& target, int flags, BusyWait& wait) {
  sqlite3* raw = nullptr;
  const int openRc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
  Database db(raw);
  if (openRc != SQLITE_OK) return {FromError(db.get(), openRc), nullptr};
  sqlite3_extended_result_codes(db.get(), 1);
  Harden(db.get());
  sqlite3_busy_handler(db.get(), BusyWait::OnBusy, &wait);
  int rc = Exec(db.get(), "BEGIN");
  if (rc != SQLITE_OK) return {FromError(db.get(), rc), nullptr};
  bool fresh = false;
  Finding finding = CheckOrCreateLayout(db.get(), false, fresh);
  if (finding.problem != Problem::None) return {std::move(finding), nullptr};
  auto values = MakeMemoryPreferenceStore();
  int skipped = 0;
  if (!fresh) rc = LoadEntries(db.get(), *values, skipped);
  if (rc != SQLITE_OK) return {FromError(db.get(), rc), nullptr};
  Exec(db.get(), "COMMIT");
  WarnSkipped(file, skipped);
  return {{}, std::move(values)};
}

// SQLite opens no log, index or journal of an immutable file, nor takes a lock.
Reading ReadWithoutSideFiles(const fs::path& file, BusyWait& wait) {
  return ReadWithoutWriting(file, FileUri(file, "immutable=1"), SQLITE_OPEN_URI, wait);
}

// With no write-ahead log beside it (or an empty one), the file is read as
// it lies, which makes no new file in its folder; a log there holds its
// latest changes, read through it if at all possible.
Reading ReadAsItLies(const fs::path& file, BusyWait& wait, std::string& note) {
  std::error_code ec;
  const fs::path log = file.string() + "-wal";
  const bool hasLog = Taken(log) && !(fs::is_regular_file(log, ec) && fs::file_size(log, ec) == 0);
  Reading reading = ReadWithoutWriting(file, FileUri(file, hasLog ? "mode=ro" : "immutable=1"), SQLITE_OPEN_URI, wait);
  if (!reading.values && hasLog && reading.finding.problem != Problem::NotAStore) {
    reading = ReadWithoutSideFiles(file, wait);
    note = " (but not its latest changes, which are in " + log.string() + ", unreadable without writing)";
  }
  return reading;
}

int ReadDataVersion(sqlite3* db, int64_t& dataVersion) { return ReadInt(db, "PRAGMA data_version", dataVersion); }

int LoadSnapshot(sqlite3* db, PreferenceStore& into, int& skipped, int64_t& dataVersion) {
  int rc = Exec(db, "BEGIN");
  if (rc != SQLITE_OK) return rc;
  rc = LoadEntries(db, into, skipped);
  if (rc == SQLITE_OK) rc = ReadDataVersion(db, dataVersion);
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return rc;
}


Connection Connect(const fs::path& file, BusyWait& wait) {
  Connection c;
  std::error_code ec;
  c.newFile = !fs::exists(file, ec);
  if (Finding header = InspectHeader(file); header.problem != Problem::None) {
    c.finding = std::move(header);
    return c;
  }
  if (Finding side = InspectSideFiles(file); side.problem != Problem::None) {
    c.finding = std::move(side);
    return c;
  }
  if (!c.newFile) {
    if (std::optional<std::string> why = WhyNotWritable(file)) {
      c.finding = {Problem::ReadOnly, std::move(*why)};
      return c;
    }
  }

  sqlite3* raw = nullptr;
  const int openRc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(raw);
  if (openRc != SQLITE_OK) {
    c.finding = FromError(db.get(), openRc);
    // A handle that could not open its file no longer names it.
    if ((openRc & 0xff) == SQLITE_CANTOPEN && c.finding.problem != Problem::Full && NoInodeLeftBeside(file))
      c.finding = {Problem::Full, "the disk is full (" + c.finding.reason + ")"};
    return c;
  }
  sqlite3_extended_result_codes(db.get(), 1);
  Harden(db.get());
  sqlite3_busy_handler(db.get(), BusyWait::OnBusy, &wait);
  // Until the file is known to be ours, closing must not checkpoint a log
  // beside it into it, nor delete that log.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    c.finding = {Problem::ReadOnly, "is read-only"};
    return c;
  }

  // The write lock makes the look and a first set-up one step, so two games
  // starting together cannot both set up, or mistake a half-set-up file.
  int rc = Exec(db.get(), "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    c.finding = FromError(db.get(), rc);
    return c;
  }
  bool fresh = false;
  Finding finding = CheckOrCreateLayout(db.get(), true, fresh);
  if (finding.problem != Problem::None) {
    Exec(db.get(), "ROLLBACK");
    // A sound database we may not use is closed as SQLite always closes one,
    // so no empty log of ours is left beside it.
    if (finding.problem == Problem::Unusable) {
      sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    c.finding = std::move(finding);
    return c;
  }
  rc = Exec(db.get(), "COMMIT");
  if (rc != SQLITE_OK) {
    if (!sqlite3_get_autocommit(db.get())) Exec(db.get(), "ROLLBACK");
    c.finding = FromError(db.get(), rc);
    return c;
  }
  // Ours: a clean close may now fold the log back in and tidy it away.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // Only now, once the file is known to be ours: switching to WAL rewrites the header.
  // Two games starting at once race for the switch; the loser sees the file
  // busy, though the winner has already put it in WAL, so ask again what the
  // mode is before deciding it stayed behind.
  std::string journal;
  for (int attempt = 0; attempt < 3 && sqlite3_stricmp(journal.c_str(), "wal") != 0; ++attempt) {
    Statement mode;
    rc = Exec(db.get(), attempt == 0 ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode", &mode);
    journal = rc == SQLITE_OK && mode ? ColumnText(mode.get(), 0) : std::string();
    if (attempt > 0 && rc == SQLITE_OK && sqlite3_stricmp(journal.c_str(), "wal") != 0) {
      Statement retry;
      rc = Exec(db.get(), "PRAGMA journal_mode = WAL", &retry);
      journal = rc == SQLITE_OK && retry ? ColumnText(retry.get(), 0) : std::string();
    }
  }
  if (sqlite3_stricmp(journal.c_str(), "wal") != 0) {
    LogWarn("prefs: ", file.string(), " stays in rollback-journal mode (",
            rc == SQLITE_OK ? journal : std::string(sqlite3_errmsg(db.get())),
            "); preferences still save, but another running game may have to wait");
  }
  rc = Exec(db.get(), "PRAGMA synchronous = NORMAL");
  if (rc != SQLITE_OK) {
    c.finding = FromError(db.get(), rc);
    return c;
  }
  c.db = std::move(db);
  return c;
}

}  // namespace zorvane::store_file

namespace zorvane {

std::string WhyNotAStoreFile(const std::filesystem::path& file) {
  struct stat seen {};
  if (::stat(file.c_str(), &seen) == 0) return S_ISREG(seen.st_mode) ? "" : "is " + store_file::KindOf(seen.st_mode);
  // A link to nothing may still be followed to make a new file; a path that
  // cannot be looked at is SQLite's to explain.
  return "";
}

}  // namespace zorvane
