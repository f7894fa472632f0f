// Field tables of the two tool assets, shared by the writer and the reader.
#include "tools/tool_asset.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

#include "tools/asset_text.h"
#include "tools/tool_error.h"

namespace zorvane {
namespace {

// Larger than any asset could honestly be; stops a wrong path from reading a
// disc image into memory.
constexpr std::uintmax_t MAX_ASSET_BYTES = 64 * 1024;

// The least a number field takes, as the models are meant: heights stand up
// from the ground (a piece's negative Height swaps its apexes and turns it
// inside out), shares run from 0 (below it the share of the way toward an
// apex only clamps to 0, and a texture's share mirrors the texture), and a
// scale of 0 folds the model into a point.
enum class Least { Any, Zero, AboveZero };

// One row ties a key in the asset file to a member of the generator object, so the writer and the
// reader work from the same table. Just one of `number` and `text` is set; both sides test
// `number` first and take a null there to mean a string field.
template <typename Object>
struct Field {
  std::string_view section;
  std::string_view key;
  float Object::*number = nullptr;      // either a number field...
  // Consulted for number fields alone; the string rows pass Least::Any just to reach `text` in the
  // initializer.
  Least least = Least::Any;
  std::string Object::*text = nullptr;  // ...or a string field
};

using B = BoardGenObject;
// Row order is the order in the written file. Rows of one section must stay together, since the
// writer starts a header whenever the section changes and a split group would get its header
// twice. Keys must be unique across sections too, because the reader records the fields it has
// seen by key alone.
const std::vector<Field<B>> BOARD_FIELDS = {
    {"Bot Inside Ring", "BotInsideChip", &B::BotInsideChip},
    {"Bot Inside Ring", "BotInsideHeight", &B::BotInsideHeight, Least::Zero},
    {"Bot Inside Ring", "BotInsideRadius", &B::BotInsideRadius},
    {"Bot Inside Ring", "BotInsideUvPercent", &B::BotInsideUvPercent, Least::Zero},
    {"Top Inside Ring", "TopInsideChip", &B::TopInsideChip},
    {"Top Inside Ring", "TopInsideHeight", &B::TopInsideHeight, Least::Zero},
    {"Top Inside Ring", "TopInsideRadius", &B::TopInsideRadius},
    {"Top Inside Ring", "TopInsideUvPercent", &B::TopInsideUvPercent, Least::Zero},
    {"Top Outside Ring", "TopOutsideChip", &B::TopOutsideChip},
    {"Top Outside Ring", "TopOutsideHeight", &B::TopOutsideHeight, Least::Zero},
    {"Top Outside Ring", "TopOutsideRadius", &B::TopOutsideRadius},
    {"Top Outside Ring", "TopOutsideUvPercent", &B::TopOutsideUvPercent, Least::Zero},
    {"Bot Outside Ring", "BotOutsideChip", &B::BotOutsideChip},
    {"Bot Outside Ring", "BotOutsideHeight", &B::BotOutsideHeight, Least::Zero},
    {"Bot Outside Ring", "BotOutsideRadius", &B::BotOutsideRadius},
    {"Bot Outside Ring", "BotOutsideUvPercent", &B::BotOutsideUvPercent, Least::Zero},
    {"Scale", "BaseScale", &B::BaseScale, Least::AboveZero},
    {"Scale", "UvScale", &B::UvScale},
    {"Scale", "OutputObj", nullptr, Least::Any, &B::OutputObj},
};

using T = TetraGenObject;
// The empty section places these fields at the top of the file, directly below the Asset line, and
// no header is written for them.
const std::vector<Field<T>> TETRA_FIELDS = {
    {"", "BotChip", &T::BotChip},
    {"", "TopChip", &T::TopChip},
    {"", "BotHeightPercent", &T::BotHeightPercent, Least::Zero},
    {"", "TopHeightPercent", &T::TopHeightPercent, Least::Zero},
    {"", "Height", &T::Height, Least::Zero},
    {"", "BaseScale", &T::BaseScale, Least::AboveZero},
    {"", "UvScale", &T::UvScale},
    {"", "OutputObj", nullptr, Least::Any, &T::OutputObj},
};

constexpr std::string_view KIND_KEY = "Asset";
constexpr std::string_view BOARD_KIND = "BoardGen";
constexpr std::string_view TETRA_KIND = "TetraGen";

std::string SectionLabel(std::string_view section) {
  return section.empty() ? std::string("the top of the file") : AssetMessageText(section, "[", "]");
}

// A name made of letters, digits, '_' and '-' stands bare in the brackets, as in [Scale]; one with
// any other character, such as the spaces in "Bot Inside Ring", is quoted.
std::string HeaderLine(std::string_view section) {
  bool bare = !section.empty();
  // The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
  for (const char c : section) bare = bare && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-');
  return std::string("[").append(bare ? std::string(section) : AssetStringText(section)).append("]");
}

// `intro` must end with a newline, because the Asset line is appended straight after it.
template <typename Object>
std::string WriteAssetText(const Object& asset, std::string_view kind, std::string_view intro,
                           const std::vector<Field<Object>>& fields) {
  std::string out = std::string(intro);
  out += std::string(KIND_KEY) + " = " + AssetStringText(kind) + "\n";
  // Starts as the empty section, so leading rows without a section get no header.
  std::string_view section;
  for (const Field<Object>& field : fields) {
    if (field.section != section) {
      section = field.section;
      out.append("\n").append(HeaderLine(section)).append("\n");
    }
    out += std::string(field.key) + " = ";
    out += field.number ? AssetNumberText(asset.*field.number) : AssetStringText(asset.*field.text);
    out += "\n";
  }
  return out;
}

[[noreturn]] void FailAt(const std::string& source, int line, const std::string& message) {
  throw ToolError(source + ":" + std::to_string(line) + ": " + message);
}

// Works in three passes: unknown sections, then each entry against the table, then table rows no
// entry filled. The first two stop at the first fault with its line; the last gathers every
// missing field into one message.
template <typename Object>
Object ReadFields(const AssetText& text, const std::string& source, const std::vector<Field<Object>>& fields) {
  // The empty name is accepted for both tables, since the Asset line sits at the top even when
  // every field has a section.
  std::set<std::string_view> sections{""};
  for (const Field<Object>& field : fields) sections.insert(field.section);
  for (const AssetSection& section : text.sections) {
    if (!sections.count(section.name))
      FailAt(source, section.line, "unknown section " + AssetMessageText(section.name, "[", "]"));
  }

  // Begins with the default values, but none can survive unnoticed: a field that no entry sets
  // ends in the missing-field error below.
  Object asset;
  std::set<std::string_view> seen;
  for (const AssetEntry& entry : text.entries) {
    // ParseToolAsset has already used this line to choose the table. An Asset key inside a section
    // is not skipped and fails as an unknown field.
    if (entry.section.empty() && entry.key == KIND_KEY) continue;
    // `elsewhere` remembers a row with the right key but another section, so BaseScale placed
    // under "Top Inside Ring" is told where it belongs instead of being called unknown.
    const Field<Object>* match = nullptr;
    const Field<Object>* elsewhere = nullptr;
    for (const Field<Object>& field : fields) {
      if (field.key != entry.key) continue;
      (field.section == entry.section ? match : elsewhere) = &field;
    }
    if (!match && elsewhere) {
      FailAt(source, entry.line,
             entry.key + " belongs in " + SectionLabel(elsewhere->section) + ", not in " + SectionLabel(entry.section));
    }
    if (!match) FailAt(source, entry.line, "unknown field " + entry.key + " in " + SectionLabel(entry.section));
    seen.insert(match->key);
    if (match->number) {
      if (entry.value.quoted) FailAt(source, entry.line, entry.key + " must be a number, not a string");
      // Tested before the parse so that a tiny value gets advice fitting its limit: write 0 where
      // 0 is allowed, or 1E-45 or more where it is not.
      if (AssetNumberNearZero(entry.value.text)) {
        // 0 itself is refused where the field must be above it.
        FailAt(source, entry.line,
               entry.key + " = " + AssetMessageText(entry.value.text, "", "") +
                   " is too near 0 for a 32-bit float (the nearest it has is 0, and the smallest above 0 is 1E-45); " +
                   (match->least == Least::AboveZero ? "give 1E-45 or more, since it must be above 0" : "write 0"));
      }
      if (!ParseAssetNumber(entry.value.text, asset.*match->number)) {
        FailAt(
            source, entry.line,
            entry.key + " = " + AssetMessageText(entry.value.text, "", "") +
                " is not a number (write a plain decimal such as 0.15 or 5E-05, within the range of a 32-bit float)");
      }
      // The limits apply to the stored float, not to the text. A negative zero passes Least::Zero,
      // as it is not less than 0, but fails Least::AboveZero.
      const float value = asset.*match->number;
      const std::string given = entry.key + " = " + AssetMessageText(entry.value.text, "", "");
      if (match->least == Least::Zero && value < 0) FailAt(source, entry.line, given + " is below 0; give 0 or more");
      if (match->least == Least::AboveZero && !(value > 0))
        FailAt(source, entry.line, given + " must be above 0 (0 folds the model into a point, and less turns it over)");
    } else {
      // Only the quoting is checked here; whether the name suits the model folder is left to
      // CheckOutputObj.
      if (!entry.value.quoted) FailAt(source, entry.line, entry.key + " must be a quoted string, as in \"name.obj\"");
      asset.*match->text = entry.value.text;
    }
  }

  std::string missing;
  for (const Field<Object>& field : fields) {
    if (seen.count(field.key)) continue;
    missing += (missing.empty() ? "" : ", ") + std::string(field.key) + " in " + SectionLabel(field.section);
  }
  if (!missing.empty()) throw ToolError(source + ": missing " + missing);
  return asset;
}

}  // namespace

std::string BoardGenAssetText(const BoardGenObject& asset) {
  return WriteAssetText(asset, BOARD_KIND,
                        "# Board model generator. `zorvane-modelgen create` on this file writes\n"
                        "# ./Assets/Art/Models/<OutputObj>, from the project folder.\n",
                        BOARD_FIELDS);
}

std::string TetraGenAssetText(const TetraGenObject& asset) {
  return WriteAssetText(asset, TETRA_KIND,
                        "# Piece model generator. `zorvane-modelgen create` on this file writes\n"
                        "# ./Assets/Art/Models/<OutputObj>, from the project folder.\n",
                        TETRA_FIELDS);
}

// The kind must be known before any field can be judged, so it is looked up first and selects the
// table. It counts only at the top of the file and only when quoted: a bare BoardGen is refused.
ToolAsset ParseToolAsset(std::string_view text, const std::string& source) {
  const AssetText parsed = ParseAssetText(text, source);
  const AssetEntry* kind = nullptr;
  for (const AssetEntry& entry : parsed.entries) {
    if (entry.section.empty() && entry.key == KIND_KEY) kind = &entry;
  }
  const std::string kinds = AssetStringText(BOARD_KIND) + " or " + AssetStringText(TETRA_KIND);
  if (!kind) throw ToolError(source + ": missing Asset = " + kinds + " at the top of the file");
  if (kind->value.quoted && kind->value.text == BOARD_KIND) return ReadFields(parsed, source, BOARD_FIELDS);
  if (kind->value.quoted && kind->value.text == TETRA_KIND) return ReadFields(parsed, source, TETRA_FIELDS);
  FailAt(source, kind->line, "Asset must be " + kinds);
}

ToolAsset LoadToolAsset(const std::filesystem::path& path) {
  const std::string name = path.string();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) throw ToolError("cannot read " + name + ": no such file");
  if (!std::filesystem::is_regular_file(status)) throw ToolError("cannot read " + name + ": not a file");
  // A file of exactly 65536 bytes still passes. If the size can't be had, the check is skipped and
  // opening the file decides.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (!ec && size > MAX_ASSET_BYTES) throw ToolError("cannot read " + name + ": too large to be a tool asset");
  // Cleared so that an error left by an earlier call is not reported as the reason; if the open
  // sets none, the fixed text is used.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw ToolError("cannot read " + name + ": " + (errno ? std::strerror(errno) : "open failed"));
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError("cannot read " + name + ": " + (errno ? std::strerror(errno) : "read failed"));
  return ParseToolAsset(text, name);
}

}  // namespace zorvane
