// What the tests that run the game binary share: reading a whole file and
// quoting an argument for the shell.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zorvane::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Single quotes, with any quote inside closed, escaped and reopened.
inline std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace zorvane::testing
