// Numbers and lines of the generated OBJ models.
#include "tools/obj_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "tools/tool_error.h"

namespace zorvane {
namespace {

// Turns floats and indices into lines of OBJ text and gathers them in memory. VertexLine and
// UvLine both go through FormatGeneral, so coordinates share one form of at most seven significant
// digits, and a non-finite one throws before it can reach a line. ThrowFieldsTooLarge builds the
// message that names the input fields behind such a coordinate.
constexpr int SIGNIFICANT_DIGITS = 7;

// Zeros are dropped only after a point: "0.1500000" becomes "0.15" and "2.000000" becomes "2", but
// "1200" stays.
void TrimFraction(std::string& digits) {
  if (digits.find('.') == std::string::npos) return;
  while (digits.back() == '0') digits.pop_back();
  if (digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string FormatGeneral(float value) {
  if (!std::isfinite(value)) throw NonFiniteCoordinate();
  // Catches minus zero too, which would otherwise print as "-0".
  if (value == 0) return "0";
  // std::to_chars never consults the locale, unlike printf and iostreams, so
  // a comma-decimal user locale cannot leak into the models.
  char buffer[64];
  // Taking the exponent from the rounded text matters at the limits: 0.0001f is stored slightly
  // below 0.0001, but rounds to 1.000000e-04 and so stays in fixed form.
  auto scientific =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
  const std::string_view sci(buffer, static_cast<size_t>(scientific.ptr - buffer));
  const size_t e = sci.find('e');
  const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  // For example, 12345678 has exponent 7 and becomes 1.234568E+07.
  if (exponent < -4 || exponent >= SIGNIFICANT_DIGITS) {
    std::string mantissa(sci.substr(0, e));
    TrimFraction(mantissa);
    const int magnitude = std::abs(exponent);
    std::string out = mantissa + "E" + (exponent < 0 ? "-" : "+");
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
  }
  // Rounding at the same digit as the scientific form keeps seven significant
  // digits, as the general form of printf does.
  auto fixed =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, SIGNIFICANT_DIGITS - 1 - exponent);
  // For 0.15 the exponent is -1, so seven decimals give 0.1500000 before trimming.
  std::string out(buffer, fixed.ptr);
  TrimFraction(out);
  return out;
}

void ThrowFieldsTooLarge(std::initializer_list<FieldValue> fields) {
  if (fields.size() == 0) throw NonFiniteCoordinate();
  const FieldValue* largest = fields.begin();
  for (const FieldValue& f : fields) {
    if (std::fabs(f.value) > std::fabs(largest->value)) largest = &f;
  }
  std::string others;
  size_t left = fields.size() - 1;
  for (const FieldValue& f : fields) {
    // Compares addresses, so another field with an equal value is still listed.
    if (&f == largest) continue;
    --left;
    // `left` counts the fields still to come, so the last of several is joined with " and ".
    others += (others.empty() ? "" : left == 0 ? " and " : ", ") + std::string(f.name) + " = " + FormatGeneral(f.value);
  }
  throw ToolError(std::string(largest->name) + " = " + FormatGeneral(largest->value) +
                  " is too large: " + (others.empty() ? std::string() : "with " + others + ", ") +
                  "it puts a model coordinate beyond the range of a 32-bit float; give it a smaller value");
}

std::string VertexLine(const glm::vec3& v) {
  return "v " + FormatGeneral(v.x) + " " + FormatGeneral(v.y) + " " + FormatGeneral(v.z);
}

std::string UvLine(const glm::vec2& v) { return "vt " + FormatGeneral(v.x) + " " + FormatGeneral(v.y); }

// One index serves both vertex and texture coordinate, so the two lists must be written in the
// same order.
std::string FaceLine(int t1, int t2, int t3) {
  const auto corner = [](int i) { return std::to_string(i) + "/" + std::to_string(i); };
  return "f " + corner(t1) + " " + corner(t2) + " " + corner(t3);
}

void ObjWriter::WriteLine(std::string_view line) {
  text_ += line;
  text_ += '\n';
}

void ObjWriter::WriteEmptyLine() { text_ += '\n'; }

}  // namespace zorvane
