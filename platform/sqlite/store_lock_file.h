// The desktop store's lock: a file beside the store ("<store>.lock"), locked
// with flock for as long as a game plays on the store.
//
// The file is also how the games speak to each other. A game that wants the
// store appends "ask" to it; the one that holds the lock lets go and appends
// "free". Each game keeps a thread blocked in poll() on an inotify watch of
// the file, which hands every change (and every close: a game that ends lets
// go with it) to the game's thread through its mailbox. Nothing is read or
// tried between changes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/event.h"
#include "platform/core/thread_mailbox.h"

namespace zorvane {

// Where the lock of the store at `store` lives: beside the file the path
// leads to, past any link, so every way of naming one store finds one lock.
std::filesystem::path StoreLockPath(const std::filesystem::path& store);

class StoreLockFile {
 public:
  // The lock of the store at `store`, made if need be (and its folder), its changes posted to
  // `mailbox` (which must outlive it). nullptr with the reason in `why` when
  // no lock can be had there: the lock's path holds something that is not a
  // regular file, or it can be neither made nor opened.
  static std::unique_ptr<StoreLockFile> Open(const std::filesystem::path& store, ThreadMailbox& mailbox,
                                             std::string* why);
  ~StoreLockFile();
  StoreLockFile(const StoreLockFile&) = delete;
  StoreLockFile& operator=(const StoreLockFile&) = delete;

  // Whether this game holds the lock now, taking it if it is free.
  bool TryHold();
  // Tells the game that holds the lock that this one wants it.
  void AskHolderToLetGo();
  // Gives the lock up; another game may take it at once.
  void LetGo();
  // The store, for the log.
  std::string Name() const;
  bool Held() const { return held_; }

  // On the game's thread, through the mailbox: another game asked for the
  // lock this game holds; the lock may have come free (worth another TryHold).
  Event<> OnAskedToLetGo;
  Event<> OnMayBeFree;

 private:
  StoreLockFile(std::filesystem::path path, int fd, bool writable);
  bool StartWatching(ThreadMailbox& mailbox, std::string* why);
  void Watch(ThreadMailbox& mailbox);
  void Changed();
  void Append(const char* word);

  std::filesystem::path path_;
  int fd_ = -1;
  bool writable_ = false;
  bool held_ = false;
  // What of the file this game has read: words before it were answered.
  off_t seen_ = 0;
  int inotify_ = -1;
  int stop_[2] = {-1, -1};
  std::thread watcher_;
  // Posted calls reach the lock only while it lives.
  std::shared_ptr<StoreLockFile*> alive_;
};

}  // namespace zorvane
