// A small JSON writer for the driver's dumps: compact, deterministic, locale-independent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace zorvane {

// Members come out in the order they are written. Numbers are written in
// their shortest form that reads back to the same value; NaN and infinities,
// which JSON cannot hold, are written as null.
class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Names the next value of the enclosing object.
  JsonWriter& Key(std::string_view key);

  void String(std::string_view text);
  void Int(int64_t value);
  void UInt(uint64_t value);
  void Number(double value);
  void Number(float value);
  void Bool(bool value);
  void Null();
  void Vec(const glm::vec2& v);
  void Vec(const glm::vec3& v);

  const std::string& Text() const { return out_; }

 private:
  void BeforeValue();
  void Raw(std::string_view text);

  std::string out_;
  // One entry per open container: whether a value has been written in it.
  std::vector<bool> hasValue_;
  bool afterKey_ = false;
};

// Appends `text` as a quoted JSON string. Control characters are escaped;
// bytes that are not well-formed UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace zorvane
