// A strict reader for the text of tool assets: a small, unsurprising subset of TOML.
//
//   # comment
//   Asset = "BoardGen"
//   ["Bot Inside Ring"]
//   BotInsideChip = 0.15   # trailing comments are fine
//
// Only table headers (bare or double-quoted names), bare keys and single-line
// values: "basic" strings (escapes \" and \\ only), 'literal' strings, and
// anything else kept as its raw text for the caller to read as a number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

struct AssetValue {
  bool quoted = false;  // a string; otherwise `text` is the raw value
  std::string text;
};

struct AssetEntry {
  std::string section;  // "" before the first header
  std::string key;
  AssetValue value;
  int line = 0;
};

struct AssetSection {
  std::string name;
  int line = 0;
};

struct AssetText {
  std::vector<AssetSection> sections;  // in file order
  std::vector<AssetEntry> entries;     // in file order
};

// Throws ToolError("<source>:<line>: ...") for any line it cannot read, a
// repeated header, or a key given twice in one section.
AssetText ParseAssetText(std::string_view text, const std::string& source);

// A raw value as a finite 32-bit float: decimal digits with an optional sign,
// fraction and exponent (1, -0.5, 5E-05). False for anything else, including
// inf, nan, hexadecimal and values beyond the float range.
bool ParseAssetNumber(std::string_view raw, float& out);

// Whether `raw` is such a decimal, refused only because a 32-bit float holds
// nothing nearer 0 than 1e-45 (as 1e-50, or 4.9E-324), so the message can say so.
bool AssetNumberNearZero(std::string_view raw);

// A number as the shortest text that reads back as the same float.
std::string AssetNumberText(float value);

// `text` as a double-quoted string that ParseAssetText reads back.
std::string AssetStringText(std::string_view text);

// Text from an asset file as an error message repeats it: between `open` and
// `close` when every character of it prints as itself, otherwise escaped in
// single quotes, so nothing in the file can reach the terminal raw.
std::string AssetMessageText(std::string_view text, std::string_view open = "\"", std::string_view close = "\"");

}  // namespace zorvane
