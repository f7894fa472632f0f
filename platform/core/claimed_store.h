// The store the game plays on when another game may share its storage: it
// passes every call to the store behind it, which can be replaced while the
// game runs (a look at the storage while another game plays on it, the
// storage read afresh once this game takes it over, a copy in memory once
// another game has taken it from this one). Everything in the game holds
// this one, so none of them notices a replacement.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/prefs.h"

namespace zorvane {

class ClaimedStore final : public PreferenceStore {
 public:
  // Holds no store until the first Replace, which comes before any other call.
  ClaimedStore() = default;
  ClaimedStore(const ClaimedStore&) = delete;
  ClaimedStore& operator=(const ClaimedStore&) = delete;

  // From now on every call goes to `next` (never null); the store it
  // replaces is gone when this returns. OnTroubleChanged is raised, as the
  // trouble may differ.
  void Replace(std::unique_ptr<PreferenceStore> next);
  PreferenceStore& Inner() { return *inner_; }

  bool HasKey(std::string_view key) const override { return inner_->HasKey(key); }
  int GetInt(std::string_view key, int defaultValue = 0) const override { return inner_->GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
    return inner_->GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override { inner_->SetInt(key, value); }
  void SetString(std::string_view key, std::string_view value) override { inner_->SetString(key, value); }
  void DeleteKey(std::string_view key) override { inner_->DeleteKey(key); }
  void DeleteAll() override { inner_->DeleteAll(); }
  void Save() override { inner_->Save(); }
  void CatchUp() override { inner_->CatchUp(); }
  bool Finish() override { return inner_->Finish(); }
  std::vector<PrefEntry> Entries() const override { return inner_->Entries(); }
  std::string Trouble() const override { return inner_->Trouble(); }

 private:
  void Listen();

  std::unique_ptr<PreferenceStore> inner_;
};

// Every entry of `from`, in a store that lives in memory only.
std::unique_ptr<PreferenceStore> CopyToMemory(const PreferenceStore& from);

}  // namespace zorvane
