// Reading a locale's decimal separator, and the locale-proof two-decimal form.
#include "platform/core/decimal_text.h"

#include <charconv>
#include <clocale>
#include <cmath>

#include "platform/core/float_chars.h"

namespace zorvane {

bool IsPlainLocaleName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '@' || c == '-';
    if (!plain) return false;
  }
  return true;
}

std::optional<std::string> LocaleDecimalSeparator(const std::string& name) {
  if (name == "C" || name == "POSIX") return std::string(DEFAULT_DECIMAL_SEPARATOR);
  if (!name.empty() && !IsPlainLocaleName(name)) return std::nullopt;
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = current ? current : "C";
  if (!std::setlocale(LC_NUMERIC, name.c_str())) return std::nullopt;
  const std::lconv* conv = std::localeconv();
  const std::string separator = conv && conv->decimal_point ? conv->decimal_point : "";
  std::setlocale(LC_NUMERIC, saved.c_str());
  return UsableDecimalSeparator(separator);
}

std::string UsableDecimalSeparator(std::string_view separator) {
  // Some locales' separators take several bytes in UTF-8 (the Arabic one
  // does); none takes more than a few, and none holds a digit or a sign.
  bool usable = !separator.empty() && separator.size() <= 8;
  for (const char c : separator)
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\0' || c == '\n') usable = false;
  return usable ? std::string(separator) : std::string(DEFAULT_DECIMAL_SEPARATOR);
}

namespace {

// Adds one to the last digit of a fixed-point text, carrying leftwards:
// "9.99" gives "10.00", "-0.12" gives "-0.13".
void RoundUpLastDigit(std::string& text) {
  for (size_t i = text.size(); i-- > 0;) {
    char& c = text[i];
    if (c == '.') continue;
    if (c == '-') {
      text.insert(i + 1, 1, '1');
      return;
    }
    if (c != '9') {
      ++c;
      return;
    }
    c = '0';
  }
  text.insert(0, 1, '1');
}

}  // namespace

std::string TwoDecimalText(double value, std::string_view separator) {
  if (!std::isfinite(value) || value == 0) value = 0;  // also makes -0 plain 0
  // to_chars writes the "C" form whatever the locale. It rounds an exact
  // halfway value to even; the only doubles exactly halfway between two
  // hundredths are odd multiples of 1/8 (x.125, x.375, ...), and for those
  // the three-decimal text is exact, so its third digit is rounded up by hand.
  const double eighths = value * 8;
  const bool halfway = std::fabs(value) < 0x1p50 && eighths == std::floor(eighths) && std::fmod(eighths, 2.0) != 0;
  char buffer[400];
  const auto result = FixedChars(buffer, buffer + sizeof buffer, value, halfway ? 3 : 2);
  std::string text(buffer, result.ptr);
  if (halfway) {
    text.pop_back();
    RoundUpLastDigit(text);
  }
  const size_t point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, UsableDecimalSeparator(separator));
  return text;
}

}  // namespace zorvane
