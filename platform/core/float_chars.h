// Floating-point numbers to and from text in the "C" form, whatever the
// locale: std::to_chars and std::from_chars where the standard library has
// them for floating point, and the same texts from the C library's printf
// and strtod where it does not (the browser build's library).
#pragma once

#include <charconv>

namespace zorvane {

// The shortest text that reads back as the same value, as the plain
// std::to_chars(first, last, value) writes it ("0.1", "1e+06", "nan").
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ShortestChars(char* first, char* last, float value);
// Exactly `decimals` digits after the point, rounded correctly.
std::to_chars_result FixedChars(char* first, char* last, double value, int decimals);
// As std::from_chars(first, last, value): the general form, no leading '+'.
std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value);
std::from_chars_result ReadFloatChars(const char* first, const char* last, double& value);

// For a number the readers above read whole but call out of range: whether
// that is because it lies too near 0 for the type ("1e-50" for a float,
// "1e-400" for a double: the nearest value the type has is 0), rather than
// too far from it ("1e39", "1e400"). The text is in the general form.
bool OutOfRangeNearZero(const char* first, const char* last);

// The library-free versions, built everywhere so that they are tested
// against the standard library where it has both.
namespace portable_chars {
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ShortestChars(char* first, char* last, float value);
std::to_chars_result FixedChars(char* first, char* last, double value, int decimals);
std::from_chars_result ReadFloatChars(const char* first, const char* last, float& value);
std::from_chars_result ReadFloatChars(const char* first, const char* last, double& value);
}  // namespace portable_chars

}  // namespace zorvane
