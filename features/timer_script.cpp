// The timer's states, its stored records and its display.
#include "features/timer_script.h"

#include <cinttypes>
#include <cstdio>
#include <optional>

#include "features/solve_stats.h"
#include "platform/core/decimal_text.h"
#include "platform/core/ease.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/quoted.h"
#include "platform/core/runtime.h"

namespace zorvane {

std::string TimeText(TimeSpan time, std::string_view separator) {
  // Every form fits the string's own buffer, so showing a time every frame
  // asks nothing of the heap.
  char buffer[40];
  if (time.Days() >= 1) {
    std::snprintf(buffer, sizeof buffer, "%" PRId64 "d %02dh", time.Days(), time.Hours());
  } else if (time.Hours() >= 1) {
    std::snprintf(buffer, sizeof buffer, "%dh %02dm", time.Hours(), time.Minutes());
  } else if (time.Minutes() >= 1) {
    std::snprintf(buffer, sizeof buffer, "%dm %02ds", time.Minutes(), time.Seconds());
  } else {
    std::string text = TwoDecimalText(time.TotalSeconds(), separator);
    text += 's';
    return text;
  }
  return buffer;
}

namespace {

// A stored record this timer cannot read is said once, with what it holds.
void WarnUnreadable(const std::string& key, const std::string& text, const char* what) {
  LogWarn("timer: the stored ", what, " under ", Quoted(key), " is ", Quoted(text),
          ", which is not one; the timer goes on as if it were not stored (the stored text is kept)");
}

void SetActive(SceneObject* object, bool active) {
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void SetText(UiText& text, std::string value) {
  if (text.text != value) text.text = std::move(value);
}

}  // namespace

void TimerScript::InitBase(const std::string& prefixKey) {
  startTimeKey = prefixKey + START_TIME_KEY_SUFFIX;
  personalBestKey = prefixKey + PERSONAL_BEST_KEY_SUFFIX;
  lastSolveKey = prefixKey + LAST_SOLVE_KEY_SUFFIX;
  historyKey = prefixKey + HISTORY_KEY_SUFFIX;
  historyLoaded = false;
}

void TimerScript::InitRegular(const std::string& prefixKey) {
  InitBase(prefixKey);
  PreferenceStore& prefs = GetRuntime().Prefs();
  // Records made before the timer existed: the last solve counts as done,
  // so timing starts after the next shuffle.
  if (!prefs.HasKey(FEATURE_KEY)) {
    prefs.SetInt(FEATURE_KEY, 1);
    prefs.SetString(lastSolveKey, FormatSpan(TimeSpan::Zero()));
  }
  // A stored value that does not read is taken as not stored, and said so;
  // the text it would have set is left alone rather than showing garbage.
  std::optional<DateTime> storedStart;
  if (prefs.HasKey(startTimeKey)) {
    const std::string text = prefs.GetString(startTimeKey);
    storedStart = ParseIsoDate(text);
    if (!storedStart) WarnUnreadable(startTimeKey, text, "start time");
  }
  std::optional<TimeSpan> storedLastSolve;
  bool lastSolveStored = false;
  if (!storedStart && prefs.HasKey(lastSolveKey)) {
    const std::string text = prefs.GetString(lastSolveKey);
    storedLastSolve = ParseSpan(text);
    lastSolveStored = true;
    if (!storedLastSolve) WarnUnreadable(lastSolveKey, text, "last solve time");
  }
  if (storedStart) {
    state = State::Active;
    startTime = *storedStart;
    UpdateElapsedTime();
    ScaleElapsed(MAX_SCALE_ELAPSED);
  } else if (storedLastSolve) {
    state = State::WaitingForScramble;
    ShowTimeText(ElapsedTimeText, *storedLastSolve);
  } else {
    state = State::WaitingForStart;
    if (!lastSolveStored) ShowTimeText(ElapsedTimeText, TimeSpan::Zero());
  }
  if (prefs.HasKey(personalBestKey)) {
    const std::string text = prefs.GetString(personalBestKey);
    const std::optional<TimeSpan> best = ParseSpan(text);
    // A negative best is a clock set back during a solve, not a record: left
    // standing, no real solve could ever beat it.
    if (best && *best >= TimeSpan::Zero()) {
      personalBest = *best;
      ShowTimeText(PersonalBestText, personalBest);
    } else {
      WarnUnreadable(personalBestKey, text, best ? "personal best (negative)" : "personal best");
    }
  }
  LoadHistory();
}

void TimerScript::InitPostTutorial(const std::string& prefixKey) {
  InitBase(prefixKey);
  state = State::WaitingForStart;
  ShowTimeText(ElapsedTimeText, TimeSpan::Zero());
  GetRuntime().Prefs().SetInt(FEATURE_KEY, 1);
}

void TimerScript::ToggleTimer(bool enabled) {
  timerEnabled = enabled;
  SetActive(TimerToggle, enabled);
}

void TimerScript::ExplicitLateUpdate() {
  UpdateTextScales();
  if (state == State::Active) UpdateElapsedTime();
}

void TimerScript::Reset() {
  state = State::WaitingForScramble;
  ShowTimeText(ElapsedTimeText, TimeSpan::Zero());
  ScaleElapsed(MAX_SCALE_ELAPSED);
}

void TimerScript::Ready() {
  state = State::WaitingForStart;
  GetRuntime().Prefs().DeleteKey(lastSolveKey);
}

void TimerScript::StepMade() {
  if (state == State::WaitingForStart) StartTimer();
}

void TimerScript::MoveMade(bool isSolved) {
  if (state == State::Active && isSolved) StopTimer();
}

void TimerScript::StartTimer() {
  state = State::Active;
  startTime = GetRuntime().Utc().Now();
  GetRuntime().Prefs().SetString(startTimeKey, FormatIsoDate(startTime));
  ScaleElapsed(MAX_SCALE_ELAPSED);
}

void TimerScript::StopTimer() {
  state = State::WaitingForScramble;
  const TimeSpan elapsed = GetRuntime().Utc().Now() - startTime;
  ShowTimeText(ElapsedTimeText, elapsed);
  PreferenceStore& prefs = GetRuntime().Prefs();
  prefs.DeleteKey(startTimeKey);
  prefs.SetString(lastSolveKey, FormatSpan(elapsed));
  // A negative time (the clock was set back during the solve) is shown and
  // kept as the last solve, as it was measured, but it is no record.
  if (elapsed < TimeSpan::Zero()) return;
  RecordSolve(elapsed);
  if (!timerEnabled) return;
  if (elapsed < personalBest) {
    personalBest = elapsed;
    prefs.SetString(personalBestKey, FormatSpan(personalBest));
    ShowTimeText(PersonalBestText, personalBest);
    ScalePersonal(MAX_SCALE_PERSONAL);
  }
}

void TimerScript::UpdateElapsedTime() { ShowTimeText(ElapsedTimeText, GetRuntime().Utc().Now() - startTime); }

void TimerScript::ShowTimeText(UiText* text, TimeSpan time) {
  if (!text) return;
  SetActive(&text->Owner(), true);
  SetText(*text, TimeText(time, GetRuntime().DecimalSeparator()));
}

void TimerScript::UpdateTextScales() {
  const float delta = GetRuntime().DeltaTime();
  ScalePersonal(Ease(currentPersonalScale, 1, delta, SCALE_RATE));
  ScaleElapsed(Ease(currentElapsedScale, 1, delta, SCALE_RATE));
  UpdateTextScale(PersonalBestTransform, currentPersonalScale);
  UpdateTextScale(ElapsedTimeTransform, currentElapsedScale);
}

void TimerScript::UpdateTextScale(SceneObject* textTransform, float newScale) {
  if (textTransform && textTransform->LocalScale() != glm::vec3(newScale))
    textTransform->SetLocalScale(glm::vec3(newScale));
}

void TimerScript::LoadHistory() {
  PreferenceStore& prefs = GetRuntime().Prefs();
  solves.clear();
  historyLoaded = true;
  if (prefs.HasKey(historyKey)) {
    const std::string text = prefs.GetString(historyKey);
    SolveHistory history = ReadSolveHistory(text);
    if (history.unreadable > 0)
      LogWarn("timer: ", history.unreadable, " of the solves stored under ", Quoted(historyKey), " in ", Quoted(text),
              " cannot be read; they are left out of the averages, and of the history when the next solve is added");
    for (const TimeSpan solve : history.solves) AddSolve(solves, solve);
  }
  ShowAverages();
}

void TimerScript::RecordSolve(TimeSpan elapsed) {
  // After the tutorial nothing was read yet; a history kept from before is added to, never replaced.
  if (!historyLoaded) LoadHistory();
  AddSolve(solves, elapsed);
  GetRuntime().Prefs().SetString(historyKey, FormatSolveHistory(solves));
  ShowAverages();
}

void TimerScript::ShowAverages() {
  ShowAverage(Ao5Text, "ao5 ", 5);
  ShowAverage(Ao12Text, "ao12 ", 12);
}

void TimerScript::ShowAverage(UiText* text, const char* label, size_t count) {
  if (!text) return;
  const std::optional<TimeSpan> mean = TrimmedMean(solves, count);
  SetActive(&text->Owner(), mean.has_value());
  if (mean) SetText(*text, label + TimeText(*mean, GetRuntime().DecimalSeparator()));
}

}  // namespace zorvane
