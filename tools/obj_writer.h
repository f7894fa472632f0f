// The text conventions shared by the generated OBJ models: numbers, line forms, lines.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "tools/tool_error.h"

namespace zorvane {

// First line of every generated model.
inline constexpr std::string_view OBJ_HEADER = "# Created from Zorvane Script";

// A single-precision coordinate in general numeric form: at most seven
// significant digits, rounded to nearest, no trailing zeros or point
// (1, 0, 0.15, -0.5), scientific below 1E-04 and from 1E+07 on (5E-05).
// The separator is always a period whatever the process locale, and a
// negative zero prints as 0 so mirrored halves of a model read the same.
// Infinities and NaN throw NonFiniteCoordinate: no model may carry them.
std::string FormatGeneral(float value);

// What FormatGeneral throws; a generator turns it into a message that names
// the fields behind the coordinate (FromFields).
class NonFiniteCoordinate : public ToolError {
 public:
  NonFiniteCoordinate() : ToolError("a model coordinate is not a finite number; the parameters are too large") {}
};

// A number field of a generator asset and its value.
struct FieldValue {
  std::string_view name;
  float value;
};

// Throws ToolError naming the largest of `fields` (by magnitude) as too
// large, with the others it was combined with.
[[noreturn]] void ThrowFieldsTooLarge(std::initializer_list<FieldValue> fields);

// Runs `make`, the part of a model that `fields` alone decide, and returns
// its result; a non-finite coordinate inside it is reported by field.
template <typename Make>
auto FromFields(std::initializer_list<FieldValue> fields, Make&& make) -> decltype(make()) {
  try {
    return make();
  } catch (const NonFiniteCoordinate&) {
    ThrowFieldsTooLarge(fields);
  }
}

// "v x y z", "vt u v" and "f a/a b/b c/c" (one index for a vertex and its
// texture coordinate, 1-based).
std::string VertexLine(const glm::vec3& v);
std::string UvLine(const glm::vec2& v);
std::string FaceLine(int t1, int t2, int t3);

// Collects a model's text line by line; every line ends with '\n', which the
// file output turns into the platform's line terminator.
class ObjWriter {
 public:
  void WriteLine(std::string_view line);
  void WriteEmptyLine();
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace zorvane
