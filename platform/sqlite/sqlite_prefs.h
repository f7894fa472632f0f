// The desktop preference store: one SQLite file in the player's data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/core/prefs.h"

namespace zorvane {

// The application_id in a store file's SQLite header: marks the file as ours.
inline constexpr int32_t PREFERENCE_FILE_ID = 0x5A525650;  // "ZRVP"

// $XDG_DATA_HOME/zorvane/prefs.sqlite, else ~/.local/share/zorvane/prefs.sqlite.
// Empty when there is no absolute data or home folder to be found.
std::filesystem::path DefaultPreferencePath();

// Opens (or creates) the store at `file`, creating its folder if needed.
// Every set and delete is committed at once, so a killed game loses nothing
// it had set. A change the file cannot take yet (another game keeps it locked
// past the busy timeout) is held, in order, and written ahead of the next
// change, by Save, or on close; one warning starts such a streak, one info
// line ends it, and on close one error names what could still not be
// written. A file that is corrupt or not a store is renamed aside, never
// deleted, and the game starts with an empty store. If no file can be used
// at all, the store lives in memory for this run; each case logs one line.
std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::filesystem::path& file);

}  // namespace zorvane
