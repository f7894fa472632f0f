// Locks another program holds on a file, as SQLite itself locks: a child
// process holding a byte range with fcntl. (A lock the test's own process
// took would not stop a store that process opens: fcntl locks are per process.)
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>

namespace zorvane::testing {

struct LockKind {
  const char* name;
  const char* suffix;  // of the file locked, beside the store
  off_t start;
  off_t length;
  bool readersBlocked;
};

inline void PrintTo(const LockKind& kind, std::ostream* out) { *out << kind.name; }

// Another game in the middle of its write: the write lock of the write-ahead
// log, byte 120 of the -shm file. Readers still read.
constexpr LockKind WAL_WRITER{"WalWriter", "-shm", 120, 1, false};
// A program that keeps the file to itself: the pending byte and the whole
// shared range of the file, which keeps readers out too. Any store open on
// the file holds a shared lock, so this is only had while none is.
constexpr LockKind EXCLUSIVE{"Exclusive", "", 0x40000000, 512, true};

class FileLockHolder {
 public:
  explicit FileLockHolder(const std::filesystem::path& shm) : FileLockHolder(shm, {"WalWriter", "", 120, 1, false}) {}

  // Takes `kind` on `file` (plus its suffix); with `releaseAfterMs`, lets go
  // by itself after that long, as a game that finishes its write would.
  FileLockHolder(const std::filesystem::path& file, const LockKind& kind, int releaseAfterMs = -1) {
    const std::filesystem::path locked = file.string() + kind.suffix;
    int ready[2];
    if (pipe(ready) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release_[1]);
      const int fd = open(locked.c_str(), O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      lock.l_start = kind.start;
      lock.l_len = kind.length;
      const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      if (write(ready[1], &held, 1) != 1) _exit(1);
      if (releaseAfterMs >= 0) {
        usleep(static_cast<useconds_t>(releaseAfterMs) * 1000);
        _exit(0);
      }
      char ignored;
      while (read(release_[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release_[0]);
    char held = 'n';
    held_ = pid_ > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
    close(ready[0]);
  }

  ~FileLockHolder() { Release(); }

  bool held() const { return held_; }

  void Release() {
    if (pid_ <= 0) return;
    close(release_[1]);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool held_ = false;
};

}  // namespace zorvane::testing
