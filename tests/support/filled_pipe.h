// A named pipe with a writer already on it and bytes waiting in it, so that
// a program that wrongly opens it to read gets bytes at once (ones that are
// no store's) instead of hanging the test for ever.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zorvane::testing {

class FilledPipe {
 public:
  explicit FilledPipe(const std::filesystem::path& path) {
    if (mkfifo(path.c_str(), 0644) != 0) return;
    fd_ = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    const std::string junk(512, 'x');
    if (fd_ >= 0 && write(fd_, junk.data(), junk.size()) != static_cast<ssize_t>(junk.size())) Close();
  }
  ~FilledPipe() { Close(); }
  FilledPipe(const FilledPipe&) = delete;
  FilledPipe& operator=(const FilledPipe&) = delete;

  bool made() const { return fd_ >= 0; }
  // The bytes still waiting in it: fewer once anything has read from it.
  int Unread() const {
    int count = -1;
    if (fd_ < 0 || ioctl(fd_, FIONREAD, &count) != 0) return -1;
    return count;
  }

 private:
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  int fd_ = -1;
};

}  // namespace zorvane::testing
