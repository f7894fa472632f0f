// The JSON writer: escaping and number forms.
#include "app/json_writer.h"

#include <charconv>
#include <cmath>

#include "platform/core/float_chars.h"

namespace zorvane {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], 0 if there is none.
size_t Utf8Length(std::string_view s, size_t i) {
  // Bytes are read as unsigned because plain char may be signed, and values from 0x80 up would
  // then be negative and fail the range tests.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // This has to come before the continuation bytes are read. The sequence E2 82 AC has n = 3; if
  // the text ends after E2 82, the sum exceeds the size and 0 is returned without reading past the
  // end.
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  // The header has no increment: each path moves `i` itself, by a whole sequence or by one byte.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Length(text, i);
      if (n == 0) {
        // Only one byte is consumed, so reading resumes at the next one. A text ending in the cut
        // sequence E2 82 gives two replacement characters.
        out += "\\ufffd";
        ++i;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

// Places the commas. In {"a":1,"b":2} the key "b" gets one because "a" already marked the object;
// the 2 gets none because afterKey_ is set, and the flag is used up.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasValue_.empty()) {
    if (hasValue_.back()) out_ += ',';
    hasValue_.back() = true;
  }
}

void JsonWriter::Raw(std::string_view text) {
  BeforeValue();
  out_ += text;
}

void JsonWriter::BeginObject() {
  // Raw comes before the push, so any comma and the mark go to the enclosing container, not the
  // new one.
  Raw("{");
  hasValue_.push_back(false);
}

void JsonWriter::EndObject() {
  // Each End must match an earlier Begin, since pop_back on an empty vector is undefined.
  hasValue_.pop_back();
  out_ += '}';
}

void JsonWriter::BeginArray() {
  Raw("[");
  hasValue_.push_back(false);
}

void JsonWriter::EndArray() {
  hasValue_.pop_back();
  out_ += ']';
}

JsonWriter& JsonWriter::Key(std::string_view key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  AppendJsonString(out_, text);
}

void JsonWriter::Int(int64_t value) { Raw(std::to_string(value)); }
void JsonWriter::UInt(uint64_t value) { Raw(std::to_string(value)); }

void JsonWriter::Number(double value) {
  if (!std::isfinite(value)) return Null();
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  // The length comes from result.ptr, so no terminator is needed in the buffer.
  Raw(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

// Floats in their own shortest form: 0.1f is "0.1", not its double expansion.
void JsonWriter::Number(float value) {
  if (!std::isfinite(value)) return Null();
  char buffer[32];
  const auto result = ShortestChars(buffer, buffer + sizeof buffer, value);
  Raw(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void JsonWriter::Bool(bool value) { Raw(value ? "true" : "false"); }
void JsonWriter::Null() { Raw("null"); }

// A NaN component becomes null, so the array keeps its length.
void JsonWriter::Vec(const glm::vec2& v) {
  BeginArray();
  Number(v.x);
  Number(v.y);
  EndArray();
}

void JsonWriter::Vec(const glm::vec3& v) {
  BeginArray();
  Number(v.x);
  Number(v.y);
  Number(v.z);
  EndArray();
}

}  // namespace zorvane
