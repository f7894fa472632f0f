// Reading replay files: strict, so a typo in a hand-written replay is reported, not played differently.
#include "app/replay.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/driver_options.h"

namespace zorvane {
namespace {

constexpr std::string_view kSpace = " \t\r\f\v";

std::string Quote(std::string_view text) {
  std::string out = "'";
  for (size_t i = 0; i < text.size() && i < 40; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  if (text.size() > 40) out += "...";
  return out + "'";
}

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

template <typename T>
bool ParseReal(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Empty when the line holds an event or nothing; else what is wrong with it.
// A screen side of a resize line: a whole number of pixels in range.
bool ParseSide(std::string_view text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 1 && out <= MAX_SCREEN_SIDE;
}

std::string ReadLine(std::string_view line, int& screenHeight, std::optional<ReplayEvent>& event) {
  const size_t hash = line.find('#');
  if (hash != std::string_view::npos) line = line.substr(0, hash);
  const std::vector<std::string_view> f = Fields(line);
  if (f.empty()) return {};
  if (f.size() < 4)
    return "expected 'T down|move|up X Y' or 'T resize W H', found only " + std::to_string(f.size()) + " field(s)";
  if (f.size() > 4) return "unexpected " + Quote(f[4]) + " after 'T " + std::string(f[1].substr(0, 8)) + " ...'";

  ReplayEvent e;
  if (!ParseReal(f[0], e.time)) return "time " + Quote(f[0]) + " is not a finite number";
  if (e.time < 0) return "time " + Quote(f[0]) + " is negative";
  if (e.time > MAX_RUN_SECONDS) return "time " + Quote(f[0]) + " is past the longest run (86400 s)";
  if (f[1] == "down") {
    e.action = PointerAction::Down;
  } else if (f[1] == "move") {
    e.action = PointerAction::Move;
  } else if (f[1] == "up") {
    e.action = PointerAction::Up;
  } else if (f[1] == "resize") {
    e.kind = ReplayEventKind::Resize;
    const std::string range = " is not a whole number of pixels from 1 to " + std::to_string(MAX_SCREEN_SIDE);
    if (!ParseSide(f[2], e.screen.x)) return "width " + Quote(f[2]) + range;
    if (!ParseSide(f[3], e.screen.y)) return "height " + Quote(f[3]) + range;
    screenHeight = e.screen.y;
    event = e;
    return {};
  } else {
    return "unknown event " + Quote(f[1]) + " (expected down, move, up or resize)";
  }
  float x = 0, y = 0;
  if (!ParseReal(f[2], x)) return "X " + Quote(f[2]) + " is not a finite number";
  if (!ParseReal(f[3], y)) return "Y " + Quote(f[3]) + " is not a finite number";
  e.position = {x, static_cast<float>(screenHeight) - y};
  event = e;
  return {};
}

}  // namespace

ParsedReplay ParseReplay(std::string_view text, std::string_view name, int screenHeight) {
  std::vector<ReplayEvent> events;
  // Positions flip on the height of the screen in force at their line.
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::optional<ReplayEvent> event;
    const std::string problem = ReadLine(text.substr(start, end - start), screenHeight, event);
    if (!problem.empty())
      return {std::nullopt, "replay " + std::string(name) + " line " + std::to_string(number) + ": " + problem};
    if (event) {
      event->line = number;
      events.push_back(*event);
    }
    start = end + 1;
  }
  // A recorder may write events slightly out of order; play them by time.
  std::stable_sort(events.begin(), events.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.time < b.time; });
  return {std::move(events), {}};
}

ParsedReplay LoadReplay(const std::filesystem::path& file, int screenHeight) {
  const std::string name = file.string();
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return {std::nullopt, "replay " + name + ": is a folder, not a file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, "replay " + name + ": cannot open it (" + std::strerror(errno) + ")"};
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {std::nullopt, "replay " + name + ": cannot read it"};
  return ParseReplay(text, name, screenHeight);
}

}  // namespace zorvane
