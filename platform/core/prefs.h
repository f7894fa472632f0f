// The preference store: integer and text values under text keys.
//
// Everything the player keeps between runs (arrangements, settings, records)
// lives here. A key holds one kind of value at a time; setting a key with the
// other kind replaces it. Reading a key of the other kind gives the default.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/event.h"

namespace zorvane {

using PrefValue = std::variant<int, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Forces everything set so far onto durable storage.
  virtual void Save() = 0;
  // Another try at changes the storage could not take yet, if one is due;
  // cheap otherwise, and never holds a frame up for more than a moment. The
  // frame loop calls it once a frame.
  virtual void CatchUp() {}
  // The last word before the game exits: writes what is still held, waiting
  // a little for storage another program keeps busy, then saves. False when
  // some change of this run could not be kept, which the store has said.
  virtual bool Finish() {
    Save();
    return true;
  }

  // Every entry, sorted by key; for state dumps and tests.
  virtual std::vector<PrefEntry> Entries() const = 0;

  // What of the player's progress cannot be kept right now, as one short
  // line for the screen ("Progress can't be saved: the disk is full");
  // empty while everything set so far is kept (or, held for a moment, will be).
  virtual std::string Trouble() const { return {}; }
  // Raised, on the game's thread, whenever Trouble() changes.
  Event<> OnTroubleChanged;
  // Raised once when another game has written to the storage since this one
  // last read or wrote it. From then on nothing of this run is written over
  // what the other game wrote: the run's changes stay in memory.
  Event<> OnWrittenElsewhere;
};

// Whether `key` holds an integer rather than a text. A read of the other kind
// gives its default, so a text read under two different defaults that comes
// back as each of them is no text at all.
inline bool HoldsInt(const PreferenceStore& prefs, std::string_view key) {
  return prefs.HasKey(key) && prefs.GetString(key, "0") == "0" && prefs.GetString(key, "1") == "1";
}

// A store that lives in memory only: tests and headless runs without a file.
std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore();

}  // namespace zorvane
