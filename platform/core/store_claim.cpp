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

void SharedStorage::TellAsked() {
  if (claim_) claim_->AskedToLetGo();
}

void SharedStorage::TellMayBeFree() {
  if (claim_) claim_->MayBeFree();
}

void StoreClaim::Share(ClaimedStore& store, SharedStorage& storage, SceneManager& scenes) {
  store_ = &store;
  lock_ = &storage;
  scenes_ = &scenes;
}

void StoreClaim::Unshare() {
  if (!lock_) return;
  lock_->claim_ = nullptr;
  store_->OnWrittenElsewhere.Unsubscribe(writtenElsewhere_);
  scenes_->OnSceneArriving.Unsubscribe(sceneArriving_);
  lock_ = nullptr;
  arriving_.reset();
}

void StoreClaim::Begin() {
  if (!lock_) return;
  lock_->claim_ = this;
  writtenElsewhere_ = store_->OnWrittenElsewhere.Subscribe(Calling<&StoreClaim::WrittenElsewhere>(*this));
  if (lock_->TryHold()) {
    holds_ = true;
    store_->Replace(lock_->OpenForPlay());
    return;
  }
  Look();
}

void StoreClaim::Look() {
  LogWarn("store: another game plays on ", lock_->Name(), "; this one only looks");
  store_->Replace(lock_->OpenForLook());
  SetState(ClaimState::OpenElsewhere);
}

void StoreClaim::PlayHere() {
  if (!lock_ || State() == ClaimState::Playing) return;
  if (holds_ || lock_->TryHold()) {
    holds_ = true;
    ReadAfresh();
    return;
  }
  // Asked again on a second press: a game that missed the first word hears
  // this one. The answer may come before the ask returns.
  SetState(ClaimState::TakingOver);
  lock_->AskHolderToLetGo();
}

void StoreClaim::MayBeFree() {
  if (State() != ClaimState::TakingOver || !lock_->TryHold()) return;
  holds_ = true;
  ReadAfresh();
}

void StoreClaim::AskedToLetGo() {
  if (!holds_) return;
  // What this game did is written before the other reads the storage (a
  // store that cannot says so itself); from now on it goes on in a copy in
  // memory, which nothing writes out.
  store_->Finish();
  store_->Replace(lock_->KeepInMemory(*store_));
  if (arriving_) arriving_ = lock_->KeepInMemory(*arriving_);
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
  std::unique_ptr<PreferenceStore> fresh = lock_->OpenForPlay();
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
