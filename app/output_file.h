// Writing a dump where the driver was told to: stdout, a stream, or a file that appears whole or not at all.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/whole_file.h"

namespace zorvane {

// Whether `path` ("-" or a file) could be written: a device or pipe that
// takes writes, or a file whose folder exists and takes new files. Empty
// when fine, else what is wrong, for the message that names the flag.
std::string CheckOutputPath(const std::string& path);

// "-" writes to stdout. A device, a pipe, or the file stdout or stderr
// already goes to, is written where it is. Any other file is written beside
// its target under a temporary name and renamed over it, so readers never
// see half a dump; a symbolic link stays a link, its target gets the dump,
// and an existing file keeps its mode. Nothing is written into one of `kept`
// (the store the run has open), whatever name leads there. Empty on success,
// else what went wrong.
std::string WriteOutput(const std::string& path, std::string_view text, std::span<const KeptFile> kept = {});

}  // namespace zorvane
