// One small logging facility: levelled lines on stderr.
//
//   LogWarn("prefs: ", path, " is not a preference store; moved it aside");
//
// Lines are put together without iostreams, which would weigh on the browser
// build: texts as they are, integers in decimal, floating-point numbers in
// their shortest form that reads back, and anything else through its own
// AppendLogPart overload.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zorvane {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3, Off = 4 };

void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
void WriteLog(LogLevel level, std::string_view line);

void AppendLogPart(std::string& line, std::string_view text);
void AppendLogPart(std::string& line, char c);
void AppendLogPart(std::string& line, bool value);
void AppendLogPart(std::string& line, long long value);
void AppendLogPart(std::string& line, unsigned long long value);
void AppendLogPart(std::string& line, double value);
void AppendLogPart(std::string& line, float value);
void AppendLogPart(std::string& line, const void* pointer);

template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
void AppendLogPart(std::string& line, T value) {
  if constexpr (std::is_signed_v<T>) {
    AppendLogPart(line, static_cast<long long>(value));
  } else {
    AppendLogPart(line, static_cast<unsigned long long>(value));
  }
}

template <typename T>
  requires std::is_enum_v<T>
void AppendLogPart(std::string& line, T value) {
  AppendLogPart(line, static_cast<std::underlying_type_t<T>>(value));
}

inline void AppendLogPart(std::string& line, const char* text) {
  AppendLogPart(line, std::string_view(text ? text : "(null)"));
}
inline void AppendLogPart(std::string& line, const std::string& text) { AppendLogPart(line, std::string_view(text)); }

template <typename... Parts>
void Log(LogLevel level, Parts&&... parts) {
  if (level < GetLogLevel()) return;
  std::string line;
  (AppendLogPart(line, std::forward<Parts>(parts)), ...);
  WriteLog(level, line);
}

template <typename... Parts> void LogDebug(Parts&&... p) { Log(LogLevel::Debug, std::forward<Parts>(p)...); }
template <typename... Parts> void LogInfo(Parts&&... p) { Log(LogLevel::Info, std::forward<Parts>(p)...); }
template <typename... Parts> void LogWarn(Parts&&... p) { Log(LogLevel::Warn, std::forward<Parts>(p)...); }
template <typename... Parts> void LogError(Parts&&... p) { Log(LogLevel::Error, std::forward<Parts>(p)...); }

}  // namespace zorvane
