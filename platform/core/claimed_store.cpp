// Passing the game's calls on to whichever store it plays on now.
#include "platform/core/claimed_store.h"

#include <utility>
#include <variant>

namespace zorvane {

// The store replaced takes its subscriptions with it.
void ClaimedStore::Replace(std::unique_ptr<PreferenceStore> next) {
  inner_ = std::move(next);
  Listen();
  // The trouble may have come or gone with the store; those who show it look again.
  OnTroubleChanged.Raise();
}

void ClaimedStore::Listen() {
  inner_->OnTroubleChanged.Subscribe(Raising(OnTroubleChanged));
  inner_->OnWrittenElsewhere.Subscribe(Raising(OnWrittenElsewhere));
}

std::unique_ptr<PreferenceStore> CopyToMemory(const PreferenceStore& from) {
  std::unique_ptr<PreferenceStore> copy = MakeMemoryPreferenceStore();
  for (const PrefEntry& e : from.Entries()) {
    if (const int* n = std::get_if<int>(&e.value)) {
      copy->SetInt(e.key, *n);
    } else {
      copy->SetString(e.key, std::get<std::string>(e.value));
    }
  }
  return copy;
}

}  // namespace zorvane
