// Following the store's trouble.
#include "features/store_trouble_script.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/ui.h"

namespace zorvane {

// Follow copies the store's trouble into the line, run once here for trouble that already stands
// and then on each change.
void StoreTroubleScript::Created() {
  if (!Store || !Text || !Line) {
    LogError("ui: ", Owner().Name(), " is missing its store or parts; trouble with the store is told only in the log");
    // OnDestroy takes a null Store to mean nothing was subscribed, even if only Text or Line was
    // missing.
    Store = nullptr;
    return;
  }
  changed_ = Store->OnTroubleChanged.Subscribe([this] { Follow(); });
  Follow();
}

void StoreTroubleScript::OnDestroy() {
  if (Store) Store->OnTroubleChanged.Unsubscribe(changed_);
}

void StoreTroubleScript::Follow() {
  std::string trouble = Store->Trouble();
  // Read before the move, which leaves the string's content unspecified.
  const bool shown = !trouble.empty();
  if (shown) Text->text = std::move(trouble);
  if (Line->ActiveSelf() != shown) Line->SetActive(shown);
}

}  // namespace zorvane
