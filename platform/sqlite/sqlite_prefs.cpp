// The desktop preference store: a SQLite file written through at once, read from a cache.
#include "platform/sqlite/sqlite_prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/sqlite/busy_wait.h"
#include "platform/sqlite/store_file.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using namespace store_file;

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

  // The last chance for held changes, for a game that never called Finish
  // or changed something after it.
  ~SqlitePreferenceStore() override {
    if (finished_ && !changedAfterFinish_) return;
    finished_ = false;
    Finish();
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
    changedAfterFinish_ = finished_;
    const bool holding = !held_.Empty();
    held_.AddClearAll();
    if (mode_ == Mode::Waiting) {
      TryAttachDuringPlay();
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
      TryAttachDuringPlay();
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
      TryAttachDuringPlay();
      return;
    }
    wait_->Begin(waits_.duringPlay);
    RetryHeld();
  }

  bool Finish() override {
    if (finished_) return saved_;
    finished_ = true;
    saved_ = true;
    if (mode_ == Mode::Detached || (mode_ == Mode::Waiting && held_.Empty())) return saved_ = !lostHeld_;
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
    if (late && held_.Empty()) LogInfo("prefs: ", file_.string(), " is free again");
    if (const int rc = RetryHeld(); rc != SQLITE_OK) lastError_ = sqlite3_errstr(rc);
    return {};
  }

  void TryAttachDuringPlay() {
    wait_->Begin(waits_.duringPlay);
    TryAttach();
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
    DropHeld();
    cache_ = std::move(reading.values);
    mode_ = Mode::Detached;
    const size_t count = cache_->Entries().size();
    LogWarn("prefs: ", file_.string(), " ", why, "; opened it read-only: playing with the ", count,
            count == 1 ? " preference" : " preferences", " in it", note, ", but changes will not be kept");
  }

  // Changes held for a file that turned out unwritable are lost: the run
  // promised to write them, so Finish says they were not saved.
  void DropHeld() {
    if (!held_.Empty()) lostHeld_ = true;
    held_.Clear();
  }

  void Detach(const std::string& why) {
    DropHeld();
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
    changedAfterFinish_ = finished_;
    const bool holding = !held_.Empty();
    held_.Add(std::move(change));
    if (mode_ == Mode::Waiting) {
      TryAttachDuringPlay();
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
  bool changedAfterFinish_ = false;
  bool lostHeld_ = false;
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
