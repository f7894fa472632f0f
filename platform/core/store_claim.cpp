// Taking the store, looking at it while another game has it, handing it over.
#include "platform/core/store_claim.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace zorvane {

const char* ClaimStateName(ClaimState state) {
  switch (state) {
    case ClaimState::Playing: return "Playing";
    case ClaimState::OpenElsewhere: return "OpenElsewhere";
    case ClaimState::TakingOver: return "TakingOver";
    case ClaimState::TakenOver: return "TakenOver";
  }
  return "Playing";
}

void StoreClaim::SetState(ClaimState state) {
  if (state == state_) return;
  state_ = state;
  OnStateChanged.Raise();
}

StoreClaim::StoreClaim(ClaimedStore& store, StoreLock& lock, StoreOpener& opener, SceneManager& scenes)
    : store_(&store), lock_(&lock), opener_(&opener), scenes_(&scenes) {}

StoreClaim::~StoreClaim() {
  if (!lock_) return;
  lock_->OnAskedToLetGo.Unsubscribe(asked_);
  lock_->OnMayBeFree.Unsubscribe(mayBeFree_);
  store_->OnWrittenElsewhere.Unsubscribe(writtenElsewhere_);
  scenes_->OnSceneArriving.Unsubscribe(sceneArriving_);
}

void StoreClaim::Begin() {
  if (!lock_) return;
  asked_ = lock_->OnAskedToLetGo.Subscribe(Calling<&StoreClaim::AskedToLetGo>(*this));
  mayBeFree_ = lock_->OnMayBeFree.Subscribe(Calling<&StoreClaim::MayBeFree>(*this));
  writtenElsewhere_ = store_->OnWrittenElsewhere.Subscribe(Calling<&StoreClaim::WrittenElsewhere>(*this));
  if (lock_->TryHold()) {
    holds_ = true;
    store_->Replace(opener_->OpenForPlay());
    return;
  }
  Look();
}

void StoreClaim::Look() {
  LogWarn("store: another game plays on ", lock_->Name(), "; this one only looks");
  store_->Replace(opener_->OpenForLook());
  SetState(ClaimState::OpenElsewhere);
}

void StoreClaim::PlayHere() {
  if (!lock_ || State() == ClaimState::Playing) return;
  if (holds_ || lock_->TryHold()) {
    holds_ = true;
    ReadAfresh();
    return;
  }
  // Asked again on a second press: a game that missed the first word hears this one.
  lock_->AskHolderToLetGo();
  SetState(ClaimState::TakingOver);
}

void StoreClaim::MayBeFree() {
  if (State() != ClaimState::TakingOver || !lock_->TryHold()) return;
  holds_ = true;
  ReadAfresh();
}

void StoreClaim::AskedToLetGo() {
  if (!holds_) return;
  // What this game did is written before the other reads the storage; from
  // now on it goes on in a copy in memory, which nothing writes out.
  if (!store_->Finish())
    LogError("store: not all of this game's changes reached ", lock_->Name());
  store_->Replace(CopyToMemory(*store_));
  if (arriving_) arriving_ = CopyToMemory(*arriving_);
  lock_->LetGo();
  holds_ = false;
  if (State() != ClaimState::TakenOver)
    LogInfo("store: another game took ", lock_->Name(), " over");
  SetState(ClaimState::TakenOver);
}

void StoreClaim::WrittenElsewhere() {
  if (State() != ClaimState::Playing) return;
  SetState(ClaimState::TakenOver);
}

void StoreClaim::ReadAfresh() {
  std::unique_ptr<PreferenceStore> fresh = opener_->OpenForPlay();
  SetState(ClaimState::Playing);
  if (!scenes_->ActiveScene()) {
    store_->Replace(std::move(fresh));
    return;
  }
  arriving_ = std::move(fresh);
  if (!sceneArriving_) sceneArriving_ = scenes_->OnSceneArriving.Subscribe(Calling<&StoreClaim::SceneArriving>(*this));
  scenes_->LoadScene(scenes_->ActiveSceneName());
}

void StoreClaim::SceneArriving() {
  if (arriving_) store_->Replace(std::move(arriving_));
}

}  // namespace zorvane
