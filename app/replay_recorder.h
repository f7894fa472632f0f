// Writing a replay file from live input: the window's pointer, as the headless driver plays it back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "app/replay.h"
#include "platform/core/whole_file.h"

namespace zorvane {

// One replay line, "T down|move|up X Y" with X and Y from the top-left
// corner, without the newline. Times keep microseconds and positions
// hundredths of a pixel, in any locale.
std::string FormatReplayLine(double time, PointerAction action, const glm::vec2& topLeftPixels);

class ReplayRecorder {
 public:
  // Creates or empties `path` ("-": stdout); nullptr with the reason in
  // `error` when it cannot be written. A path that is stdout's or stderr's
  // own file (/dev/stdout, say) is that stream, written where it stands
  // rather than emptied. A path that leads into one of `kept` (the store
  // the window has open, as /dev/fd/3 may) is refused before anything in it
  // changes.
  static std::unique_ptr<ReplayRecorder> Open(const std::string& path, std::string* error,
                                              std::span<const KeptFile> kept = {});
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // A comment naming what a faithful playback needs.
  void Header(const std::string& scene, int screenWidth, int screenHeight, uint64_t seed);
  // `position` is in screen pixels from the bottom-left corner, y up, on a
  // screen `screenHeight` pixels high.
  void Record(double time, PointerAction action, const glm::vec2& position, int screenHeight);
  // A "resize" line, so playback changes the screen where the window did.
  void ScreenChanged(double time, int screenWidth, int screenHeight);
  // A "key" line: the key's name as the desktop names it, pressed or released.
  void KeyChanged(double time, const std::string& name, bool down);
  // False once a write has failed (the disk filled up, the file went away).
  bool Good() const;
  const std::string& Path() const { return path_; }

 private:
  ReplayRecorder() = default;
  void Write(const std::string& line);

  std::string path_;
  int fd_ = -1;                  // the file, when the recording goes to one
  std::FILE* stream_ = nullptr;  // stdout or stderr, when the recording goes there
  bool failed_ = false;
};

}  // namespace zorvane
