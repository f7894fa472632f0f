// Passing the game's calls on to whichever store it plays on now.
#include "platform/core/claimed_store.h"

#include <utility>
#include <variant>

namespace zorvane {

ClaimedStore::ClaimedStore() : inner_(MakeMemoryPreferenceStore()) { Listen(); }

ClaimedStore::~ClaimedStore() { StopListening(); }

void ClaimedStore::Replace(std::unique_ptr<PreferenceStore> next) {
  if (!next) next = MakeMemoryPreferenceStore();
  const std::string troubleBefore = inner_->Trouble();
  StopListening();
  inner_ = std::move(next);
  Listen();
  if (inner_->Trouble() != troubleBefore) OnTroubleChanged.Raise();
}

void ClaimedStore::Listen() {
  troubleChanged_ = inner_->OnTroubleChanged.Subscribe([this] { OnTroubleChanged.Raise(); });
  writtenElsewhere_ = inner_->OnWrittenElsewhere.Subscribe([this] { OnWrittenElsewhere.Raise(); });
}

void ClaimedStore::StopListening() {
  inner_->OnTroubleChanged.Unsubscribe(troubleChanged_);
  inner_->OnWrittenElsewhere.Unsubscribe(writtenElsewhere_);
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
