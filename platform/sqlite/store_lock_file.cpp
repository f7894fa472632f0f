// Locking the store's lock file, and watching it for the other games' words.
#include "platform/sqlite/store_lock_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

// Every handover adds a word or two; past this the holder starts the file anew.
constexpr off_t MAX_LOCK_FILE_SIZE = 64 * 1024;

std::string Errno() { return std::strerror(errno); }

// O_NONBLOCK: a FIFO put there must not hang the game before it is refused.
int OpenLockFile(const fs::path& path, bool* writable) {
  constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  // O_APPEND: the file is shared, and one game's word must never land over another's.
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | flags, 0644);
  *writable = fd >= 0;
  // A lock file this game may only read still locks; it cannot ask for the store.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | flags);
  return fd;
}

}  // namespace

fs::path StoreLockPath(const fs::path& store) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::absolute(store, ec), ec);
  if (ec || resolved.empty()) resolved = store;
  return resolved.string() + ".lock";
}

std::unique_ptr<StoreLockFile> StoreLockFile::Open(const fs::path& store, ThreadMailbox& mailbox, std::string* why) {
  const fs::path path = StoreLockPath(store);
  auto fail = [&](const std::string& reason) {
    if (why) *why = path.string() + " " + reason;
    return nullptr;
  };
  // The store's folder may not be there yet (a first start); the store makes it too.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return fail("is not a regular file (remove it, and the game makes a lock file there)");
  bool writable = false;
  const int fd = OpenLockFile(path, &writable);
  if (fd < 0) return fail("cannot be opened: " + Errno());
  // Something may have come in its place between the look and the open.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("is not a regular file (remove it, and the game makes a lock file there)");
  }
  std::unique_ptr<StoreLockFile> lock(new StoreLockFile(path, fd, writable));
  std::string watchWhy;
  if (!lock->StartWatching(mailbox, &watchWhy)) return fail("cannot be watched: " + watchWhy);
  return lock;
}

StoreLockFile::StoreLockFile(fs::path path, int fd, bool writable)
    : path_(std::move(path)), fd_(fd), writable_(writable), alive_(std::make_shared<StoreLockFile*>(this)) {
  struct stat st {};
  if (::fstat(fd_, &st) == 0) seen_ = st.st_size;
}

StoreLockFile::~StoreLockFile() {
  alive_.reset();
  if (stop_[1] >= 0) {
    const char byte = 0;
    while (::write(stop_[1], &byte, 1) < 0 && errno == EINTR) {
    }
  }
  if (watcher_.joinable()) watcher_.join();
  for (int fd : {inotify_, stop_[0], stop_[1]})
    if (fd >= 0) ::close(fd);
  // Closing the file lets the lock go, and the others' watches hear it.
  if (fd_ >= 0) ::close(fd_);
}

bool StoreLockFile::StartWatching(ThreadMailbox& mailbox, std::string* why) {
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) {
    *why = Errno();
    return false;
  }
  if (::inotify_add_watch(inotify_, path_.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    *why = Errno();
    return false;
  }
  if (::pipe2(stop_, O_CLOEXEC) != 0) {
    *why = Errno();
    return false;
  }
  watcher_ = std::thread([this, &mailbox] { Watch(mailbox); });
  return true;
}

void StoreLockFile::Watch(ThreadMailbox& mailbox) {
  const std::weak_ptr<StoreLockFile*> alive = alive_;
  alignas(inotify_event) char events[4096];
  for (;;) {
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      LogError("store: stopped watching ", path_.string(), ": ", Errno(),
               "; another game's Play here will not reach this one");
      return;
    }
    if (fds[1].revents) return;
    bool changed = false;
    while (::read(inotify_, events, sizeof events) > 0) changed = true;
    // One word for a burst of events: the game's thread reads the file itself.
    if (changed) {
      mailbox.Post([alive] {
        if (const std::shared_ptr<StoreLockFile*> self = alive.lock()) (*self)->Changed();
      });
    }
  }
}

bool StoreLockFile::TryHold() {
  if (held_) return true;
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) return false;
  held_ = true;
  struct stat st {};
  seen_ = ::fstat(fd_, &st) == 0 ? st.st_size : 0;
  // Whatever was asked before this game held the lock was asked of another.
  if (seen_ > MAX_LOCK_FILE_SIZE && writable_ && ::ftruncate(fd_, 0) == 0) seen_ = 0;
  return true;
}

void StoreLockFile::LetGo() {
  if (!held_) return;
  ::flock(fd_, LOCK_UN);
  held_ = false;
  // Letting go makes no event of its own; the word does.
  Append("free\n");
}

void StoreLockFile::AskHolderToLetGo() {
  if (!writable_) {
    LogWarn("store: cannot ask the game that plays on the store to let go: ", path_.string(),
            " is read-only to this game");
    return;
  }
  Append("ask\n");
}

std::string StoreLockFile::Name() const {
  std::string store = path_.string();
  store.resize(store.size() - std::string_view(".lock").size());
  return store;
}

void StoreLockFile::Append(const char* word) {
  if (!writable_) return;
  const size_t length = std::strlen(word);
  ssize_t wrote = -1;
  do wrote = ::write(fd_, word, length);
  while (wrote < 0 && errno == EINTR);
  if (wrote != static_cast<ssize_t>(length)) LogWarn("store: cannot write to ", path_.string(), ": ", Errno());
}

void StoreLockFile::Changed() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return;
  // The holder started the file anew.
  if (st.st_size < seen_) seen_ = 0;
  std::string added;
  char text[512];
  while (seen_ < st.st_size) {
    const ssize_t got = ::pread(fd_, text, sizeof text, seen_);
    if (got <= 0) break;
    added.append(text, static_cast<size_t>(got));
    seen_ += got;
  }
  const bool asked = added.find("ask\n") != std::string::npos;
  if (asked && held_) OnAskedToLetGo.Raise();
  OnMayBeFree.Raise();
}

}  // namespace zorvane
