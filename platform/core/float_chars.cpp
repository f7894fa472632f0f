// Float text through the standard library, or through the C library's
// printf and strtod (both exact) in the "C" form.
#include "platform/core/float_chars.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define ZORVANE_STD_FLOAT_CHARS 1
#else
#define ZORVANE_STD_FLOAT_CHARS 0
#endif

namespace zorvane {
namespace portable_chars {
namespace {

std::to_chars_result Put(char* first, char* last, std::string_view text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// The shortest digits (printf's %e form), laid out as the plain std::to_chars lays them:
// fixed or scientific, whichever is shorter, fixed on a tie. A whole number
// written fixed gets all its exact digits, as printf's %.0f writes it.
std::string StdLayout(const std::string& shortest, const std::string& exactWhole) {
  std::string_view text = shortest;
  std::string sign;
  if (!text.empty() && text.front() == '-') {
    sign = "-";
    text.remove_prefix(1);
  }
  if (text.empty() || !(text.front() >= '0' && text.front() <= '9')) return shortest;  // inf, nan
  int exponent = 0;
  if (const size_t e = text.find('e'); e != std::string_view::npos) {
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    text = text.substr(0, e);
  }
  std::string digits;
  int pointAt = static_cast<int>(text.size());  // digits before the point
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '.') {
      pointAt = static_cast<int>(i);
    } else {
      digits += text[i];
    }
  }
  // value = 0.digits x 10^(pointAt + exponent); drop the zeros around the digits.
  int scale = pointAt + exponent;
  const size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return sign + "0";
  digits.erase(0, lead);
  scale -= static_cast<int>(lead);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int n = static_cast<int>(digits.size());

  std::string fixed;
  if (scale <= 0) {
    fixed = "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
  } else if (scale >= n) {
    fixed = exactWhole.substr(exactWhole.front() == '-' ? 1 : 0);
  } else {
    fixed = digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
  }
  const int e10 = scale - 1;
  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  scientific += e10 < 0 ? "e-" : "e+";
  std::string power = std::to_string(e10 < 0 ? -e10 : e10);
  if (power.size() < 2) power.insert(0, 1, '0');
  scientific += power;
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

// printf's text with a point, whatever the C library's locale says.
std::string Printed(const char* format, int precision, double value) {
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
  std::string text(buffer, n > 0 ? std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1) : 0);
  for (char& c : text)
    if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'n' && c != 'a' && c != 'i' && c != 'f')
      c = '.';
  return text;
}

// The length of the longest start of the text in std::from_chars' general
// form ([-] digits [. digits] [e [+-] digits], inf, infinity, nan, nan(...),
// the words in any case), 0 if it has none. strtod takes more (space, '+',
// hexadecimal), so it is only ever given this much.
size_t GeneralFormLength(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const auto word = [&](const char* w) {
    const size_t n = std::strlen(w);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
      if ((p[i] | 0x20) != w[i]) return false;
    return true;
  };
  const auto digits = [&] {
    const char* from = p;
    while (p != last && *p >= '0' && *p <= '9') ++p;
    return p - from;
  };
  if (word("inf")) {
    p += 3;
    if (word("inity")) p += 5;
    return static_cast<size_t>(p - first);
  }
  if (word("nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && ((*q >= '0' && *q <= '9') || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    return static_cast<size_t>(p - first);
  }
  const auto whole = digits();
  std::ptrdiff_t fraction = 0;
  if (p != last && *p == '.') {
    ++p;
    fraction = digits();
  }
  if (whole == 0 && fraction == 0) return 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* mark = p++;
    if (p != last && (*p == '+' || *p == '-')) ++p;
    if (digits() == 0) p = mark;
  }
  return static_cast<size_t>(p - first);
}

// The powers of ten that T holds exactly: 10^k = 2^k * 5^k, and 5^10 fits a
// float's 24 bits, 5^22 a double's 53.
template <typename T>
constexpr int kExactPowers = std::is_same_v<T, float> ? 10 : 22;
template <typename T>
constexpr uint64_t kExactDigits = std::is_same_v<T, float> ? uint64_t{1} << 24 : uint64_t{1} << 53;

// Most texts the game reads (its models' coordinates among them) have a few
// digits and a small exponent. When the digits, as a whole number, and the
// power of ten are both exact in T, one multiplication or division of the two
// is rounded once, by the hardware, to the nearest T: what strtod rounds to
// (Clinger's fast path). Only texts outside it need the C library, and the
// web build's first part then has none of its float reading (the split keeps
// only what start-up enters). `text` is in the general form; false leaves
// `value` alone. Arithmetic wider than T would round twice, so such a
// machine always takes the long way.
template <typename T>
bool ReadExactly(std::string_view text, T& value) {
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
  return false;
#endif
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  int scale = 0;  // value = digits x 10^scale
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    if (text[i] < '0' || text[i] > '9') return false;  // inf, nan
    if (digits >= kExactDigits<T>) return false;  // past here, the next digit could not keep it exact
    digits = digits * 10 + static_cast<uint64_t>(text[i] - '0');
    if (point) --scale;
  }
  if (digits > kExactDigits<T>) return false;
  if (i < text.size()) {
    ++i;
    bool down = false;
    if (text[i] == '+' || text[i] == '-') down = text[i++] == '-';
    int exponent = 0;
    for (; i < text.size(); ++i) {
      if (exponent > kExactPowers<T> * 10) return false;
      exponent = exponent * 10 + (text[i] - '0');
    }
    scale += down ? -exponent : exponent;
  }
  if (scale < -kExactPowers<T> || scale > kExactPowers<T>) return false;
  T power = 1;
  for (int k = 0; k < (scale < 0 ? -scale : scale); ++k) power *= 10;
  T read = static_cast<T>(digits);
  read = scale < 0 ? read / power : read * power;
  value = negative ? -read : read;
  return true;
}

// strtod and strtof round exactly; they read the C library's decimal point,
// whatever the locale makes it. One function for both types, into whichever
// is given: the web build's optimiser folds a function with a single caller
// into it, and this one is to stay apart, so that the first part of the
// program (only the functions its start-up enters) leaves it to the rest.
std::from_chars_result ReadThroughLibrary(const char* first, size_t n, float* single, double* wide) {
  std::string text(first, n);
  if (const char* point = std::localeconv()->decimal_point; point && std::strcmp(point, ".") != 0) {
    if (const size_t at = text.find('.'); at != std::string::npos) text.replace(at, 1, point);
  }
  char* end = nullptr;
  errno = 0;
  const double read = single ? static_cast<double>(std::strtof(text.c_str(), &end)) : std::strtod(text.c_str(), &end);
  // A tiny value that only loses digits (a subnormal) is read; one that
  // becomes infinite or zero is out of range.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {first + n, std::errc::result_out_of_range};
  if (single) {
    *single = static_cast<float>(read);
  } else {
    *wide = read;
  }
  return {first + n, std::errc()};
}

template <typename T>
std::from_chars_result ReadGeneral(const char* first, const char* last, T& value) {
  const size_t n = GeneralFormLength(first, last);
  if (n == 0) return {first, std::errc::invalid_argument};
  if (ReadExactly(std::string_view(first, n), value)) return {first + n, std::errc()};
  if constexpr (std::is_same_v<T, float>) {
    return ReadThroughLibrary(first, n, &value, nullptr);
  } else {
    return ReadThroughLibrary(first, n, nullptr, &value);
  }
}

// The fewest significant digits that read back as `value`: printf rounds
// exactly, so the first precision whose text reads back is the shortest,
// and it is the nearest text of that length.
template <typename T>
std::string Shortest(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  constexpr int most = std::numeric_limits<T>::max_digits10;
  std::string text;
  for (int digits = 1; digits <= most; ++digits) {
    text = Printed("%.*e", digits - 1, static_cast<double>(value));
    T back{};
    const auto r = ReadGeneral(text.data(), text.data() + text.size(), back);
    if (r.ec == std::errc() && back == value) break;
  }
  return text;
}

}  // namespace

std::to_chars_result ShortestChars(char* first, char* last, double value) {
  return Put(first, last, StdLayout(Shortest(value), Printed("%.*f", 0, value)));
}

std::to_chars_result ShortestChars(char* first, char* last, float value) {
  return Put(first, last, StdLayout(Shortest(value), Printed("%.*f", 0, static_cast<double>(value))));
}

std::to_chars_result FixedChars(char* first, char* last, double value, int decimals) {
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
  if (std::isinf(value)) return Put(first, last, value < 0 ? "-inf" : "inf");
  return Put(first, last, Printed("%.*f", decimals, value));
}

std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value) {
  return ReadGeneral(first, last, value);
}

std::from_chars_result ReadFloatChars(const char* first, const char* last, double& value) {
  return ReadGeneral(first, last, value);
}

}  // namespace portable_chars

bool OutOfRangeNearZero(const char* first, const char* last) {
  // Only the power of ten of the first digit that is not 0 matters: a number
  // out of range lies hundreds of powers from 1 one way or the other.
  const char* p = first;
  if (p != last && *p == '-') ++p;
  long long order = 0;  // the power of ten of the leading digit
  bool found = false, fraction = false;
  for (; p != last && ((*p >= '0' && *p <= '9') || *p == '.'); ++p) {
    if (*p == '.') {
      fraction = true;
    } else if (!found) {
      if (*p != '0') found = true;
      if (fraction) --order;
    } else if (!fraction) {
      ++order;
    }
  }
  if (!found) return false;
  if (p != last && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    long long exponent = 0;
    for (; p != last && *p >= '0' && *p <= '9'; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1000000LL);
    order += negative ? -exponent : exponent;
  }
  return order < 0;
}

#if ZORVANE_STD_FLOAT_CHARS
std::to_chars_result ShortestChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ShortestChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result FixedChars(char* first, char* last, double value, int decimals) {
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}
std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result ReadFloatChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
std::to_chars_result ShortestChars(char* first, char* last, double value) {
  return portable_chars::ShortestChars(first, last, value);
}
std::to_chars_result ShortestChars(char* first, char* last, float value) {
  return portable_chars::ShortestChars(first, last, value);
}
std::to_chars_result FixedChars(char* first, char* last, double value, int decimals) {
  return portable_chars::FixedChars(first, last, value, decimals);
}
std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value) {
  return portable_chars::ReadFloatChars(first, last, value);
}
std::from_chars_result ReadFloatChars(const char* first, const char* last, double& value) {
  return portable_chars::ReadFloatChars(first, last, value);
}
#endif

}  // namespace zorvane
