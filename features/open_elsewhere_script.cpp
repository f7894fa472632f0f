// Showing the claim's state, and passing Play here on to it.
#include "features/open_elsewhere_script.h"

#include "platform/core/keyboard.h"
#include "platform/core/log.h"
#include "platform/core/ui.h"

namespace zorvane {

// Both Playing and a value with no case give empty strings rather than null, so Follow can assign
// the words unchecked.
OpenElsewhereWords OpenElsewhereWordsFor(ClaimState state) {
  switch (state) {
    case ClaimState::Playing: return {"", ""};
    case ClaimState::OpenElsewhere:
      return {"Zorvane is already open", "It is being played in another window. Play here to go on with it here."};
    case ClaimState::TakingOver:
      return {"Zorvane is already open", "Waiting for the other window to save its game."};
    case ClaimState::TakenOver:
      return {"Zorvane is now open elsewhere",
              "Another window took the game over. What you do here is not saved. Play here to take it back."};
  }
  return {"", ""};
}

void OpenElsewhereScript::Created() {
  // Keys is left out of this check because the overlay works without a keyboard; each later use
  // tests it.
  if (!Claim || !Overlay || !Title || !Detail || !PlayHereButton) {
    LogError("ui: ", Owner().Name(), " is missing its claim or parts; another game on the store will not be shown");
    // A null Claim makes OnDestroy return early, before it touches subscriptions never made or a
    // missing button.
    Claim = nullptr;
    return;
  }
  changed_ = Claim->OnStateChanged.Subscribe([this] { Follow(); });
  pressed_ = PlayHereButton->onClick.Subscribe([this] { Claim->PlayHere(); });
  // Applies the state the claim is already in, without waiting for a change.
  Follow();
}

void OpenElsewhereScript::OnDestroy() {
  if (!Claim) return;
  Claim->OnStateChanged.Unsubscribe(changed_);
  PlayHereButton->onClick.Unsubscribe(pressed_);
  // Destroyed while the overlay shows, the script must release the keys itself, since Follow no
  // longer runs.
  if (holdsKeys_ && Keys) Keys->SetHeldOff(false);
}

void OpenElsewhereScript::Follow() {
  const ClaimState state = Claim->State();
  const bool shown = state != ClaimState::Playing;
  const OpenElsewhereWords words = OpenElsewhereWordsFor(state);
  Title->text = words.title;
  Detail->text = words.detail;
  if (Overlay->ActiveSelf() != shown) Overlay->SetActive(shown);
  // Calls the keyboard only when shown flips: a first Follow in Playing finds holdsKeys_ false and
  // leaves it alone.
  if (Keys && holdsKeys_ != shown) Keys->SetHeldOff(shown);
  holdsKeys_ = shown;
}

}  // namespace zorvane
