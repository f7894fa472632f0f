// A desktop run's hold on its store file, shared with every other game on
// the machine through the file's lock: the run plays on the file while it
// holds the lock, looks at it while another game does, and hands it over or
// takes it over when a player presses Play here.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/claimed_store.h"
#include "platform/core/prefs.h"
#include "platform/core/store_claim.h"
#include "platform/core/thread_mailbox.h"
#include "platform/sqlite/store_lock_file.h"

namespace zorvane {

class Runtime;

class DesktopStoreClaim final : private SharedStorage {
 public:
  // Puts the store at `file` behind `store` for the run of `runtime`, whose
  // claim it shares: the file itself when this game takes its lock, a
  // look at it when another game holds the lock. `writes` go into the store
  // each time this game comes to play on it (and into the look). The lock's
  // words arrive through `mailbox`. All of them must outlive this. Without a
  // lock to be had there, the run plays on the file alone, as the log says.
  DesktopStoreClaim(ClaimedStore& store, const std::filesystem::path& file, std::vector<PrefEntry> writes,
                    Runtime& runtime, ThreadMailbox& mailbox);
  // Unshares the runtime's claim, whose storage this is.
  ~DesktopStoreClaim() override;
  DesktopStoreClaim(const DesktopStoreClaim&) = delete;
  DesktopStoreClaim& operator=(const DesktopStoreClaim&) = delete;

  ClaimState State() const;
  // For a run that keeps no clock of its own (headless): while this game
  // waits for another to let the store go, waits for it, up to `limit`.
  void WaitWhileTakingOver(std::chrono::milliseconds limit);

 private:
  // The store file, behind its lock file.
  bool TryHold() override { return lock_->TryHold(); }
  void AskHolderToLetGo() override { lock_->AskHolderToLetGo(); }
  void LetGo() override { lock_->LetGo(); }
  std::string Name() const override { return lock_->Name(); }
  std::unique_ptr<PreferenceStore> OpenForPlay() override;
  std::unique_ptr<PreferenceStore> OpenForLook() override;
  std::unique_ptr<PreferenceStore> KeepInMemory(const PreferenceStore& current) override {
    return CopyToMemory(current);
  }
  std::unique_ptr<PreferenceStore> WithWrites(std::unique_ptr<PreferenceStore> store) const;

  std::filesystem::path file_;
  std::vector<PrefEntry> writes_;
  Runtime& runtime_;
  ThreadMailbox& mailbox_;
  std::unique_ptr<StoreLockFile> lock_;
};

// Writes `writes` into `store`, in order.
void ApplyPrefWrites(PreferenceStore& store, const std::vector<PrefEntry>& writes);

}  // namespace zorvane
