// Whole-file writes: streams in place, files by a temporary file renamed over the link's target.
#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <utility>

#include "platform/core/quoted.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// The kernel's own limit on a chain of links.
constexpr int MAX_LINKS = 40;

std::string Quote(const fs::path& path) { return Quoted(path.string()); }
std::string Reason(int error) { return std::strerror(error); }

fs::path FolderOf(const fs::path& file) {
  const fs::path parent = file.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// 1 or 2 when `st` is what stdout or stderr writes to, else -1. A dump sent
// to /dev/stdout must land in the stream the shell set up (a pipe, a
// terminal, a file opened for appending), not in a new file put in its place.
int StreamOfInode(const struct stat& st) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream;
    if (::fstat(fd, &stream) == 0 && SameInode(stream, st)) return fd;
  }
  return -1;
}

std::string WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? Reason(errno) : std::string("nothing more could be written");
    done += static_cast<size_t>(n);
  }
  return {};
}

// Which of `kept` the file `st` is, looked up now: a store's side file may
// have appeared, or been made anew, since the run began.
const KeptFile* KeptOne(const struct stat& st, std::span<const KeptFile> kept) {
  for (const KeptFile& k : kept) {
    struct stat at;
    if (::stat(k.path.c_str(), &at) == 0 && SameInode(at, st)) return &k;
  }
  return nullptr;
}

std::string Refusal(const fs::path& path, const KeptFile& kept) {
  return "not writing " + Quote(path) + ": it is " + kept.what +
         ", which this run has open, and writing there would destroy it";
}

std::string WriteToStandardStream(int fd, const fs::path& path, std::string_view text, std::span<const KeptFile> kept) {
  if (std::string why = CheckNotKept(fd, path, kept); !why.empty()) return why;
  // Whatever stdio holds for the stream goes first, as it was written first.
  std::fflush(fd == STDOUT_FILENO ? stdout : stderr);
  const std::string why = WriteAll(fd, text);
  if (!why.empty())
    return std::string("cannot write to ") + (fd == STDOUT_FILENO ? "stdout" : "stderr") + " (" + why + ")";
  return {};
}

// A device, a pipe, or a file only reachable through a link that names no
// path (a descriptor of another process): written where it is.
std::string WriteInPlace(const fs::path& path, std::string_view text, bool truncate, std::span<const KeptFile> kept) {
  // Emptied only once the descriptor is known to be none of the kept files:
  // /dev/fd/3 names whatever the process holds as 3 when it is opened.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "cannot open " + Quote(path) + " for writing (" + Reason(errno) + ")";
  std::string why = CheckNotKept(fd, path, kept);
  struct stat st;
  if (why.empty() && truncate && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0)
    why = "cannot empty " + Quote(path) + " (" + Reason(errno) + ")";
  if (!why.empty()) {
    ::close(fd);
    return why;
  }
  why = WriteAll(fd, text);
  if (::close(fd) != 0 && why.empty() && errno != EINTR) why = Reason(errno);
  if (!why.empty()) return "cannot write " + Quote(path) + " (" + why + ")";
  return {};
}

// A short name of fixed length, so any name the folder allows still has room
// for its temporary file; exclusive creation keeps two writers apart.
int CreateTemporary(const fs::path& folder, fs::path& temporary, std::string& why) {
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, ".zorvane-%08x.tmp", static_cast<unsigned>(random()));
    temporary = folder / name;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  why = "cannot create a temporary file in " + Quote(folder) + " (" + Reason(errno) + ")";
  return -1;
}

std::string ReplaceFile(const fs::path& file, std::string_view text, const struct stat* old) {
  fs::path temporary;
  std::string why;
  const int fd = CreateTemporary(FolderOf(file), temporary, why);
  if (fd < 0) return why;
  if (old) {
    // The owner first: changing it may clear the set-id bits the mode then restores.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      // Only root may give a file away; anyone else's replacement is theirs.
    }
    if (::fchmod(fd, old->st_mode & 07777) != 0)
      why = "cannot keep the mode of " + Quote(file) + " (" + Reason(errno) + ")";
  }
  // Failures name the target: the temporary file is gone by the time anyone reads them.
  if (why.empty()) {
    if (std::string w = WriteAll(fd, text); !w.empty()) why = "cannot write " + Quote(file) + " (" + w + ")";
  }
  // On disk before the rename, so a crash leaves the old file or the new, not an empty one.
  if (why.empty() && ::fsync(fd) != 0) why = "cannot write " + Quote(file) + " (" + Reason(errno) + ")";
  if (::close(fd) != 0 && why.empty() && errno != EINTR) {
    why = "cannot write " + Quote(file) + " (" + Reason(errno) + ")";
  }
  if (why.empty() && ::rename(temporary.c_str(), file.c_str()) != 0) {
    why = "cannot move the new file into place at " + Quote(file) + " (" + Reason(errno) + ")";
  }
  if (!why.empty()) ::unlink(temporary.c_str());
  return why;
}

}  // namespace

fs::path FollowLinks(const fs::path& path, std::string* error) {
  fs::path at = path;
  for (int hops = 0; hops <= MAX_LINKS; ++hops) {
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT) return at;
      if (error) *error = "cannot look at " + Quote(at) + " (" + Reason(errno) + ")";
      return {};
    }
    if (!S_ISLNK(st.st_mode)) return at;
    std::error_code ec;
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) {
      if (error) *error = "cannot read the link " + Quote(at) + " (" + ec.message() + ")";
      return {};
    }
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  if (error) *error = Quote(path) + " is a loop of symbolic links";
  return {};
}

std::string CheckNotKept(int fd, const fs::path& path, std::span<const KeptFile> kept) {
  struct stat st;
  if (kept.empty() || ::fstat(fd, &st) != 0) return {};
  const KeptFile* k = KeptOne(st, kept);
  return k ? Refusal(path, *k) : std::string();
}

int StandardStreamOf(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? StreamOfInode(st) : -1;
}

bool IsStreamPath(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return StreamOfInode(st) >= 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

std::string CheckWholeFileWritable(const fs::path& path) {
  if (!path.has_filename()) return Quote(path) + " names a folder, not a file";
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return Quote(path) + " is a folder";
    if (StreamOfInode(st) >= 0) return {};
    if (!S_ISREG(st.st_mode)) {
      if (::access(path.c_str(), W_OK) != 0) return "cannot write to " + Quote(path) + " (" + Reason(errno) + ")";
      return {};
    }
  } else if (errno != ENOENT) {
    return "cannot look at " + Quote(path) + " (" + Reason(errno) + ")";
  }
  std::string why;
  const fs::path file = FollowLinks(path, &why);
  if (file.empty()) return why;
  const fs::path folder = FolderOf(file);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    return file == path ? "the folder of " + Quote(path) + " does not exist"
                        : Quote(path) + " links to " + Quote(file) + ", whose folder does not exist";
  }
  // The new file is made beside the old one and renamed over it: the folder
  // must take a new name, whatever the file's own mode allows.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "cannot write in the folder " + Quote(folder) + " of " + Quote(path) + " (" + Reason(errno) + ")";
  }
  return {};
}

std::string WriteWholeFile(const fs::path& path, std::string_view text, std::span<const KeptFile> kept) {
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return "cannot look at " + Quote(path) + " (" + Reason(errno) + ")";
  if (exists) {
    if (S_ISDIR(st.st_mode)) return Quote(path) + " is a folder";
    if (const int fd = StreamOfInode(st); fd >= 0) return WriteToStandardStream(fd, path, text, kept);
    if (!S_ISREG(st.st_mode)) return WriteInPlace(path, text, false, kept);
  }
  std::string why;
  const fs::path file = FollowLinks(path, &why);
  if (file.empty()) return why;
  if (exists) {
    // A link whose text is not the file's path (another process's open
    // file, one deleted since): there is no name to rename over.
    struct stat named;
    if (::stat(file.c_str(), &named) != 0 || !SameInode(named, st)) return WriteInPlace(path, text, true, kept);
  }
  // The file the rename would replace, as it is now: a name such as
  // /dev/fd/3 leads to whatever the process holds as 3 by this time.
  if (struct stat target; ::stat(file.c_str(), &target) == 0) {
    if (const KeptFile* k = KeptOne(target, kept)) return Refusal(path, *k);
  }
  return ReplaceFile(file, text, exists ? &st : nullptr);
}

// Function-local, so the page may provide files before static
// constructors have run.
std::map<std::string, std::string>& ProvidedFiles() {
  static std::map<std::string, std::string> files;
  return files;
}

void ProvideFile(const fs::path& path, std::string bytes) { ProvidedFiles()[path.string()] = std::move(bytes); }

std::string ReadWholeFile(const fs::path& path, std::string* bytes) {
  if (const auto it = ProvidedFiles().find(path.string()); it != ProvidedFiles().end()) {
    *bytes = it->second;
    return {};
  }
  // Plain C stdio: the browser build does without iostreams.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Quote(path) + ": cannot open: " + Reason(errno);
  std::string out;
  char buffer[16384];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.append(buffer, n);
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) return Quote(path) + ": cannot read: " + Reason(error);
  *bytes = std::move(out);
  return {};
}

}  // namespace zorvane
