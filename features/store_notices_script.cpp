// Following the store's claim and trouble on the screen.
#include "features/store_notices_script.h"

#include <string>

#include "platform/core/keyboard.h"
#include "platform/core/runtime.h"
#include "platform/core/prefs.h"
#include "platform/core/ui.h"

namespace zorvane {

// Changes of the claim and of the store's trouble both run Follow, which reads the two afresh and
// sets the cover, the trouble line and the key hold from them, so the order of events does not
// matter. Until Follow has called Build, parts_ holds only null pointers, and built_ guards their
// use. OnDestroy gives back the subscriptions and the key hold.
OpenElsewhereWords OpenElsewhereWordsFor(ClaimState state) {
  switch (state) {
    case ClaimState::Playing: return {"", ""};
    case ClaimState::OpenElsewhere:
      return {"Zorvane is already open", "It is open in another window or tab.\nPlay here to carry on in this one."};
    case ClaimState::TakingOver:
      return {"Zorvane is already open", "Waiting for the other one to save."};
    case ClaimState::TakenOver:
      return {"Zorvane is now open elsewhere", "Another window or tab took it over.\nNothing you do here is saved."};
  }
  return {"", ""};
}

// A scene of a game that plays alone only looks; the browser downloads what
// its first frame runs before that frame, so the rest stays in Follow.
void StoreNoticesScript::Created() {
  Runtime& rt = GetRuntime();
  claimChanged_ = rt.Claim().OnStateChanged.Subscribe(Calling<&StoreNoticesScript::Follow>(*this));
  troubleChanged_ = rt.Prefs().OnTroubleChanged.Subscribe(Calling<&StoreNoticesScript::Follow>(*this));
  // Subscribing reports only later changes, so a claim or trouble that already stands is shown
  // from here.
  if (rt.Claim().State() != ClaimState::Playing || !rt.Prefs().Trouble().empty()) Follow();
}

void StoreNoticesScript::OnDestroy() {
  Runtime& rt = GetRuntime();
  rt.Claim().OnStateChanged.Unsubscribe(claimChanged_);
  rt.Prefs().OnTroubleChanged.Unsubscribe(troubleChanged_);
  // The button exists, and pressed_ is set, only once the notices are built.
  if (built_) parts_.playHere->onClick.Unsubscribe(pressed_);
  // The hold is set on the runtime's keys, not on this scene, so it has to be released here.
  if (holdsKeys_) rt.Keys().SetHeldOff(false);
}

void StoreNoticesScript::PlayHere() { GetRuntime().Claim().PlayHere(); }

void StoreNoticesScript::Follow() {
  Runtime& rt = GetRuntime();
  const ClaimState state = rt.Claim().State();
  std::string trouble = rt.Prefs().Trouble();
  if (!built_) {
    if (state == ClaimState::Playing && trouble.empty()) return;
    built_ = true;
    parts_ = Build(Owner().GetScene(), TroubleFromTop);
    pressed_ = parts_.playHere->onClick.Subscribe(Calling<&StoreNoticesScript::PlayHere>(*this));
  }
  const bool elsewhere = state != ClaimState::Playing;
  const OpenElsewhereWords words = OpenElsewhereWordsFor(state);
  parts_.title->text = words.title;
  parts_.detail->text = words.detail;
  if (parts_.overlay->ActiveSelf() != elsewhere) parts_.overlay->SetActive(elsewhere);
  // Compared with this script's own last request, so going from OpenElsewhere to TakingOver, both
  // true here, changes the words but does not hold the keys again.
  if (holdsKeys_ != elsewhere) rt.Keys().SetHeldOff(elsewhere);
  holdsKeys_ = elsewhere;
  const bool troubled = !trouble.empty();
  // Once trouble clears, the old words stay in the hidden line.
  if (troubled) parts_.troubleText->text = std::move(trouble);
  if (parts_.troubleLine->ActiveSelf() != troubled) parts_.troubleLine->SetActive(troubled);
}

}  // namespace zorvane
