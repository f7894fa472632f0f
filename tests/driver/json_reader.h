// A strict little JSON reader for the driver tests: enough to check what the dumps hold and that they parse.
#pragma once

#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorvane::testing {

// Parses one JSON text into a tree of values that the tests then query. The parser walks the text
// by recursive descent with a single cursor: a dispatcher looks at the next character and hands
// over to the object, array, string or number step, and containers call the dispatcher again for
// their members. A step that fails returns false, which passes up unchanged and ends as an empty
// optional, so a half-built tree never reaches the caller. Callers test a value's kind before
// reading it, because the typed getters throw on a mismatch.
struct Json;
using JsonArray = std::vector<Json>;
// Keys in the order the text has them, so key order can be checked too.
using JsonObject = std::vector<std::pair<std::string, Json>>;

struct Json {
  // Holds null when default-constructed, since that is the first alternative.
  std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> value;
  // The number as written, to tell 3 from 3.0 and to check number forms.
  std::string numberText;

  bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
  bool IsBool() const { return std::holds_alternative<bool>(value); }
  bool IsNumber() const { return std::holds_alternative<double>(value); }
  // Judges by spelling, not by value: 3 passes, while 3.0 and 3e0 do not, though all three hold
  // the same double.
  bool IsInt() const { return IsNumber() && numberText.find_first_of(".eE") == std::string::npos; }
  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool IsArray() const { return std::holds_alternative<JsonArray>(value); }
  bool IsObject() const { return std::holds_alternative<JsonObject>(value); }
  // This getter and the four after it throw std::bad_variant_access when the value is of another
  // kind.
  double Number() const { return std::get<double>(value); }
  bool Bool() const { return std::get<bool>(value); }
  const std::string& Str() const { return std::get<std::string>(value); }
  const JsonArray& Array() const { return std::get<JsonArray>(value); }
  const JsonObject& Object() const { return std::get<JsonObject>(value); }
  // nullptr when this is not an object or has no such key.
  const Json* Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    // Members are searched in text order, so the first of two equal keys wins. The pointer refers
    // into this object and lasts only as long as it does.
    for (const auto& [k, v] : Object())
      if (k == key) return &v;
    return nullptr;
  }
  // Gives an empty list for anything but an object; repeated keys appear as often as they were
  // written.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    if (IsObject())
      for (const auto& kv : Object()) keys.push_back(kv.first);
    return keys;
  }
};

class JsonReader {
 public:
  // nullopt unless `text` is one JSON value, surrounded by whitespace at most.
  static std::optional<Json> Parse(std::string_view text) {
    JsonReader r(text);
    Json out;
    if (!r.Value(out, 0)) return std::nullopt;
    r.Space();
    // Text left after the value refuses the whole input, so "1 2" fails even though "1" parses.
    if (r.i_ != text.size()) return std::nullopt;
    return out;
  }

 private:
  // Keeps only a view, so the text must outlive the parse; the resulting tree owns its strings.
  explicit JsonReader(std::string_view t) : t_(t) {}

  void Space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t')) ++i_;
  }
  // Skips whitespace even when the character does not match, so a failed call may still move the
  // cursor.
  bool Eat(char c) {
    Space();
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Looks only at the word itself: in "nullx" it matches, and the left-over x is refused by
  // whoever reads next.
  bool Word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    // Bounds the recursion. The outermost value has depth 0, so 65 nested arrays pass and a 66th
    // is refused.
    if (depth > 64) return false;
    Space();
    if (i_ >= t_.size()) return false;
    const char c = t_[i_];
    if (c == '{') return ObjectValue(out, depth);
    if (c == '[') return ArrayValue(out, depth);
    if (c == '"') {
      std::string s;
      if (!String(s)) return false;
      out.value = std::move(s);
      return true;
    }
    if (Word("null")) return (out.value = nullptr), true;
    if (Word("true")) return (out.value = true), true;
    if (Word("false")) return (out.value = false), true;
    // Whatever is left must be a number; any other character fails there.
    return NumberValue(out);
  }

  bool ObjectValue(Json& out, int depth) {
    ++i_;
    JsonObject members;
    if (!Eat('}')) {
      do {
        Space();
        std::string key;
        // String does not skip whitespace itself, hence the Space before it.
        if (!String(key) || !Eat(':')) return false;
        Json v;
        if (!Value(v, depth + 1)) return false;
        members.emplace_back(std::move(key), std::move(v));
      } while (Eat(','));
      if (!Eat('}')) return false;
    }
    out.value = std::move(members);
    return true;
  }

  bool ArrayValue(Json& out, int depth) {
    ++i_;
    JsonArray items;
    if (!Eat(']')) {
      do {
        Json v;
        // A trailing comma fails here: in "[1,]" the next value would have to start with ']'.
        if (!Value(v, depth + 1)) return false;
        items.push_back(std::move(v));
      } while (Eat(','));
      if (!Eat(']')) return false;
    }
    out.value = std::move(items);
    return true;
  }

  // The JSON number grammar exactly: no leading '+', zeros, bare '.', hex.
  bool NumberValue(Json& out) {
    const size_t start = i_;
    auto digits = [&] {
      const size_t s = i_;
      while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
      return i_ > s;
    };
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    // A leading zero stands alone: "01" stops after the 0, and the 1 is then refused as left-over
    // text.
    if (i_ < t_.size() && t_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return false;
    }
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      if (!digits()) return false;
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    out.numberText = std::string(t_.substr(start, i_ - start));
    double d = 0;
    const auto [p, ec] = std::from_chars(out.numberText.data(), out.numberText.data() + out.numberText.size(), d);
    // Also refuses numbers beyond a double's range, such as 1e999.
    if (ec != std::errc()) return false;
    out.value = d;
    return true;
  }

  // Appends the code point as UTF-8, six low bits per continuation byte: 0xE9 becomes 0xC3 (0xC0 |
  // 3) and 0xA9 (0x80 | 0x29).
  static void PutUtf8(std::string& s, uint32_t cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // Reads exactly four hex digits of either case, each shifting the earlier ones up: "00e9" gives
  // 0xE9.
  bool Hex4(uint32_t& cp) {
    if (i_ + 4 > t_.size()) return false;
    cp = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = t_[i_++];
      cp <<= 4;
      if (h >= '0' && h <= '9') cp |= static_cast<uint32_t>(h - '0');
      else if (h >= 'a' && h <= 'f') cp |= static_cast<uint32_t>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') cp |= static_cast<uint32_t>(h - 'A' + 10);
      else return false;
    }
    return true;
  }

  // Expects the cursor on the opening quote and leaves it just past the closing one, appending the
  // decoded text to s.
  bool String(std::string& s) {
    if (i_ >= t_.size() || t_[i_] != '"') return false;
    ++i_;
    while (i_ < t_.size()) {
      // Unsigned, so bytes of 0x80 and up are not taken for control characters where char is
      // signed; they are copied as they stand.
      const auto c = static_cast<unsigned char>(t_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;  // raw control characters are not JSON
      if (c != '\\') {
        s += static_cast<char>(c);
        continue;
      }
      if (i_ >= t_.size()) return false;
      switch (t_[i_++]) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          PutUtf8(s, cp);
          break;
        }
        default: return false;
      }
    }
    // The text ended before the closing quote.
    return false;
  }

  std::string_view t_;
  // Next unread character, shared by every step; it only moves forward.
  size_t i_ = 0;
};

}  // namespace zorvane::testing
