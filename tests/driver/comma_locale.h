// Runs a test under a locale that writes decimals with a comma, as many players' machines do.
#pragma once

#include <clocale>
#include <locale>

namespace zorvane::testing {

// Switches both the C and the C++ global locale to de_DE.UTF-8 while alive.
class CommaLocale {
 public:
  CommaLocale() {
    try {
      saved_ = std::locale::global(std::locale("de_DE.UTF-8"));
      active_ = true;
    } catch (const std::runtime_error&) {
    }
  }
  ~CommaLocale() {
    if (!active_) return;
    std::locale::global(saved_);
    std::setlocale(LC_ALL, "C");
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
  bool Active() const { return active_; }

 private:
  std::locale saved_;
  bool active_ = false;
};

}  // namespace zorvane::testing
