// The desktop preference store: one SQLite file in the player's data folder.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/prefs.h"

namespace zorvane {

// The application_id in a store file's SQLite header: marks the file as ours.
inline constexpr int32_t PREFERENCE_FILE_ID = 0x5A525650;  // "ZRVP"

// How long the store waits for a file another program keeps locked.
struct StoreWaits {
  // Opening, before the game plays on what it could read.
  std::chrono::milliseconds atStart{5000};
  // Finish, before the changes still held are given up.
  std::chrono::milliseconds atExit{5000};
  // A wait at start or exit this long is worth one line: the game looks stuck.
  std::chrono::milliseconds announceAfter{1000};
  // A write during play, so that a frame never stalls for long.
  std::chrono::milliseconds duringPlay{4};
  // How often CatchUp tries again while changes are held.
  std::chrono::milliseconds retryEvery{250};
};

// $XDG_DATA_HOME/zorvane/prefs.sqlite, else
// ~/.local/share/zorvane/prefs.sqlite. Empty when there is no absolute data or
// home folder to be found.
std::filesystem::path DefaultPreferencePath();

// Why `file` cannot be a store's file: "is a named pipe (FIFO)", "is a
// character device". Empty for a regular file, a link to one, or nothing yet.
// Looks without opening, so nothing at the path can make it wait.
std::string WhyNotAStoreFile(const std::filesystem::path& file);

// Opens (or creates) the store at `file`, creating its folder if needed.
// Every set and delete is committed at once, so a killed game loses nothing
// it had set. A change the file cannot take yet (another program keeps it
// locked for longer than a frame can wait) is held, in order, and written
// ahead of the next change, by CatchUp, Save, or Finish, which waits for the
// file a few seconds more; one warning starts such a streak, one info line
// ends it, and Finish names what could still not be written.
//
// A file locked at start-up is waited for; past the wait the game plays on
// the values it could still read (none, if the lock keeps readers out too)
// and holds every change of the run until the file frees, writing only the
// keys the run changed. A disk with no room to open the file is met the same
// way: the file is read as it lies, and the run's changes are held until
// there is room. A file that cannot be written (read-only, or in a folder
// where its journal cannot be made) is read, and the run's changes live in
// memory. A file that is corrupt or not a store (another program's, or one
// holding anything but the game's one table) is renamed aside, never
// deleted, and the game starts with an empty store. Only a regular file (or
// a link to one) is ever opened, moved aside or created: anything else at
// the path, and any path no file can be used at, leaves the store in memory
// for this run. A log, index or journal beside the file that is not a
// regular file (a pipe, a device, a folder, a link to nothing) is never
// opened, moved or replaced either: the file alone is read, without whatever
// such a log held, and the run's changes live in memory. In both, Finish is
// false once the run ends on values other than the ones it started from.
// Each case logs one line, and Trouble() tells the player.
//
// Nothing is written over another game's writes: once the file holds what
// another game wrote since this run last read or wrote it (checked before
// every write, and now and then by CatchUp), the run's changes stay in
// memory, one line says so, and OnWrittenElsewhere is raised. Nor is
// anything written once another program has put more than the game's table
// in the file (a trigger would run at the game's writes): the changes stay
// in memory, and one line says so.
std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::filesystem::path& file,
                                                           const StoreWaits& waits = {});

}  // namespace zorvane
