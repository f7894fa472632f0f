// The desktop preference store: a SQLite file written through at once, read from a cache.
#include "platform/sqlite/sqlite_prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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
#include "platform/sqlite/held_changes.h"
#include "platform/sqlite/store_file.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using namespace store_file;

std::string Seconds(BusyWait::Clock::duration span) {
  const double seconds = std::chrono::duration<double>(span).count();
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", seconds);
  return text;
}

// What the player is told while progress is not being kept, one line each.
constexpr const char* TROUBLE_FULL = "Progress can't be saved: the disk is full";
constexpr const char* TROUBLE_LOCKED = "Progress can't be saved yet: another program is using the save file";
constexpr const char* TROUBLE_UNWRITABLE = "Progress can't be saved: the save file can't be written";
constexpr const char* TROUBLE_READ_ONLY = "Progress is kept until the game closes: the save file is read-only";
constexpr const char* TROUBLE_FOLDER_READ_ONLY = "Progress is kept until the game closes: the save folder is read-only";
constexpr const char* TROUBLE_UNUSABLE = "Progress is kept until the game closes: the save file can't be used";
constexpr const char* TROUBLE_SIDE_FILE =
    "Progress is kept until the game closes: a file beside the save file can't be used";
constexpr const char* TROUBLE_ELSEWHERE = "Progress is kept until the game closes: another game saved meanwhile";

// What WriteHeld gives when it found the file changed by another game and wrote nothing.
constexpr int WRITTEN_ELSEWHERE = -1;

std::unique_ptr<PreferenceStore> CopyOf(const PreferenceStore& values) {
  auto copy = MakeMemoryPreferenceStore();
  for (const PrefEntry& entry : values.Entries()) {
    if (const int* number = std::get_if<int>(&entry.value)) {
      copy->SetInt(entry.key, *number);
    } else {
      copy->SetString(entry.key, std::get<std::string>(entry.value));
    }
  }
  return copy;
}

bool SameEntries(const PreferenceStore& a, const PreferenceStore& b) {
  const std::vector<PrefEntry> left = a.Entries(), right = b.Entries();
  return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                    [](const PrefEntry& x, const PrefEntry& y) { return x.key == y.key && x.value == y.value; });
}

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  SqlitePreferenceStore(fs::path file, const StoreWaits& waits)
      : file_(std::move(file)), waits_(waits), wait_(std::make_unique<BusyWait>(file_.string())) {}

  // The last chance for held changes, for a game that never called Finish
  // or changed something after it. Whoever listened for trouble is gone by now.
  ~SqlitePreferenceStore() override {
    closing_ = true;
    if (finished_ && !changedAfterFinish_) return;
    finished_ = false;
    Finish();
  }

  void Open() {
    wait_->Begin(waits_.atStart, waits_.announceAfter, "to open it");
    Finding finding = Attach();
    switch (finding.problem) {
      case Problem::None: break;
      case Problem::Busy: PlayWhileLocked(); break;
      case Problem::Full: PlayWhileFull(finding.reason); break;
      case Problem::ReadOnly: PlayReadOnly(finding.reason); break;
      case Problem::SideFile: PlayWithoutSideFiles(finding.reason); break;
      default: Detach(finding.reason, finding.problem); break;
    }
    UpdateTrouble();
  }

  bool HasKey(std::string_view key) const override { return cache_->HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override {
    return cache_->GetInt(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return cache_->GetString(key, defaultValue);
  }
  std::vector<PrefEntry> Entries() const override { return cache_->Entries(); }
  std::string Trouble() const override { return trouble_; }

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
    if (mode_ == Mode::Detached) {
      KeptInMemoryOnly();
      return;
    }
    changedAfterFinish_ = finished_;
    const bool holding = !held_.Empty();
    held_.AddClearAll();
    if (mode_ == Mode::Waiting) {
      TryAttachDuringPlay();
    } else {
      wait_->Begin(waits_.duringPlay);
      WriteThrough(holding);
    }
    UpdateTrouble();
  }

  // Commits are already in the write-ahead log; copying them into the main
  // file, which the checkpoint syncs, is what makes them outlast a power cut.
  // While changes are still held, the program that keeps them out would
  // block the checkpoint too: the next Save does both.
  void Save() override {
    if (mode_ == Mode::Waiting) {
      TryAttachDuringPlay();
    } else if (mode_ == Mode::Writing) {
      wait_->Begin(waits_.duringPlay);
      if (RetryHeld() == SQLITE_OK) Checkpoint();
      SyncFolderOnce();
    }
    UpdateTrouble();
  }

  // Also looks, now and then while nothing is held, whether another game has
  // written to the file: better told before the player's next move than
  // after it.
  void CatchUp() override {
    if (mode_ == Mode::Detached) return;
    const BusyWait::Clock::time_point now = BusyWait::Clock::now();
    if (now - lastTry_ < waits_.retryEvery) {
      if (!held_.Empty()) UpdateTrouble();  // a lock that lasts becomes worth telling
      return;
    }
    if (mode_ == Mode::Waiting) {
      TryAttachDuringPlay();
    } else if (held_.Empty()) {
      LookForAnotherWriter();
    } else {
      wait_->Begin(waits_.duringPlay);
      RetryHeld();
    }
    UpdateTrouble();
  }

  bool Finish() override {
    if (finished_) return saved_;
    finished_ = true;
    saved_ = true;
    if (mode_ == Mode::Detached || (mode_ == Mode::Waiting && held_.Empty())) {
      saved_ = !lostHeld_ && !ChangedWhatCouldNotBeKept();
      UpdateTrouble();
      return saved_;
    }
    const size_t count = held_.Count();
    wait_->Begin(waits_.atExit, waits_.announceAfter, "to write this run's changes");
    if (mode_ == Mode::Waiting) {
      TryAttach();
    } else {
      RetryHeld();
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
    if (lostHeld_) saved_ = false;
    UpdateTrouble();
    return saved_;
  }

 private:
  // Writing: the file takes every change. Waiting: the file could not be
  // taken on at the start (another program kept it locked, or the disk had
  // no room); every change is held until it can. Detached: changes stay in
  // memory for this run, as the line that started it said.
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
      // What the run read of it, if anything, was not a store's: nothing of
      // the new file's was read yet.
      fileView_.reset();
      c = Connect(file_, *wait_);
    }
    if (c.finding.problem != Problem::None) return c.finding;
    return Adopt(std::move(c));
  }

  // Takes on a connected file: what it holds becomes the cache, with this
  // run's held changes on top, which then go out to it. A file another game
  // has written since this run read it is left as that game left it.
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
    int64_t version = 0;
    if (const int rc = LoadSnapshot(db.get(), *values, skipped, version); rc != SQLITE_OK) {
      return FromError(db.get(), rc);
    }
    WarnSkipped(file_, skipped);
    if (fileView_ && !SameEntries(*values, *fileView_)) {
      WrittenElsewhere();
      return {};
    }

    const bool late = mode_ == Mode::Waiting && startedWaiting_;
    db_ = std::move(db);
    upsert_ = std::move(upsert);
    deleteOne_ = std::move(deleteOne);
    deleteAll_ = std::move(deleteAll);
    checkpoint_ = std::move(checkpoint);
    folderSyncPending_ = c.newFile;
    dataVersion_ = version;
    fileView_ = CopyOf(*values);
    held_.ApplyTo(*values);
    cache_ = std::move(values);
    mode_ = Mode::Writing;
    if (late && held_.Empty()) {
      LogInfo("prefs: ", file_.string(), waitingFor_ == Problem::Full ? " has room again" : " is free again");
    }
    heldSince_ = BusyWait::Clock::now();
    RetryHeld();
    return {};
  }

  void TryAttachDuringPlay() {
    wait_->Begin(waits_.duringPlay);
    TryAttach();
  }

  // Another try at a file that could not be taken on at start-up; quiet
  // while it still cannot.
  void TryAttach() {
    Finding finding = Attach();
    switch (finding.problem) {
      case Problem::None: return;
      case Problem::Busy:
        waitingFor_ = Problem::Busy;
        lastError_ = "it is still locked by another program";
        return;
      case Problem::Full:
        waitingFor_ = Problem::Full;
        lastError_ = finding.reason;
        return;
      case Problem::ReadOnly: PlayReadOnly(finding.reason); return;
      default: Detach(finding.reason, finding.problem); return;
    }
  }

  void PlayWhileLocked() {
    const BusyWait::Clock::duration waited = wait_->Waited();
    mode_ = Mode::Waiting;
    waitingFor_ = Problem::Busy;
    startedWaiting_ = true;
    lastError_ = "it is still locked by another program";
    wait_->Begin(waits_.duringPlay);
    Reading reading = ReadWithoutWriting(file_, file_.string(), 0, *wait_);
    std::string what;
    if (reading.values) {
      cache_ = std::move(reading.values);
      fileView_ = CopyOf(*cache_);
      const size_t count = cache_->Entries().size();
      what = "playing on the " + std::to_string(count) + (count == 1 ? " preference" : " preferences") +
             " it could read";
    } else {
      what = "it cannot be read either (" + reading.finding.reason + "), so the game starts with default preferences";
    }
    LogWarn("prefs: ", file_.string(), " is still locked by another program after ", Seconds(waited), "; ", what,
            "; this run's changes are held and written once it frees");
  }

  // A disk with no room for what opening the file needs (the index beside
  // its log) still lets the file be read as it lies.
  void PlayWhileFull(const std::string& why) {
    mode_ = Mode::Waiting;
    waitingFor_ = Problem::Full;
    startedWaiting_ = true;
    lastError_ = why;
    std::string note;
    Reading reading = ReadAsItLies(file_, *wait_, note);
    std::string what;
    if (reading.values) {
      cache_ = std::move(reading.values);
      fileView_ = CopyOf(*cache_);
      const size_t count = cache_->Entries().size();
      what = "playing on the " + std::to_string(count) + (count == 1 ? " preference" : " preferences") + " in it" +
             note;
    } else {
      what = "it cannot be read either (" + reading.finding.reason + "), so the game starts with default preferences";
    }
    LogWarn("prefs: cannot open ", file_.string(), " for writing: ", why, "; ", what,
            "; this run's changes are held and written once there is room");
  }

  // Reads a file that cannot be written; changes then live in memory.
  void PlayReadOnly(const std::string& why) {
    wait_->Begin(waits_.atStart, waits_.announceAfter, "to read it");
    std::string note;
    Reading reading = ReadAsItLies(file_, *wait_, note);
    if (!reading.values) {
      Detach("it " + why + " and could not be read: " + reading.finding.reason, Problem::Unusable);
      return;
    }
    held_.ApplyTo(*reading.values);
    DropHeld();
    cache_ = std::move(reading.values);
    mode_ = Mode::Detached;
    detachedTrouble_ = why.find("folder") != std::string::npos ? TROUBLE_FOLDER_READ_ONLY : TROUBLE_READ_ONLY;
    const size_t count = cache_->Entries().size();
    LogWarn("prefs: ", file_.string(), " ", why, "; opened it read-only: playing with the ", count,
            count == 1 ? " preference" : " preferences", " in it", note, ", but changes will not be kept");
  }

  // A log or index beside the file that is not a regular file would block
  // SQLite in its open (a pipe), or be taken for a log (a device): the file
  // is read alone, as it lies, and nothing beside it is ever opened, moved or
  // replaced. Whatever that log may have held of the last run is not read.
  void PlayWithoutSideFiles(const std::string& why) {
    wait_->Begin(waits_.atStart, waits_.announceAfter, "to read it");
    Reading reading = ReadWithoutSideFiles(file_, *wait_);
    if (!reading.values) {
      std::error_code ec;
      Detach(fs::exists(file_, ec) ? why + ", and without it the file could not be read: " + reading.finding.reason
                                   : why + ", so no store can be made there",
             Problem::Unusable);
      return;
    }
    held_.ApplyTo(*reading.values);
    DropHeld();
    fileView_ = CopyOf(*reading.values);
    cache_ = std::move(reading.values);
    mode_ = Mode::Detached;
    detachedTrouble_ = TROUBLE_SIDE_FILE;
    unkept_ = true;
    const size_t count = cache_->Entries().size();
    LogWarn("prefs: ", file_.string(), ": ", why, ", which the game never opens; read the file alone, read-only: "
            "playing with the ", count, count == 1 ? " preference" : " preferences",
            " in it (its latest changes, if a log held any, could not be read), but changes will not be kept");
  }

  // Changes held for a file that turned out unwritable are lost: the run
  // promised to write them, so Finish says they were not saved.
  void DropHeld() {
    if (!held_.Empty()) lostHeld_ = true;
    held_.Clear();
  }

  void Detach(const std::string& why, Problem problem) {
    DropHeld();
    Close();
    mode_ = Mode::Detached;
    unkept_ = true;
    detachedTrouble_ = problem == Problem::Full ? TROUBLE_FULL : TROUBLE_UNUSABLE;
    LogError("prefs: cannot keep preferences in ", file_.string(), ": ", why,
             "; they live in memory for this run only");
  }

  // Another game wrote to the file since this run last read or wrote it:
  // what this run holds was made on values that are no longer the file's,
  // so none of it goes over what the other game wrote.
  void WrittenElsewhere() {
    DropHeld();
    Close();
    mode_ = Mode::Detached;
    elsewhere_ = true;
    detachedTrouble_ = TROUBLE_ELSEWHERE;
    LogWarn("prefs: another game wrote to ", file_.string(),
            " since this one last read or wrote it; so as not to write over it, this run's changes "
            "stay in memory from now on and are not saved");
    if (!closing_) OnWrittenElsewhere.Raise();
  }

  // Another program made the file hold more than the game's table while the
  // game played on it; a trigger among that would run at the game's writes
  // (and may delete every value), so none is made. The next start moves the
  // file aside, with what it held.
  void SchemaChangedElsewhere() {
    DropHeld();
    Close();
    mode_ = Mode::Detached;
    elsewhere_ = true;
    detachedTrouble_ = TROUBLE_UNUSABLE;
    LogError("prefs: another program changed ", file_.string(), " while the game played on it (", foreignSchema_,
             "); so that nothing in it runs at the game's writes, this run's changes stay in memory from now on "
             "and are not saved");
  }

  // A change made once the file was given up on for another program's sake is not kept.
  void KeptInMemoryOnly() {
    if (elsewhere_) lostHeld_ = true;
  }

  // A file that could not be used leaves the run's changes in memory, lost
  // at exit: only if the run ends on values other than the ones it started
  // from (a setting put back as it was loses nothing). A read-only file or
  // folder, made so on purpose, is not counted: its changes were never to be kept.
  bool ChangedWhatCouldNotBeKept() const {
    if (!unkept_) return false;
    if (fileView_) return !SameEntries(*cache_, *fileView_);
    return !cache_->Entries().empty();
  }

  void Close() {
    upsert_.reset();
    deleteOne_.reset();
    deleteAll_.reset();
    checkpoint_.reset();
    db_.reset();
  }

  void Write(Change change) {
    if (mode_ == Mode::Detached) {
      KeptInMemoryOnly();
      return;
    }
    changedAfterFinish_ = finished_;
    const bool holding = !held_.Empty();
    held_.Add(std::move(change));
    if (mode_ == Mode::Waiting) {
      TryAttachDuringPlay();
    } else {
      wait_->Begin(waits_.duringPlay);
      WriteThrough(holding);
    }
    UpdateTrouble();
  }

  // A change always goes out behind the held ones, in one commit with them,
  // so an older held value can never land on top of it. Only the first
  // failure of a streak is worth a line: the rest say the same thing.
  void WriteThrough(bool holding) {
    if (holding) {
      RetryHeld();
      return;
    }
    heldSince_ = BusyWait::Clock::now();
    const Change latest = held_.clearAll ? Change{} : held_.changes.back();
    const bool clearAll = held_.clearAll;
    if (WriteHeld() == SQLITE_OK || mode_ != Mode::Writing) return;
    const std::string what = clearAll       ? "delete every preference"
                             : latest.value ? "save '" + Printable(latest.key) + "'"
                                            : "delete '" + Printable(latest.key) + "'";
    LogWarn("prefs: could not ", what, " in ", file_.string(), ": ", lastError_,
            "; the change is held and will be retried with the next write, save or close");
  }

  // Writes the changes held since a failure, if any; ends the streak with one line.
  int RetryHeld() {
    if (held_.Empty()) return SQLITE_OK;
    lastTry_ = BusyWait::Clock::now();
    const size_t count = held_.Count();
    const int rc = WriteHeld();
    if (rc == SQLITE_OK) LogInfo("prefs: the held changes reached ", file_.string(), " (", count, " in all)");
    return rc;
  }

  // Commits everything held as one step and forgets it once the file has it;
  // on a failure the file is as it was and everything stays held. Nothing is
  // written once another game has changed the file since this run last read
  // or wrote it.
  int WriteHeld() {
    int rc = Exec(db_.get(), "BEGIN IMMEDIATE");
    bool elsewhere = false;
    if (rc == SQLITE_OK) rc = LookForChangesOfOthers(elsewhere);
    if (rc == SQLITE_OK && elsewhere) {
      Exec(db_.get(), "ROLLBACK");
      WrittenElsewhere();
      return WRITTEN_ELSEWHERE;
    }
    if (rc == SQLITE_OK && !foreignSchema_.empty()) {
      Exec(db_.get(), "ROLLBACK");
      SchemaChangedElsewhere();
      return WRITTEN_ELSEWHERE;
    }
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
    if (rc == SQLITE_OK) rc = Exec(db_.get(), "COMMIT");
    if (rc != SQLITE_OK) {
      // Told before the rollback, which clears what SQLite knows of the error.
      const Finding failure = FromError(db_.get(), rc);
      heldProblem_ = failure.problem;
      lastError_ = failure.reason;
      // Some errors end the transaction by themselves; a failed COMMIT leaves it open.
      if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
      return rc;
    }
    held_.ApplyTo(*fileView_);
    held_.Clear();
    return SQLITE_OK;
  }

  // Inside the write transaction: whether another connection committed to
  // the file since this one last read or wrote it, and changed what it holds.
  // The data version says whether anyone else committed; only the file's
  // values say whether that changed anything (a failed write of this
  // connection's own may move the version too). A schema no longer the
  // game's alone (a trigger added while the game plays) would run at the
  // game's next write: it is named in foreignSchema_.
  int LookForChangesOfOthers(bool& elsewhere) {
    int64_t version = 0;
    int rc = ReadDataVersion(db_.get(), version);
    if (rc != SQLITE_OK || version == dataVersion_) return rc;
    if (Finding schema = CheckSchema(db_.get()); schema.problem == Problem::NotAStore) {
      foreignSchema_ = schema.reason;
      return SQLITE_OK;
    } else if (schema.problem != Problem::None) {
      const int code = sqlite3_extended_errcode(db_.get());
      return code != SQLITE_OK ? code : SQLITE_ERROR;
    }
    auto now = MakeMemoryPreferenceStore();
    int skipped = 0;
    rc = LoadEntries(db_.get(), *now, skipped);
    if (rc != SQLITE_OK) return rc;
    dataVersion_ = version;
    elsewhere = !SameEntries(*now, *fileView_);
    return SQLITE_OK;
  }

  // Between writes: the same look, in a read of its own.
  void LookForAnotherWriter() {
    lastTry_ = BusyWait::Clock::now();
    wait_->Begin(waits_.duringPlay);
    bool elsewhere = false;
    int rc = Exec(db_.get(), "BEGIN");
    if (rc == SQLITE_OK) rc = LookForChangesOfOthers(elsewhere);
    if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "COMMIT");
    // A read that cannot be made now is tried again later, or at the next write.
    if (rc == SQLITE_OK && !foreignSchema_.empty()) {
      SchemaChangedElsewhere();
    } else if (rc == SQLITE_OK && elsewhere) {
      WrittenElsewhere();
    }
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

  // What of the run's progress the file cannot take now, as the player is told it.
  const char* TroubleNow() const {
    switch (mode_) {
      case Mode::Detached: return detachedTrouble_;
      case Mode::Waiting: return waitingFor_ == Problem::Full ? TROUBLE_FULL : TROUBLE_LOCKED;
      case Mode::Writing: break;
    }
    if (held_.Empty()) return "";
    switch (heldProblem_) {
      case Problem::Full: return TROUBLE_FULL;
      // Another game's write is over in a moment; one that keeps the file
      // longer than the game would wait at start-up is worth telling.
      case Problem::Busy:
        return BusyWait::Clock::now() - heldSince_ >= waits_.atStart ? TROUBLE_LOCKED : "";
      default: return TROUBLE_UNWRITABLE;
    }
  }

  void UpdateTrouble() {
    const char* now = TroubleNow();
    if (trouble_ == now) return;
    trouble_ = now;
    if (!closing_) OnTroubleChanged.Raise();
  }

  fs::path file_;
  StoreWaits waits_;
  // Where the busy handler keeps its clock; it outlives the connection.
  std::unique_ptr<BusyWait> wait_;
  // Declared before the statements so that they are finalized before it closes.
  Database db_;
  Statement upsert_, deleteOne_, deleteAll_, checkpoint_;
  std::unique_ptr<PreferenceStore> cache_ = MakeMemoryPreferenceStore();
  // What the file held when this run last read or wrote it; none while the
  // run has read nothing of it.
  std::unique_ptr<PreferenceStore> fileView_;
  // The connection's data version as of that read or write.
  int64_t dataVersion_ = 0;
  HeldChanges held_;
  Mode mode_ = Mode::Waiting;
  // Busy or Full: why the file could not be taken on (Waiting).
  Problem waitingFor_ = Problem::Busy;
  // Why the latest write failed, and when the streak of held changes began (Writing).
  Problem heldProblem_ = Problem::Busy;
  BusyWait::Clock::time_point heldSince_{};
  const char* detachedTrouble_ = TROUBLE_UNUSABLE;
  std::string trouble_;
  BusyWait::Clock::time_point lastTry_{};
  std::string lastError_;
  // Why the file's schema, changed by another program meanwhile, is not the game's.
  std::string foreignSchema_;
  bool folderSyncPending_ = false;
  bool startedWaiting_ = false;
  bool elsewhere_ = false;
  // Detached because the file could not be used: changes made since are lost.
  bool unkept_ = false;
  bool finished_ = false;
  bool changedAfterFinish_ = false;
  bool lostHeld_ = false;
  bool saved_ = true;
  bool closing_ = false;
};

// A store that could not be given any file: it lives in memory, and says so.
class MemoryOnlyStore final : public PreferenceStore {
 public:
  explicit MemoryOnlyStore(const char* trouble) : trouble_(trouble) {}

  bool HasKey(std::string_view key) const override { return values_->HasKey(key); }
  int GetInt(std::string_view key, int defaultValue) const override { return values_->GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return values_->GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override { values_->SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { values_->SetString(key, value); }
  void DeleteKey(std::string_view key) override { values_->DeleteKey(key); }
  void DeleteAll() override { values_->DeleteAll(); }
  void Save() override {}
  // Nothing of the run outlives it: whatever it set is lost.
  bool Finish() override { return values_->Entries().empty(); }
  std::vector<PrefEntry> Entries() const override { return values_->Entries(); }
  std::string Trouble() const override { return trouble_; }

 private:
  std::unique_ptr<PreferenceStore> values_ = MakeMemoryPreferenceStore();
  const char* trouble_;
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
  return std::make_unique<MemoryOnlyStore>(TROUBLE_UNUSABLE);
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
  // Said before anything could wait on it.
  if (const std::string why = WhyNotAStoreFile(file); !why.empty())
    return InMemory(file, "it " + why + "; the store must be a regular file");

  auto store = std::make_unique<SqlitePreferenceStore>(file, waits);
  store->Open();
  return store;
}

}  // namespace zorvane
