// Reading replay files: strict, so a typo in a hand-written replay is reported, not played differently.
#include "app/replay.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "app/driver_options.h"
#include "platform/core/float_chars.h"
#include "platform/core/quoted.h"

namespace zorvane {
namespace {

constexpr std::string_view kSpace = " \t\r\f\v";

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (true) {
    i = line.find_first_not_of(kSpace, i);
    if (i == std::string_view::npos) break;
    size_t end = line.find_first_of(kSpace, i);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
  return fields;
}

enum class Real { Good, NotANumber, OutOfRange, NearZero };

// A finite number, as the C locale writes it; "inf" and numbers past the
// type's range are out of range, "nan" is not a number, and a number the
// type could only hold as 0 ("1e-50" for a float) is told apart.
template <typename T>
Real ParseReal(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
  if (ptr != end || text.empty()) return Real::NotANumber;
  if (ec == std::errc::result_out_of_range) return OutOfRangeNearZero(text.data(), end) ? Real::NearZero : Real::OutOfRange;
  if (ec != std::errc() || std::isnan(out)) return Real::NotANumber;
  return std::isfinite(out) ? Real::Good : Real::OutOfRange;
}

// Empty when `text` is a coordinate in range, else what is wrong with it.
std::string ReadCoordinate(std::string_view axis, std::string_view text, float& out) {
  const std::string range = " (" + FormatNumber(-MAX_REPLAY_COORDINATE) + " to " +
                            FormatNumber(MAX_REPLAY_COORDINATE) + " pixels)";
  const Real r = ParseReal(text, out);
  if (r == Real::NotANumber) return std::string(axis) + " " + Quoted(text) + " is not a number" + range;
  if (r == Real::NearZero) return std::string(axis) + " " + Quoted(text) + " " + TooNearZero(32);
  if (r == Real::OutOfRange || std::fabs(out) > MAX_REPLAY_COORDINATE)
    return std::string(axis) + " " + Quoted(text) + " is out of range" + range;
  return {};
}

// A screen side of a resize line: a whole number of pixels in range.
bool ParseSide(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 1 && out <= MAX_SCREEN_SIDE;
}

// Empty when the time field is a time of the run; else what is wrong with it.
std::string ReadTime(std::string_view field, double& time) {
  const Real read = ParseReal(field, time);
  if (read == Real::NotANumber) return "time " + Quoted(field) + " is not a number of seconds";
  if (read == Real::NearZero) return "time " + Quoted(field) + " " + TooNearZero(64);
  if (field.starts_with('-') && (read == Real::OutOfRange || time < 0)) return "time " + Quoted(field) + " is negative";
  if (read == Real::OutOfRange || time > MAX_RUN_SECONDS)
    return "time " + Quoted(field) + " is past the longest run (" + FormatNumber(MAX_RUN_SECONDS) + " s)";
  return {};
}

// "T key NAME down|up". A name may hold spaces ("Left Shift", "Keypad
// Enter"): it is everything between "key" and the last field, its inner
// spaces as written.
std::string ReadKey(const std::vector<std::string_view>& f, std::optional<ReplayEvent>& event) {
  if (f.size() < 4) return "expected 'T key NAME down|up', found only " + std::to_string(f.size()) + " field(s)";
  ReplayEvent e;
  e.kind = ReplayEventKind::Key;
  if (std::string problem = ReadTime(f[0], e.time); !problem.empty()) return problem;
  const std::string_view press = f.back();
  if (press == "down") {
    e.keyDown = true;
  } else if (press == "up") {
    e.keyDown = false;
  } else {
    return "key event " + Quoted(press) + " after the key's name (expected down or up)";
  }
  const std::string_view first = f[2], last = f[f.size() - 2];
  e.key.assign(first.data(), static_cast<size_t>(last.data() + last.size() - first.data()));
  event = e;
  return {};
}

// Empty when the line holds an event or nothing; else what is wrong with it.
std::string ReadLine(std::string_view line, int& screenHeight, std::optional<ReplayEvent>& event) {
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  const std::vector<std::string_view> f = Fields(line);
  if (f.empty()) return {};
  if (f.size() >= 2 && f[1] == "key") return ReadKey(f, event);
  if (f.size() < 4)
    return "expected 'T down|move|up X Y' or 'T resize W H', found only " + std::to_string(f.size()) + " field(s)";
  if (f.size() > 4) return "unexpected " + Quoted(f[4]) + " after the four fields of " + Quoted(f[1], 8) + " line";

  ReplayEvent e;
  if (std::string problem = ReadTime(f[0], e.time); !problem.empty()) return problem;
  if (f[1] == "down") {
    e.action = PointerAction::Down;
  } else if (f[1] == "move") {
    e.action = PointerAction::Move;
  } else if (f[1] == "up") {
    e.action = PointerAction::Up;
  } else if (f[1] == "resize") {
    e.kind = ReplayEventKind::Resize;
    const std::string range = " is not a whole number of pixels from 1 to " + std::to_string(MAX_SCREEN_SIDE);
    if (!ParseSide(f[2], e.screen.x)) return "width " + Quoted(f[2]) + range;
    if (!ParseSide(f[3], e.screen.y)) return "height " + Quoted(f[3]) + range;
    screenHeight = e.screen.y;
    event = e;
    return {};
  } else {
    return "unknown event " + Quoted(f[1]) + " (expected down, move, up or resize)";
  }
  float x = 0, y = 0;
  if (std::string problem = ReadCoordinate("X", f[2], x); !problem.empty()) return problem;
  if (std::string problem = ReadCoordinate("Y", f[3], y); !problem.empty()) return problem;
  e.position = {x, static_cast<float>(screenHeight) - y};
  event = e;
  return {};
}

}  // namespace

ParsedReplay ParseReplay(std::string_view text, std::string_view name, int screenHeight) {
  std::vector<ReplayEvent> events;
  const std::string where = "replay " + Quoted(name) + " line ";
  // Positions flip on the height of the screen in force at their line.
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::optional<ReplayEvent> event;
    const std::string problem = ReadLine(text.substr(start, end - start), screenHeight, event);
    if (!problem.empty()) return {std::nullopt, where + std::to_string(number) + ": " + problem};
    if (event) {
      event->line = number;
      // Played as written: a time that goes back is a typo (0.07 for 0.7),
      // and sorting it into place would play a different session.
      if (!events.empty() && event->time < events.back().time) {
        return {std::nullopt, where + std::to_string(number) + ": time " + FormatNumber(event->time) +
                                  " comes before the time of line " + std::to_string(events.back().line) + " (" +
                                  FormatNumber(events.back().time) + "); events must be in time order"};
      }
      events.push_back(*event);
    }
    start = end + 1;
  }
  return {std::move(events), {}};
}

ParsedReplay LoadReplay(const std::filesystem::path& file, int screenHeight) {
  const std::string name = "replay " + Quoted(file.string());
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return {std::nullopt, name + ": is a folder, not a file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, name + ": cannot open it (" + std::strerror(errno) + ")"};
  // Read in pieces up to the cap, not by the file's size: a device or a pipe
  // reports none, and /dev/zero never ends.
  std::string text;
  std::vector<char> chunk(64 * 1024);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    text.append(chunk.data(), static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_REPLAY_BYTES)
      return {std::nullopt, name + ": more than " + std::to_string(MAX_REPLAY_BYTES >> 20) +
                                " MiB, far more than a replay of pointer events holds; is it the right file?"};
  }
  if (in.bad()) return {std::nullopt, name + ": cannot read it"};
  return ParseReplay(text, file.string(), screenHeight);
}

}  // namespace zorvane
