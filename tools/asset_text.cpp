// Line-by-line reading of tool asset text, with a message for every way it can go wrong.
#include "tools/asset_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "platform/core/float_chars.h"
#include "platform/core/quoted.h"
#include "tools/tool_error.h"

namespace zorvane {
namespace {

bool IsBareKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// all_of is true for an empty range, so the empty check is what refuses "[]" as a header and "= 1"
// as a field.
bool IsBareKey(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsBareKeyChar); }

// The result is a view into the same characters, so it lives only as long as they do; a text of
// blanks alone comes back empty.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Made anew for each line, so that every failure carries that line's number. It keeps a reference
// to the source name, which must outlive it.
class LineReader {
 public:
  LineReader(const std::string& source, int line) : source_(source), line_(line) {}

  // Never returns, so the code after a failed check can take the check as passed, and ReadString
  // can end without a return.
  [[noreturn]] void Fail(const std::string& message) const {
    throw ToolError(source_ + ":" + std::to_string(line_) + ": " + message);
  }

  // Reads a string starting at s[0] (a quote); returns its contents and sets
  // `rest` to what follows the closing quote.
  std::string ReadString(std::string_view s, std::string_view& rest) const {
    // The caller has already seen a quote at s[0]; an empty view must not get here.
    const char quote = s[0];
    std::string out;
    for (size_t i = 1; i < s.size(); ++i) {
      const char c = s[i];
      if (c == quote) {
        rest = s.substr(i + 1);
        return out;
      }
      // A backslash is special only between double quotes; between single quotes it is plain text.
      // Stepping over the escaped character keeps \" from closing the string: "a\"b" gives a"b.
      if (c == '\\' && quote == '"') {
        if (i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
          out += s[++i];
          continue;
        }
        Fail("only the escapes \\\" and \\\\ are understood in strings");
      }
      out += c;
    }
    Fail("string is not closed on this line");
  }

  // What may follow a value or a header: nothing, or a comment.
  void ExpectEnd(std::string_view rest, const char* after) const {
    rest = Trim(rest);
    if (!rest.empty() && rest.front() != '#') Fail("unexpected " + AssetMessageText(rest) + " after " + after);
  }

 private:
  const std::string& source_;
  int line_;
};

}  // namespace

AssetText ParseAssetText(std::string_view text, const std::string& source) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark some editors add
  AssetText out;
  std::set<std::string> sectionNames;
  std::set<std::pair<std::string, std::string>> keys;
  std::string section;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    // Without a final newline, end is npos: the line takes all that is left and the text becomes
    // empty, which ends the loop.
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Taken off before the check for control characters, which would otherwise refuse every line
    // of a file with CRLF endings. Only one is removed, so a stray one elsewhere still fails.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const LineReader reader(source, lineNumber);
    // Comments are checked too, as they are skipped only further down. The cast matters where char
    // is signed: the bytes of UTF-8 letters would be negative there and count as below 0x20.
    for (const char c : line) {
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
        reader.Fail("control character in the text");
    }
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    if (line.front() == '[') {
      const std::string_view inside = Trim(line.substr(1));
      std::string name;
      std::string_view rest;
      // A quoted name ends at its quote, so it may hold a ']' itself; a bare one ends at the first
      // ']'.
      if (!inside.empty() && inside.front() == '"') {
        name = reader.ReadString(inside, rest);
      } else {
        const size_t close = inside.find(']');
        if (close == std::string_view::npos) reader.Fail("section header is missing its ']'");
        name = std::string(Trim(inside.substr(0, close)));
        // Keeps the ']' in the rest, so both kinds of name go through the same closing check
        // below.
        rest = inside.substr(close);
        if (!IsBareKey(name)) {
          reader.Fail("section name " + AssetMessageText(name) + " must be quoted, as in " +
                      AssetMessageText(name, "[\"", "\"]"));
        }
      }
      rest = Trim(rest);
      if (rest.empty() || rest.front() != ']') reader.Fail("section header is missing its ']'");
      reader.ExpectEnd(rest.substr(1), "the section header");
      // Names are compared without their quotes: [Ring] and ["Ring"] are the same section.
      if (!sectionNames.insert(name).second)
        reader.Fail("section " + AssetMessageText(name, "[", "]") + " appears twice");
      section = name;
      out.sections.push_back({name, lineNumber});
      continue;
    }

    // The first '=' divides the line, so a value may contain more of them.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) reader.Fail("expected Field = value, got " + AssetMessageText(line));
    const std::string key(Trim(line.substr(0, equals)));
    if (!IsBareKey(key)) reader.Fail(AssetMessageText(key) + " is not a field name");
    const std::string_view valueText = Trim(line.substr(equals + 1));
    if (valueText.empty()) reader.Fail(key + " has no value");
    AssetValue value;
    if (valueText.front() == '"' || valueText.front() == '\'') {
      std::string_view rest;
      value.quoted = true;
      value.text = reader.ReadString(valueText, rest);
      reader.ExpectEnd(rest, "the string");
    } else {
      // With no '#', find gives npos and the whole value is kept; "0.15   # note" becomes "0.15".
      value.text = std::string(Trim(valueText.substr(0, valueText.find('#'))));
      // Catches "Key = # note", which passed the earlier check because the comment stood where the
      // value belongs.
      if (value.text.empty()) reader.Fail(key + " has no value");
    }
    // Keyed by section and name together, so two sections may each have a field of the same name.
    if (!keys.insert({section, key}).second) reader.Fail(key + " is given twice");
    out.entries.push_back({section, key, std::move(value), lineNumber});
  }
  return out;
}

namespace {

// The digits of `raw` without a leading '+', when it is a plain decimal;
// from_chars alone would also take "inf", "nan" and "1.".
std::optional<std::string_view> PlainDecimal(std::string_view raw) {
  std::string_view digits = raw;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  size_t i = 0;
  // Steps over a run of digits and tells whether there was at least one, so ".5", "1." and "5e"
  // are all refused.
  const auto run = [&] {
    const size_t start = i;
    while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') ++i;
    return i > start;
  };
  // A '+' is already gone by now; looking at the raw text again refuses "+-5".
  if (i < digits.size() && digits[i] == '-' && raw.front() != '+') ++i;
  if (!run()) return std::nullopt;
  if (i < digits.size() && digits[i] == '.') {
    ++i;
    if (!run()) return std::nullopt;
  }
  if (i < digits.size() && (digits[i] == 'e' || digits[i] == 'E')) {
    ++i;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) ++i;
    if (!run()) return std::nullopt;
  }
  // Anything left over refuses the whole text: "0x10" stops at the 'x'. The view returned points
  // into `raw`.
  if (i != digits.size()) return std::nullopt;
  return digits;
}

}  // namespace

// from_chars takes no leading '+', which is why it is given the stripped digits. `out` is left
// untouched on failure.
bool ParseAssetNumber(std::string_view raw, float& out) {
  const std::optional<std::string_view> digits = PlainDecimal(raw);
  if (!digits) return false;
  float value = 0;
  const auto result = std::from_chars(digits->data(), digits->data() + digits->size(), value);
  if (result.ec != std::errc{} || result.ptr != digits->data() + digits->size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool AssetNumberNearZero(std::string_view raw) {
  const std::optional<std::string_view> digits = PlainDecimal(raw);
  if (!digits) return false;
  float value = 0;
  const char* end = digits->data() + digits->size();
  const auto result = std::from_chars(digits->data(), end, value);
  // from_chars reports out of range for values too large as well as too small, so the error alone
  // can't tell 1e50 from 1e-50; the last test decides between them.
  return result.ec == std::errc::result_out_of_range && result.ptr == end && OutOfRangeNearZero(digits->data(), end);
}

std::string AssetNumberText(float value) {
  char buffer[64];
  // The shortest form of a float is far below 64 characters, so the error code needs no check.
  // to_chars writes no terminating null; result.ptr marks the end.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string AssetStringText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // The backslash needs its own escape: a text ending in one would otherwise escape the closing
    // quote.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string AssetMessageText(std::string_view text, std::string_view open, std::string_view close) {
  std::string quoted = Quoted(text);
  // Quoted changed nothing but add its quotes: the text prints as itself.
  if (quoted.size() == text.size() + 2 && std::string_view(quoted).substr(1, text.size()) == text)
    return std::string(open).append(text).append(close);
  // Here `open` and `close` are dropped, and the text shows in the quotes Quoted gave it.
  return quoted;
}

}  // namespace zorvane
