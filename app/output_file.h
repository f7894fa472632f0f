// Writing a dump where the driver was told to: stdout, or a file that appears whole or not at all.
#pragma once

#include <string>
#include <string_view>

namespace zorvane {

// Whether `path` ("-" or a file) could be written: its folder exists. Empty
// when fine, else what is wrong, for the message that names the flag.
std::string CheckOutputPath(const std::string& path);

// "-" writes to stdout. A file is written beside its target under a
// temporary name and renamed over it, so readers never see half a dump.
// Empty on success, else what went wrong.
std::string WriteOutput(const std::string& path, std::string_view text);

}  // namespace zorvane
