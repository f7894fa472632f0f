// Log lines go to stderr, one write per line so lines of two processes
// sharing a terminal do not interleave mid-line.
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/core/float_chars.h"

namespace zorvane {
namespace {
// Builds log lines from parts and writes those that pass a process-wide threshold. The header's
// Log template checks the level, appends each part to one string through the overloads here, then
// calls WriteLog, which checks again for direct callers. The level is atomic, so threads may set
// and read it without a data race.
std::atomic<LogLevel> gLevel{LogLevel::Info};

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: break;
  }
  return "";
}
}  // namespace

void SetLogLevel(LogLevel level) { gLevel = level; }
LogLevel GetLogLevel() { return gLevel; }

void WriteLog(LogLevel level, std::string_view line) {
  // The threshold itself passes: at Warn, Info (1) is dropped and Warn (2) is written. Off needs
  // its own test, since Off < Off is false.
  if (level < gLevel || level == LogLevel::Off) return;
  std::string text = "zorvane: ";
  text += LevelName(level);
  text += ": ";
  text += line;
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

void AppendLogPart(std::string& line, std::string_view text) { line += text; }
void AppendLogPart(std::string& line, char c) { line += c; }
// As a stream writes them by default.
void AppendLogPart(std::string& line, bool value) { line += value ? '1' : '0'; }
void AppendLogPart(std::string& line, long long value) { line += std::to_string(value); }
void AppendLogPart(std::string& line, unsigned long long value) { line += std::to_string(value); }

void AppendLogPart(std::string& line, double value) {
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr);
}

// Separate from double so that 0.1f prints as 0.1, not as its widened value 0.10000000149011612.
void AppendLogPart(std::string& line, float value) {
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  line.append(buffer, result.ptr);
}

void AppendLogPart(std::string& line, const void* pointer) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", pointer);
  line += buffer;
}

}  // namespace zorvane
