// The preference store over a page's text items (the browser's localStorage).
//
// Each key is one item, "zorvane/" + key, holding the value as its text: an
// integer in decimal, a text as it is, so the items read plainly in the
// browser's tools and a value typed there is taken. An item whose text is an
// integer as the store writes one ("12", "-3"; not "012" or "+3") reads as
// an integer, unless its key is listed in the item TEXT_KEYS_ITEM (outside the
// prefix, so no key can take its name; one key a line): the texts that only
// look like integers. Every other item reads as a text.
//
// Every set is written at once. Storage the browser refuses at the start
// (private modes) leaves the store playing on from memory; a write it
// refuses (a full quota) is held, named in one log line, and tried again at
// the next write, save, now and then as frames go by, and at Finish. Before
// each write the item's text is held against what this visit last read or
// wrote of it: once another tab has changed it, nothing more is written,
// this visit's changes stay in memory and OnWrittenElsewhere is raised.
// Trouble() tells the player all of these.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/prefs.h"

namespace zorvane {

inline constexpr std::string_view ITEM_PREFIX = "zorvane/";
inline constexpr std::string_view TEXT_KEYS_ITEM = "zorvane:integer-like-texts";

// Where the items live; every call may fail, as browser storage does.
class TextItems {
 public:
  virtual ~TextItems() = default;
  // Every item whose name starts with `prefix`, or false when storage is refused.
  virtual bool List(std::string_view prefix, std::vector<std::pair<std::string, std::string>>* items) = 0;
  // The item's text, none when it is absent; false when storage is refused.
  virtual bool Get(std::string_view name, std::optional<std::string>* text) = 0;
  virtual bool Set(std::string_view name, std::string_view text) = 0;
  virtual bool Remove(std::string_view name) = 0;
};

std::unique_ptr<PreferenceStore> OpenItemPreferenceStore(std::unique_ptr<TextItems> items);

// The text an integer is written as, and whether a text is exactly that.
std::string IntegerItemText(int value);
bool ReadIntegerItemText(std::string_view text, int* value);

}  // namespace zorvane
