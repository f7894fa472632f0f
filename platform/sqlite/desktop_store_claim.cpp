// Wiring the store file, its lock and the run's claim together.
#include "platform/sqlite/desktop_store_claim.h"

#include <string>
#include <utility>
#include <variant>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "platform/sqlite/store_look.h"

namespace zorvane {

void ApplyPrefWrites(PreferenceStore& store, const std::vector<PrefEntry>& writes) {
  for (const PrefEntry& w : writes) {
    if (const int* n = std::get_if<int>(&w.value)) {
      store.SetInt(w.key, *n);
    } else {
      // An entry that is not an int has to hold a string: std::get throws std::bad_variant_access
      // for anything else.
      store.SetString(w.key, std::get<std::string>(w.value));
    }
  }
}

DesktopStoreClaim::DesktopStoreClaim(ClaimedStore& store, const std::filesystem::path& file,
                                     std::vector<PrefEntry> writes, Runtime& runtime, ThreadMailbox& mailbox)
    : file_(file), writes_(std::move(writes)), runtime_(runtime), mailbox_(mailbox) {
  std::string why;
  lock_ = StoreLockFile::Open(file_, mailbox_, &why);
  if (!lock_) {
    LogWarn("store: no lock for ", file_.string(), ": ", why,
            "; this game plays on the store without one, so another game on it could overwrite its progress");
    // The claim is never shared on this path, so lock_ stays null and the destructor has nothing
    // to unshare.
    store.Replace(OpenForPlay());
    return;
  }
  lock_->OnAskedToLetGo.Subscribe([this] { TellAsked(); });
  lock_->OnMayBeFree.Subscribe([this] { TellMayBeFree(); });
  SharedStorage& storage = *this;
  // The storage overrides use lock_ without a null check, so sharing comes only after the lock
  // file has opened.
  runtime_.Claim().Share(store, storage, runtime_.Scenes());
  runtime_.Claim().Begin();
}

DesktopStoreClaim::~DesktopStoreClaim() {
  if (lock_) runtime_.Claim().Unshare();
}

ClaimState DesktopStoreClaim::State() const { return runtime_.Claim().State(); }

std::unique_ptr<PreferenceStore> DesktopStoreClaim::OpenForPlay() { return WithWrites(OpenSqlitePreferenceStore(file_)); }

std::unique_ptr<PreferenceStore> DesktopStoreClaim::OpenForLook() { return WithWrites(LookAtSqliteStore(file_)); }

// Takes the store over and hands the same one back; it is dereferenced unchecked, so it must not
// be null.
std::unique_ptr<PreferenceStore> DesktopStoreClaim::WithWrites(std::unique_ptr<PreferenceStore> store) const {
  ApplyPrefWrites(*store, writes_);
  return store;
}

void DesktopStoreClaim::WaitWhileTakingOver(std::chrono::milliseconds limit) {
  if (State() != ClaimState::TakingOver) return;
  // One deadline is fixed for the whole wait, so posts that leave the state unchanged cannot
  // stretch it.
  const ThreadMailbox::Clock::time_point until = ThreadMailbox::Clock::now() + limit;
  while (State() == ClaimState::TakingOver && ThreadMailbox::Clock::now() < until) {
    mailbox_.WaitForPost(until);
    // The lock's words arrive as posted calls, so they have to run here for the state to move on
    // while this thread waits.
    mailbox_.RunPosted();
  }
  // The loop also ends when the claim settles, so the state is asked again; a limit of 2500 ms is
  // logged as 2 s.
  if (State() == ClaimState::TakingOver)
    LogWarn("store: the game that plays on ", file_.string(), " did not let go within ",
            static_cast<long long>(limit.count() / 1000), " s; this run goes on looking at the store");
}

}  // namespace zorvane
