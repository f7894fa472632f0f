// Writing a file whole: a reader sees the old text or the new one, never half of either.
//
// The game's dumps and screenshots and the tools' models all go through here,
// so they treat symbolic links, devices and pipes the same way: a link stays
// a link and its target is written; a device, a pipe or the process's own
// stdout or stderr is a stream, written in place and never replaced.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zorvane {

// The name a chain of symbolic links ends at: `path` itself when it is no
// link, and a name that does not exist yet when the last link dangles. Empty,
// with the reason in `error`, for a loop or a link that cannot be read.
std::filesystem::path FollowLinks(const std::filesystem::path& path, std::string* error);

// 1 or 2 when `path` is the file, pipe or terminal this process's stdout or
// stderr writes to (/dev/stdout, say), else -1.
int StandardStreamOf(const std::filesystem::path& path);

// Whether `path` is written as a stream: an existing device, pipe or socket,
// or the file this process's stdout or stderr already writes to.
bool IsStreamPath(const std::filesystem::path& path);

// Whether WriteWholeFile could write `path`: a stream must be writable; a
// file (existing or not) needs a writable folder, where its replacement is
// made. Empty when fine, else what is wrong, with the system's reason.
std::string CheckWholeFileWritable(const std::filesystem::path& path);

// A file no write may land in, however the output's name leads there: a
// link, a hard link, or a name such as /dev/fd/3 for a descriptor the
// process holds (a store it has open, say). Looked at by device and inode
// when the write is made, not before: such a file may only appear during the
// run, and a descriptor name only means it once the descriptor is open.
struct KeptFile {
  std::filesystem::path path;
  std::string what;  // for the message: "the preference store 'p.sqlite'"
};

// Empty when the open descriptor `fd` is none of `kept`, else why it may not
// be written, naming `path` (the name it was opened by).
std::string CheckNotKept(int fd, const std::filesystem::path& path, std::span<const KeptFile> kept);

// Writes `text` to `path`. A regular file, or a name not taken yet, gets a
// temporary file in the folder of the name FollowLinks gives, renamed over
// that name once complete; an existing file keeps its mode (and, where the
// system allows, its owner). A stream is written as it stands: stdout and
// stderr continue where they are, a pipe blocks until someone reads it.
// Empty on success, else what went wrong, with the system's reason; nothing
// is left behind. When the file written (the descriptor opened, or the file
// the rename would replace) is one of `kept`, nothing is written and the
// message says which it is.
std::string WriteWholeFile(const std::filesystem::path& path, std::string_view text,
                           std::span<const KeptFile> kept = {});

// Reads the whole of `path` into `bytes`. Empty on success, else what went
// wrong, with the system's reason (a missing file, a folder, a read error).
// A file provided from memory under that exact path is read from there.
std::string ReadWholeFile(const std::filesystem::path& path, std::string* bytes);

// Hands ReadWholeFile a file held in memory, in place of one on disk: the
// browser build has no file system, and its page fetches the game's files.
// A later call for the same path replaces the bytes.
void ProvideFile(const std::filesystem::path& path, std::string bytes);

}  // namespace zorvane
