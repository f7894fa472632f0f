// Decimal numbers as the player's locale writes them: its decimal separator,
// read once at start-up, and the two-decimal form the solve timer shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvane {

// The separator every run starts with, and falls back to.
inline constexpr std::string_view DEFAULT_DECIMAL_SEPARATOR = ".";

// A name setlocale may be given: letters, digits and "._@-", as in
// "de_DE.UTF-8" or "sr_RS@latin", at most 64 of them. Anything else (a path,
// a space) is refused before it reaches the C library.
bool IsPlainLocaleName(std::string_view name);

// The decimal separator of the locale `name` ("" for the one the environment
// names through LC_ALL, LC_NUMERIC or LANG), or nullopt when that locale is
// not installed or the name is not plain. The process's own LC_NUMERIC is
// put back as it was, so every other number the game writes or reads stays
// in the "C" form. Not thread-safe, like setlocale: call it at start-up.
std::optional<std::string> LocaleDecimalSeparator(const std::string& name);

// The separator, if it is one a number can be written with; else the default.
std::string UsableDecimalSeparator(std::string_view separator);

// `value` with exactly two decimals and `separator` in place of the point,
// whatever the process's locale: 12.5 gives "12.50" or "12,50", 59.996
// gives "60.00". A value halfway between two hundredths rounds away from
// zero (0.125 gives "0.13"), as one rounds by hand. A value that is not
// finite is written as 0.
std::string TwoDecimalText(double value, std::string_view separator = DEFAULT_DECIMAL_SEPARATOR);

}  // namespace zorvane
