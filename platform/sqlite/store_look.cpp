// Reading the store without writing to it, for a game that only looks.
#include "platform/sqlite/store_look.h"

#include <chrono>
#include <system_error>

#include "platform/core/log.h"
#include "platform/sqlite/busy_wait.h"
#include "platform/sqlite/store_file.h"

namespace zorvane {

namespace {
// The other game's writes are over in a millisecond or two; this is only a look.
constexpr std::chrono::milliseconds LOOK_WAIT{1000};
}  // namespace

std::unique_ptr<PreferenceStore> LookAtSqliteStore(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return MakeMemoryPreferenceStore();
  BusyWait wait(file.string());
  wait.Begin(LOOK_WAIT);
  store_file::Reading reading = store_file::ReadWithoutWriting(file, file.string(), 0, wait);
  if (reading.values) return std::move(reading.values);
  LogWarn("prefs: could not read ", file.string(), " (", reading.finding.reason,
          "); showing default preferences until this game plays on it");
  return MakeMemoryPreferenceStore();
}

}  // namespace zorvane
