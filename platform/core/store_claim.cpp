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

LockedStoreClaim::LockedStoreClaim(ClaimedStore& store, StoreLock& lock, StoreOpeners openers, SceneManager& scenes)
    : store_(store), lock_(lock), openers_(std::move(openers)), scenes_(scenes) {}

LockedStoreClaim::~LockedStoreClaim() {
  lock_.OnAskedToLetGo.Unsubscribe(asked_);
  lock_.OnMayBeFree.Unsubscribe(mayBeFree_);
  store_.OnWrittenElsewhere.Unsubscribe(writtenElsewhere_);
  scenes_.OnSceneArriving.Unsubscribe(sceneArriving_);
}

void LockedStoreClaim::Begin() {
  asked_ = lock_.OnAskedToLetGo.Subscribe([this] { AskedToLetGo(); });
  mayBeFree_ = lock_.OnMayBeFree.Subscribe([this] { MayBeFree(); });
  writtenElsewhere_ = store_.OnWrittenElsewhere.Subscribe([this] { WrittenElsewhere(); });
  sceneArriving_ = scenes_.OnSceneArriving.Subscribe([this] { SceneArriving(); });
  if (lock_.TryHold()) {
    holds_ = true;
    store_.Replace(openers_.forPlay());
    SetState(ClaimState::Playing);
    return;
  }
  LogWarn("store: another game plays on ", lock_.Name(),
          "; this one shows what is stored and changes nothing there until Play here is pressed");
  store_.Replace(openers_.forLook());
  SetState(ClaimState::OpenElsewhere);
}

void LockedStoreClaim::PlayHere() {
  if (State() == ClaimState::Playing) return;
  if (holds_ || lock_.TryHold()) {
    holds_ = true;
    ReadAfresh();
    return;
  }
  // Asked again on a second press: a game that missed the first word hears this one.
  lock_.AskHolderToLetGo();
  SetState(ClaimState::TakingOver);
}

void LockedStoreClaim::MayBeFree() {
  if (State() != ClaimState::TakingOver || !lock_.TryHold()) return;
  holds_ = true;
  ReadAfresh();
}

void LockedStoreClaim::AskedToLetGo() {
  if (!holds_) return;
  // What this game did is written before the other reads the storage; from
  // now on it goes on in a copy in memory, which nothing writes out.
  if (!store_.Finish())
    LogError("store: some of this game's last changes could not be written to ", lock_.Name(),
             " before another game took it over");
  store_.Replace(CopyToMemory(store_));
  if (arriving_) arriving_ = CopyToMemory(*arriving_);
  lock_.LetGo();
  holds_ = false;
  if (State() != ClaimState::TakenOver)
    LogInfo("store: another game took ", lock_.Name(), " over; this one's changes from now on stay in memory");
  SetState(ClaimState::TakenOver);
}

void LockedStoreClaim::WrittenElsewhere() {
  if (State() != ClaimState::Playing) return;
  SetState(ClaimState::TakenOver);
}

void LockedStoreClaim::ReadAfresh() {
  std::unique_ptr<PreferenceStore> fresh = openers_.forPlay();
  SetState(ClaimState::Playing);
  if (!scenes_.ActiveScene()) {
    store_.Replace(std::move(fresh));
    return;
  }
  arriving_ = std::move(fresh);
  scenes_.LoadScene(scenes_.ActiveSceneName());
}

void LockedStoreClaim::SceneArriving() {
  if (arriving_) store_.Replace(std::move(arriving_));
}

}  // namespace zorvane
