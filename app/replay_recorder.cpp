// Replay lines from live pointer input, flushed as they come so a game that is killed keeps its recording.
#include "app/replay_recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/core/quoted.h"
#include "platform/core/whole_file.h"

namespace zorvane {
namespace {

// Digits come from to_chars, which ignores the locale, so the decimal mark is a point, as
// ParseReal expects.
std::string Fixed(double value, int digits) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
  // A value too long for the buffer becomes "0", so the line keeps its number of fields.
  if (ec != std::errc()) return "0";
  std::string text(buffer, end);
  // "-0.00" reads back fine but looks like a mistake.
  if (text.find_first_not_of("-0.") == std::string::npos) return digits > 0 ? "0." + std::string(digits, '0') : "0";
  return text;
}

const char* ActionName(PointerAction action) {
  switch (action) {
    case PointerAction::Down: return "down";
    case PointerAction::Move: return "move";
    case PointerAction::Up: return "up";
  }
  // Reached only by a value outside the enum; the line still parses.
  return "move";
}

}  // namespace

// Takes `p` as already measured from the top-left and does no flipping: 1.5, Move and (10, 20.25)
// give "1.500000 move 10.00 20.25".
std::string FormatReplayLine(double time, PointerAction action, const glm::vec2& p) {
  return Fixed(time, 6) + " " + ActionName(action) + " " + Fixed(p.x, 2) + " " + Fixed(p.y, 2);
}

std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::string& path, std::string* error,
                                                     std::span<const KeptFile> kept) {
  std::unique_ptr<ReplayRecorder> r(new ReplayRecorder());
  r->path_ = path;
  const auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  const int standard = path == "-" ? 1 : StandardStreamOf(path);
  if (standard >= 0) {
    if (std::string why = CheckNotKept(standard, path == "-" ? "stdout" : path, kept); !why.empty()) return fail(why);
    r->stream_ = standard == 2 ? stderr : stdout;
    return r;
  }
  // Opened as it stands and emptied only once it is known to be none of the
  // kept files: /dev/fd/3 is the store itself in a window that has it open.
  r->fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (r->fd_ < 0) return fail("cannot write " + Quoted(path) + " (" + std::strerror(errno) + ")");
  if (std::string why = CheckNotKept(r->fd_, path, kept); !why.empty()) return fail(why);
  struct stat st;
  if (::fstat(r->fd_, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(r->fd_, 0) != 0)
    return fail("cannot empty " + Quoted(path) + " (" + std::strerror(errno) + ")");
  return r;
}

ReplayRecorder::~ReplayRecorder() {
  if (fd_ >= 0) ::close(fd_);
}

void ReplayRecorder::Write(const std::string& line) {
  if (failed_) return;
  const std::string text = line + "\n";
  if (stream_) {
    failed_ = std::fputs(text.c_str(), stream_) < 0 || std::fflush(stream_) != 0;
    return;
  }
  // Straight to the file, a line at a time, so a game that is killed keeps
  // every line it recorded.
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// Each line starts with '#', so ReadLine skips it. The height matters for playback: ParseReplay
// flips Y on it until the first resize line.
void ReplayRecorder::Header(const std::string& scene, int w, int h, uint64_t seed) {
  Write("# zorvane replay, recorded in the window; play it back with:");
  Write("#   zorvane --headless --scene " + scene + " --screen " + std::to_string(w) + "x" + std::to_string(h) +
        " --seed " + std::to_string(seed) + " --replay FILE");
  Write("# (and the same preference store: the board starts from its saved arrangement)");
}

void ReplayRecorder::Record(double time, PointerAction action, const glm::vec2& position, int screenHeight) {
  // ReadLine undoes this flip with the height in force at the line: on a 600 pixel screen y 450 is
  // written as 150 and read back as 600 - 150 = 450.
  Write(FormatReplayLine(time, action, {position.x, static_cast<float>(screenHeight) - position.y}));
}

// Must be written before the first pointer line on the new screen, since the reader flips Y on the
// latest resize above a line.
void ReplayRecorder::ScreenChanged(double time, int w, int h) {
  Write(Fixed(time, 6) + " resize " + std::to_string(w) + " " + std::to_string(h));
}

void ReplayRecorder::KeyChanged(double time, const std::string& name, bool down) {
  // A name with a '#' would read back as a comment; such a key cannot be replayed.
  if (name.empty() || name.find('#') != std::string::npos || name.find('\n') != std::string::npos) return;
  // Spaces in the name need no quoting: ReadKey takes all between "key" and the last field, so
  // "Left Shift" survives.
  Write(Fixed(time, 6) + " key " + name + (down ? " down" : " up"));
}

bool ReplayRecorder::Good() const { return !failed_; }

}  // namespace zorvane
