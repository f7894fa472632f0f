// Log lines go to stderr, one write per line so lines of two processes
// sharing a terminal do not interleave mid-line.
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace zorvane {
namespace {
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
  if (level < gLevel || level == LogLevel::Off) return;
  std::string text = "zorvane: ";
  text += LevelName(level);
  text += ": ";
  text += line;
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace zorvane
