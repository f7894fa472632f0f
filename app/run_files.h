// The files one run reads and writes, kept apart: no output may replace the store, the replay or another output.
#pragma once

#include <string>
#include <vector>

#include "app/driver_options.h"
#include "platform/core/whole_file.h"

namespace zorvane {

// A path the command line named, with what it is for the message.
struct RunFile {
  std::string flag;  // "--dump-state", "--prefs 'p.sqlite'", ...
  std::string path;
  std::string what;  // "the preference store", ...
};

// Whether two paths name one file: the same file by device and inode when
// it exists (hard links, symbolic links, ./x and a/../x all count), else
// the same name once links, "." and ".." are resolved. "-" is stdout.
bool SameFile(const std::string& a, const std::string& b);

// What the run writes: the dumps, each screenshot and the recording.
std::vector<RunFile> RunOutputs(const DriverOptions& options);

// What the run reads and an output must leave alone: the replay, and the
// store at `storePath` (empty: none) with the side files SQLite keeps
// beside it while it writes and the lock file beside it.
std::vector<RunFile> RunInputs(const DriverOptions& options, const std::string& storePath);

// The files of the store at `storePath` (empty: none) that no output may
// land in while the run has it open, looked at again at each write: the store,
// the side files SQLite keeps beside it, and its lock file.
std::vector<KeptFile> StoreFiles(const std::string& storePath);

// Empty when every output has a file of its own; else the message, naming
// both flags. Outputs that are streams (stdout, a device, a pipe) may be
// shared, since each writes after the other and nothing is replaced; but no
// output may be a file the run reads.
std::string CheckOutputsApart(const std::vector<RunFile>& outputs, const std::vector<RunFile>& inputs);

}  // namespace zorvane
