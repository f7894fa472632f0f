// One small logging facility: levelled lines on stderr.
//
//   LogWarn("prefs: ", path, " is not a preference store; moved it aside");
#pragma once

#include <sstream>
#include <string_view>
#include <utility>

namespace zorvane {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
void WriteLog(LogLevel level, std::string_view line);

template <typename... Parts>
void Log(LogLevel level, Parts&&... parts) {
  if (level < GetLogLevel()) return;
  std::ostringstream out;
  (out << ... << std::forward<Parts>(parts));
  WriteLog(level, out.str());
}

template <typename... Parts> void LogDebug(Parts&&... p) { Log(LogLevel::Debug, std::forward<Parts>(p)...); }
template <typename... Parts> void LogInfo(Parts&&... p) { Log(LogLevel::Info, std::forward<Parts>(p)...); }
template <typename... Parts> void LogWarn(Parts&&... p) { Log(LogLevel::Warn, std::forward<Parts>(p)...); }
template <typename... Parts> void LogError(Parts&&... p) { Log(LogLevel::Error, std::forward<Parts>(p)...); }

}  // namespace zorvane
