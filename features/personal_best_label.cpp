// Reads the best as the menu appears, so a solve made since the last visit shows.
#include "features/personal_best_label.h"

#include <optional>

#include "features/timer_script.h"
#include "platform/core/datetime.h"
#include "platform/core/prefs.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"

namespace zorvane {

void PersonalBestLabel::Created() {
  if (!Text) return;
  const PreferenceStore& prefs = GetRuntime().Prefs();
  const std::string key = PuzzleKey + TimerScript::PERSONAL_BEST_KEY_SUFFIX;
  std::optional<TimeSpan> best;
  if (prefs.HasKey(key)) best = ParseSpan(prefs.GetString(key));
  // The timer itself ignores a negative best (a clock set back), and so does the menu.
  if (!best || *best < TimeSpan::Zero()) {
    Text->Owner().SetActive(false);
    return;
  }
  Text->Owner().SetActive(true);
  Text->text = "Best " + TimeText(*best, GetRuntime().DecimalSeparator());
}

}  // namespace zorvane
