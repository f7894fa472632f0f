// The desktop preference store: a SQLite file written through at once, read from a cache.
#include "platform/sqlite/sqlite_prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/sqlite/busy_wait.h"

namespace zorvane {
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

struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct DatabaseCloser {
  // close_v2 so that a statement still alive can never leak the handle.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

// Keys may be long and hold newlines or control bytes; a log line must stay
// one short line.
std::string Printable(std::string_view text) {
  constexpr size_t LIMIT = 80;
  std::string out;
  for (const char c : text.substr(0, LIMIT)) {
    const auto byte = static_cast<unsigned char>(c);
    out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
  }
  if (text.size() > LIMIT) out += "...";
  return out;
}

// An empty string_view may carry a null pointer, which SQLite would bind as
// NULL rather than as an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
}

Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

bool IsCorruption(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Why a file at the store's path could not be taken as it is. Busy: another
// program keeps it locked; ReadOnly: it can be read but not written.
enum class Problem { None, NotAStore, Unusable, Busy, ReadOnly };

struct Finding {
  Problem problem = Problem::None;
  std::string reason;
};

Finding FromError(sqlite3* db, int code) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int primary = code & 0xff;
  if (IsCorruption(code)) return {Problem::NotAStore, std::move(reason)};
  if (primary == SQLITE_BUSY) return {Problem::Busy, std::move(reason)};
  if (primary == SQLITE_READONLY) return {Problem::ReadOnly, "cannot be written (" + reason + ")"};
  return {Problem::Unusable, std::move(reason)};
}

// Runs one statement that needs no bindings; a row, if any, is left to read.
int Exec(sqlite3* db, const char* sql, Statement* keep = nullptr) {
  Statement statement = Prepare(db, sql);
  if (!statement) return sqlite3_errcode(db);
  const int rc = sqlite3_step(statement.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return rc;
  if (keep) *keep = std::move(statement);
  return SQLITE_OK;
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
  if (!TableIsOurs(db)) return {Problem::NotAStore, "its preference table is missing or malformed"};
  return {};
}

// Reads the fixed header before SQLite touches the file: opening a file
// SQLite cannot use may still make it replay or delete the logs beside it,
// and those belong with the file when it is moved aside.
Finding InspectHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};  // missing or unreadable: SQLite creates it or says why
  std::array<char, 100> header{};
  in.read(header.data(), header.size());
  const std::streamsize got = in.gcount();
  if (got == 0) return {};  // an empty file is a new store
  static constexpr char MAGIC[] = "SQLite format 3";  // with its NUL: 16 bytes
  if (got < static_cast<std::streamsize>(header.size()) ||
      std::memcmp(header.data(), MAGIC, sizeof MAGIC) != 0) {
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

// A new file's folder entry is only durable once the folder itself is synced.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// One change the file has yet to take; no value means the key is deleted.
struct Change {
  std::string key;
  std::optional<PrefValue> value;
};

// Changes the file could not take yet, oldest first: at most one per key,
// since only the latest counts, after a clear of everything if one is held.
struct HeldChanges {
  bool clearAll = false;
  std::vector<Change> changes;

  bool Empty() const { return !clearAll && changes.empty(); }
  size_t Count() const { return changes.size() + (clearAll ? 1 : 0); }

  void Add(Change change) {
    std::erase_if(changes, [&](const Change& held) { return held.key == change.key; });
    changes.push_back(std::move(change));
  }

  // Whatever was held before would be wiped by the clear anyway.
  void AddClearAll() {
    changes.clear();
    clearAll = true;
  }

  void Clear() {
    changes.clear();
    clearAll = false;
  }
};

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Anything already there, even a dangling link, counts as taken.
bool Taken(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

// Moves the file and the side files SQLite keeps beside it to one free name,
// so they can still be opened together; returns the new name of the file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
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

// What a connection that never writes found in a store.
struct Reading {
  Finding finding;
  std::unique_ptr<PreferenceStore> values;  // set when it could be read
};

// `target` is a path, or a URI when `flags` has SQLITE_OPEN_URI.
Reading ReadWithoutWriting(const fs::path& file, const std::string& target, int flags, BusyWait& wait) {
  sqlite3* raw = nullptr;
  const int openRc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
  Database db(raw);
  if (openRc != SQLITE_OK) return {FromError(db.get(), openRc), nullptr};
  sqlite3_extended_result_codes(db.get(), 1);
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

// A file of ours, open for writing, that has passed every check.
struct Connection {
  Database db;
  bool newFile = false;
  Finding finding;
};

Connection Connect(const fs::path& file, BusyWait& wait) {
  Connection c;
  std::error_code ec;
  c.newFile = !fs::exists(file, ec);
  if (Finding header = InspectHeader(file); header.problem != Problem::None) {
    c.finding = std::move(header);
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
    return c;
  }
  sqlite3_extended_result_codes(db.get(), 1);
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

std::string Seconds(BusyWait::Clock::duration span) {
  const double seconds = std::chrono::duration<double>(span).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  SqlitePreferenceStore(fs::path file, const StoreWaits& waits)
      : file_(std::move(file)), waits_(waits), wait_(std::make_unique<BusyWait>(file_.string())) {}

  // The last chance for held changes, for a game that never called Finish.
  ~SqlitePreferenceStore() override {
    if (!finished_) Finish();
  }

  void Open() {
    wait_->Begin(waits_.atStart, waits_.announceAfter, "to open it");
    Finding finding = Attach();
    switch (finding.problem) {
      case Problem::None: return;
      case Problem::Busy: PlayWhileLocked(); return;
      case Problem::ReadOnly: PlayReadOnly(finding.reason); return;
      default: Detach(finding.reason); return;
    }
  }

  bool HasKey(std::string_view key) const override { return cache_->HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override {
    return cache_->GetInt(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return cache_->GetString(key, defaultValue);
  }
  std::vector<PrefEntry> Entries() const override { return cache_->Entries(); }

  void SetInt(std::string_view key, int value) override {
    cache_->SetInt(key, value);
    Write({std::string(key), PrefValue(value)});
  }

  void SetString(std::string_view key, std::string_view value) override {
    cache_->SetString(key, value);
    Write({std::string(key), PrefValue(std::string(value))});
  }

  void DeleteKey(std::string_view key) override {
    cache_->DeleteKey(key);
    Write({std::string(key), std::nullopt});
  }

  void DeleteAll() override {
    cache_->DeleteAll();
    if (mode_ == Mode::Detached) return;
    const bool holding = !held_.Empty();
    held_.AddClearAll();
    if (mode_ == Mode::Waiting) {
      TryAttach();
      return;
    }
    wait_->Begin(waits_.duringPlay);
    WriteThrough(holding);
  }

  // Commits are already in the write-ahead log; copying them into the main
  // file, which the checkpoint syncs, is what makes them outlast a power cut.
  // While changes are still held, the program that keeps them out would
  // block the checkpoint too: the next Save does both.
  void Save() override {
    if (mode_ == Mode::Waiting) {
      TryAttach();
      return;
    }
    if (mode_ != Mode::Writing) return;
    wait_->Begin(waits_.duringPlay);
    if (RetryHeld() == SQLITE_OK) Checkpoint();
    SyncFolderOnce();
  }

  void CatchUp() override {
    if (mode_ == Mode::Detached || (mode_ == Mode::Writing && held_.Empty())) return;
    if (BusyWait::Clock::now() - lastTry_ < waits_.retryEvery) return;
    if (mode_ == Mode::Waiting) {
      TryAttach();
      return;
    }
    wait_->Begin(waits_.duringPlay);
    RetryHeld();
  }

  bool Finish() override {
    if (finished_) return saved_;
    finished_ = true;
    saved_ = true;
    if (mode_ == Mode::Detached || (mode_ == Mode::Waiting && held_.Empty())) return saved_;
    const size_t count = held_.Count();
    wait_->Begin(waits_.atExit, waits_.announceAfter, "to write this run's changes");
    if (mode_ == Mode::Waiting) {
      TryAttach();
    } else if (const int rc = RetryHeld(); rc != SQLITE_OK) {
      lastError_ = sqlite3_errstr(rc);
    }
    if (mode_ == Mode::Writing && held_.Empty()) {
      Checkpoint();
      SyncFolderOnce();
    }
    if (!held_.Empty()) {
      LogError("prefs: could not write ", count, count == 1 ? " held change" : " held changes", " to ",
               file_.string(), ": ", lastError_, " (waited ", Seconds(wait_->Waited()),
               "); they are lost, so this run's changes were not all saved");
      saved_ = false;
    }
    return saved_;
  }

 private:
  // Writing: the file takes every change. Waiting: another program kept it
  // locked from the start; every change is held until it frees. Detached:
  // changes stay in memory for this run, as the start-up line said.
  enum class Mode { Writing, Waiting, Detached };

  // Connects to the file, moving a bad one aside first, and takes it on.
  Finding Attach() {
    lastTry_ = BusyWait::Clock::now();
    Connection c = Connect(file_, *wait_);
    if (c.finding.problem == Problem::NotAStore) {
      std::string error;
      const std::optional<fs::path> aside = MoveAside(file_, error);
      if (!aside) {
        return {Problem::Unusable,
                "it is not a preference store (" + c.finding.reason + ") and could not be moved aside: " + error};
      }
      LogWarn("prefs: ", file_.string(), " is not a preference store (", c.finding.reason, "); moved it to ",
              aside->string(), " and started with empty preferences");
      c = Connect(file_, *wait_);
    }
    if (c.finding.problem != Problem::None) return c.finding;
    return Adopt(std::move(c));
  }

  // Takes on a connected file: what it holds becomes the cache, with this
  // run's held changes on top, which then go out to it.
  Finding Adopt(Connection c) {
    Database db = std::move(c.db);
    Statement upsert = Prepare(db.get(),
                               "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement deleteOne = Prepare(db.get(), "DELETE FROM prefs WHERE key = ?1");
    Statement deleteAll = Prepare(db.get(), "DELETE FROM prefs");
    Statement checkpoint = Prepare(db.get(), "PRAGMA wal_checkpoint(FULL)");
    if (!upsert || !deleteOne || !deleteAll || !checkpoint) return FromError(db.get(), sqlite3_errcode(db.get()));
    auto values = MakeMemoryPreferenceStore();
    int skipped = 0;
    if (const int rc = LoadEntries(db.get(), *values, skipped); rc != SQLITE_OK) return FromError(db.get(), rc);
    WarnSkipped(file_, skipped);

    const bool late = lockedAtStart_;
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    deleteOne_ = std::move(deleteOne);
    deleteAll_ = std::move(deleteAll);
    checkpoint_ = std::move(checkpoint);
    folderSyncPending_ = c.newFile;
    ApplyHeld(*values);
    cache_ = std::move(values);
    mode_ = Mode::Writing;
    if (late && held_.Empty() && mode_ == Mode::Writing) LogInfo("prefs: ", file_.string(), " is free again");
    if (const int rc = RetryHeld(); rc != SQLITE_OK) lastError_ = sqlite3_errstr(rc);
    return {};
  }

  // Another try at a file that was locked at start-up; quiet while it still is.
  void TryAttach() {
    Finding finding = Attach();
    switch (finding.problem) {
      case Problem::None: return;
      case Problem::Busy: lastError_ = "it is still locked by another program"; return;
      case Problem::ReadOnly: PlayReadOnly(finding.reason); return;
      default: Detach(finding.reason); return;
    }
  }

  void PlayWhileLocked() {
    const BusyWait::Clock::duration waited = wait_->Waited();
    mode_ = Mode::Waiting;
    lockedAtStart_ = true;
    lastError_ = "it is still locked by another program";
    wait_->Begin(waits_.duringPlay);
    Reading reading = ReadWithoutWriting(file_, file_.string(), 0, *wait_);
    std::string what;
    if (reading.values) {
      cache_ = std::move(reading.values);
      const size_t count = cache_->Entries().size();
      what = "playing on the " + std::to_string(count) + (count == 1 ? " preference" : " preferences") +
             " it could read";
    } else {
      what = "it cannot be read either (" + reading.finding.reason + "), so the game starts with default preferences";
    }
    LogWarn("prefs: ", file_.string(), " is still locked by another program after ", Seconds(waited), "; ", what,
            "; this run's changes are held and written once it frees");
  }

  // Reads a file that cannot be written; changes then live in memory. With no
  // write-ahead log beside it, the file is read as it lies, which makes no
  // new file in its folder; a log there holds its latest changes, read
  // through it if at all possible.
  void PlayReadOnly(const std::string& why) {
    wait_->Begin(waits_.atStart, waits_.announceAfter, "to read it");
    const bool hasLog = Taken(file_.string() + "-wal");
    Reading reading =
        ReadWithoutWriting(file_, FileUri(file_, hasLog ? "mode=ro" : "immutable=1"), SQLITE_OPEN_URI, *wait_);
    std::string note;
    if (!reading.values && hasLog && reading.finding.problem != Problem::NotAStore) {
      reading = ReadWithoutWriting(file_, FileUri(file_, "immutable=1"), SQLITE_OPEN_URI, *wait_);
      note = " (but not its latest changes, which are in " + file_.string() + "-wal, unreadable without writing)";
    }
    if (!reading.values) {
      Detach("it " + why + " and could not be read: " + reading.finding.reason);
      return;
    }
    ApplyHeld(*reading.values);
    held_.Clear();
    cache_ = std::move(reading.values);
    mode_ = Mode::Detached;
    const size_t count = cache_->Entries().size();
    LogWarn("prefs: ", file_.string(), " ", why, "; opened it read-only: playing with the ", count,
            count == 1 ? " preference" : " preferences", " in it", note, ", but changes will not be kept");
  }

  void Detach(const std::string& why) {
    held_.Clear();
    mode_ = Mode::Detached;
    LogError("prefs: cannot keep preferences in ", file_.string(), ": ", why,
             "; they live in memory for this run only");
  }

  // Replays the held changes onto values read from the file.
  void ApplyHeld(PreferenceStore& into) const {
    if (held_.clearAll) into.DeleteAll();
    for (const Change& change : held_.changes) {
      if (!change.value) {
        into.DeleteKey(change.key);
      } else if (const int* number = std::get_if<int>(&*change.value)) {
        into.SetInt(change.key, *number);
      } else {
        into.SetString(change.key, std::get<std::string>(*change.value));
      }
    }
  }

  void Write(Change change) {
    if (mode_ == Mode::Detached) return;
    const bool holding = !held_.Empty();
    held_.Add(std::move(change));
    if (mode_ == Mode::Waiting) {
      TryAttach();
      return;
    }
    wait_->Begin(waits_.duringPlay);
    WriteThrough(holding);
  }

  // A change always goes out behind the held ones, in one commit with them,
  // so an older held value can never land on top of it. Only the first
  // failure of a streak is worth a line: the rest say the same thing.
  void WriteThrough(bool holding) {
    if (holding) {
      RetryHeld();
      return;
    }
    const int rc = WriteHeld();
    if (rc == SQLITE_OK) return;
    lastError_ = sqlite3_errstr(rc);
    const std::string what = held_.clearAll ? "delete every preference"
                             : held_.changes.back().value
                                 ? "save '" + Printable(held_.changes.back().key) + "'"
                                 : "delete '" + Printable(held_.changes.back().key) + "'";
    LogWarn("prefs: could not ", what, " in ", file_.string(), ": ", sqlite3_errstr(rc),
            "; the change is held and will be retried with the next write, save or close");
  }

  // Writes the changes held since a failure, if any; ends the streak with one line.
  int RetryHeld() {
    if (held_.Empty()) return SQLITE_OK;
    lastTry_ = BusyWait::Clock::now();
    const size_t count = held_.Count();
    const int rc = WriteHeld();
    if (rc == SQLITE_OK) {
      LogInfo("prefs: the held changes reached ", file_.string(), " (", count, " in all)");
    } else {
      lastError_ = sqlite3_errstr(rc);
    }
    return rc;
  }

  // Commits everything held as one step and forgets it once the file has it;
  // on a failure the file is as it was and everything stays held.
  int WriteHeld() {
    const bool alone = held_.Count() == 1;
    int rc = alone ? SQLITE_OK : Exec(db_.get(), "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && held_.clearAll) rc = Step(deleteAll_.get(), SQLITE_OK);
    for (auto change = held_.changes.begin(); rc == SQLITE_OK && change != held_.changes.end();) {
      rc = Run(*change);
      // No retry could ever store this one; held, it would block every later change.
      if ((rc & 0xff) == SQLITE_TOOBIG) {
        LogWarn("prefs: could not save '", Printable(change->key), "' in ", file_.string(), ": ",
                sqlite3_errstr(rc), "; the change holds for this run only");
        change = held_.changes.erase(change);
        rc = SQLITE_OK;
      } else {
        ++change;
      }
    }
    if (!alone) {
      if (rc == SQLITE_OK) rc = Exec(db_.get(), "COMMIT");
      // Some errors end the transaction by themselves; a failed COMMIT leaves it open.
      if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
    }
    if (rc == SQLITE_OK) held_.Clear();
    return rc;
  }

  int Run(const Change& change) {
    if (!change.value) return Step(deleteOne_.get(), BindText(deleteOne_.get(), 1, change.key));
    int rc = BindText(upsert_.get(), 1, change.key);
    if (rc == SQLITE_OK) {
      const int* number = std::get_if<int>(&*change.value);
      rc = number ? sqlite3_bind_int(upsert_.get(), 2, *number)
                  : BindText(upsert_.get(), 2, std::get<std::string>(*change.value));
    }
    return Step(upsert_.get(), rc);
  }

  // Steps a bound write and lets go of its bindings, which point into held changes.
  static int Step(sqlite3_stmt* statement, int bindResult) {
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  void Checkpoint() {
    sqlite3_stmt* checkpoint = checkpoint_.get();
    const int rc = sqlite3_step(checkpoint);
    const bool busy = rc == SQLITE_ROW && sqlite3_column_int(checkpoint, 0) != 0;
    sqlite3_reset(checkpoint);
    if (rc != SQLITE_ROW) {
      LogWarn("prefs: could not force ", file_.string(), " to disk: ", sqlite3_errmsg(db_.get()),
              "; what was set is committed but may not outlast a power cut");
    } else if (busy) {
      LogWarn("prefs: could not force ", file_.string(),
              " to disk while another game is reading it; what was set is committed "
              "but may not outlast a power cut");
    }
  }

  void SyncFolderOnce() {
    if (!folderSyncPending_) return;
    SyncFolder(file_.parent_path());
    folderSyncPending_ = false;
  }

  fs::path file_;
  StoreWaits waits_;
  // Where the busy handler keeps its clock; it outlives the connection.
  std::unique_ptr<BusyWait> wait_;
  // Declared before the statements so that they are finalized before it closes.
  Database db_;
  Statement upsert_, deleteOne_, deleteAll_, checkpoint_;
  std::unique_ptr<PreferenceStore> cache_ = MakeMemoryPreferenceStore();
  HeldChanges held_;
  Mode mode_ = Mode::Waiting;
  BusyWait::Clock::time_point lastTry_{};
  std::string lastError_;
  bool folderSyncPending_ = false;
  bool lockedAtStart_ = false;
  bool finished_ = false;
  bool saved_ = true;
};

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  std::string buffer(16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

std::unique_ptr<PreferenceStore> InMemory(const fs::path& file, const std::string& why) {
  LogError("prefs: cannot keep preferences in ", file.empty() ? "any file" : file.string(), ": ",
           why, "; they live in memory for this run only");
  return MakeMemoryPreferenceStore();
}

}  // namespace

fs::path DefaultPreferencePath() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    return fs::path(data) / "zorvane" / "prefs.sqlite";
  }
  const fs::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".local" / "share" / "zorvane" / "prefs.sqlite";
}

std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const fs::path& file, const StoreWaits& waits) {
  if (file.empty()) return InMemory(file, "no home folder to keep them in");
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) return InMemory(file, "cannot create " + file.parent_path().string() + ": " + ec.message());
  }

  // SQLite would only say "unable to open database file".
  if (fs::is_directory(file, ec))
    return InMemory(file, "it is a folder; the store is a file, such as " + (file / "prefs.sqlite").string());

  auto store = std::make_unique<SqlitePreferenceStore>(file, waits);
  store->Open();
  return store;
}

}  // namespace zorvane
