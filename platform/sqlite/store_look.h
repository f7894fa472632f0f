// A look at the desktop's store while another game plays on it: what the
// file holds, read without ever writing to it, into memory.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/prefs.h"

namespace zorvane {

// What `file` holds, in a store in memory that nothing writes out. A file
// that cannot be read (not there yet, locked past a moment, not a store) is
// looked at as empty, which the log says.
std::unique_ptr<PreferenceStore> LookAtSqliteStore(const std::filesystem::path& file);

}  // namespace zorvane
