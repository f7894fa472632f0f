// What the tests that run the game binary share: a folder per test, reading
// a whole file and quoting an argument for the shell.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace zorvane::testing {

// A fresh, empty folder for the running test, named after it and the
// process so that parallel tests, and the suites of two checkouts run at
// once, never share one: <temp>/<prefix><pid>_<suite>_<test>.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      std::to_string(::getpid()) + "_" + std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / (prefix + name);
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  return root;
}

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
