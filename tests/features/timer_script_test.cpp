// The solve timer on a scene of its own: its display and the timer, on a
// UTC clock the test sets. Every state change, the stored records in their
// forms, resuming after a restart, shuffles during a solve, the personal
// best, damaged records, and the averages from a stored history.
#include "features/timer_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/solve_stats.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal_text.h"
#include "platform/core/game_time.h"
#include "platform/core/prefs.h"
#include "platform/core/runtime.h"
#include "platform/core/ui.h"
#include "scenes/timer_display.h"

namespace zorvane {
namespace {

using State = TimerScript::State;

// The last argument fills all seven digits of the fraction, so a start time that lost precision on
// its way through the stored text would no longer equal the one the tests expect.
const DateTime kStart = DateTime::FromParts(2019, 6, 1, 12, 34, 56, 1234567);
constexpr const char* kPuzzle = "Easy";
// The puzzle's name leads each of these four keys, so every puzzle keeps its own start time, last
// solve, best and history in one shared store.
const std::string kStartKey = std::string(kPuzzle) + "-ST-Key-V1.0";
const std::string kLastKey = std::string(kPuzzle) + "-LS-Key-V1.0";
const std::string kBestKey = std::string(kPuzzle) + "-PB-Key-V1.0";
const std::string kHistoryKey = std::string(kPuzzle) + "-History-V1.0";
// No puzzle name here: this marker is shared, and the first puzzle opened sets it for the others
// too.
constexpr const char* kFeatureKey = "Timer-V1.0";
// Stands in for the text of an inactive object, so one comparison checks both whether a text shows
// and what it says.
constexpr const char* kHidden = "(hidden)";

TimeSpan Seconds(double s) { return TimeSpan::FromSeconds(s); }

// The timer's display and the timer on a runtime whose UTC clock stands
// still until the test moves it; the store is the test's, so a second rig
// on it is the game started again.
class TimerRig {
 public:
  // Builds the scene but calls neither InitRegular nor InitPostTutorial. Each test fills the store
  // and chooses the call itself, because what the timer does next depends on the records it finds
  // then.
  explicit TimerRig(PreferenceStore& prefs, const std::string& separator = ".")
      : rt_(clock_, prefs, utc_, display_, 1) {
    // Set before the scene is built, so that no text of the display is formatted with another
    // separator first.
    rt_.SetDecimalSeparator(separator);
    // The builder is what assigns timer_, which is null until the scene has been built. The load
    // and the frames below therefore belong in the constructor, before a test can call timer().
    rt_.Scenes().Register("Timer", [this](Scene& s) {
      SceneObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<UiCanvas>();
      canvas.AddComponent<UiRect>();
      timer_ = &BuildTimerDisplay(s, canvas);
    });
    rt_.Scenes().LoadScene("Timer");
    rt_.RunFrame();
    rt_.RunFrame();
  }

  TimerScript& timer() { return *timer_; }
  ManualUtcClock& utc() { return utc_; }
  // Frames with the board's per-frame call.
  void Frames(int n) {
    // Frames step the runtime's own clock and so move the animations; utc_ stays where it is. A
    // test that wants a later elapsed time must advance utc_ first and then run a frame to have
    // the text rewritten.
    for (int i = 0; i < n; ++i) {
      rt_.RunFrame();
      timer_->ExplicitLateUpdate();
    }
  }
  // Looks at the text object's own flag and not at its parents'. A text under a switched-off
  // toggle therefore still reports its content, which lets the tests read the display while the
  // setting hides it.
  static std::string Shown(const UiText* text) { return text->Owner().ActiveSelf() ? text->text : kHidden; }
  std::string Elapsed() const { return Shown(timer_->ElapsedTimeText); }
  std::string Best() const { return Shown(timer_->PersonalBestText); }
  std::string Ao5() const { return Shown(timer_->Ao5Text); }
  std::string Ao12() const { return Shown(timer_->Ao12Text); }

  // A solve of `seconds` by UTC from the first step to the solving move.
  void Solve(double seconds) {
    // A step starts the clock only while the timer waits for the start. After a solve, or a
    // restart with a stored last solve, the caller must go through Reset and Ready first, or
    // nothing is timed. Negative seconds set the clock back during the solve.
    timer_->StepMade();
    utc_.Advance(Seconds(seconds));
    timer_->MoveMade(true);
  }

 private:
  // Members are built in the order of their declaration and destroyed in reverse. The runtime is
  // constructed from the clocks and the display, so it has to stay below them.
  FixedStepClock clock_{60};
  Display display_{1080, 1920};
  ManualUtcClock utc_{kStart};
  Runtime rt_;
  TimerScript* timer_ = nullptr;
};

// A missing key gives nullopt and not an empty string, so a test can tell a record that was never
// written from one written empty.
std::optional<std::string> Text(const PreferenceStore& prefs, const std::string& key) {
  if (!prefs.HasKey(key)) return std::nullopt;
  return prefs.GetString(key);
}

// Each row has its own store and rig: `store` writes the records, `before` brings the timer to the
// starting state, and `event` is the one call under test.
TEST(Timer, EveryEventMovesTheStateAsTheTableSays) {
  const auto regular = [](TimerScript& t) { t.InitRegular(kPuzzle); };
  const auto running = [](TimerScript& t) {
    t.InitRegular(kPuzzle);
    t.StepMade();
  };
  const auto solved = [](TimerScript& t) {
    t.InitRegular(kPuzzle);
    t.StepMade();
    t.MoveMade(true);
  };
  // For the rows where the Init call is itself the event, so the timer must still be untouched
  // when it comes.
  const std::function<void(TimerScript&)> nothing = [](TimerScript&) {};
  const struct {
    const char* name;
    std::function<void(PreferenceStore&)> store;
    std::function<void(TimerScript&)> before;
    std::function<void(TimerScript&)> event;
    State want;
  } cases[] = {
      {"a stored start time resumes the clock",
       [](PreferenceStore& p) {
         // Without the marker InitRegular takes the store for one from before the timer and waits
         // for a shuffle, as a later row shows. The rows that test other rules set it to keep out
         // of that path.
         p.SetInt(kFeatureKey, 1);
         p.SetString(kStartKey, FormatIsoDate(kStart));
       },
       nothing, regular, State::Active},
      {"a stored last solve waits for a shuffle",
       [](PreferenceStore& p) {
         // With a last solve but no start time the puzzle counts as solved, so a step must not
         // start the clock until a shuffle has completed.
         p.SetInt(kFeatureKey, 1);
         p.SetString(kLastKey, "00:00:12");
       },
       nothing, regular, State::WaitingForScramble},
      {"neither waits for the first step", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, nothing, regular,
       State::WaitingForStart},
      {"records from before the timer wait for a shuffle", [](PreferenceStore&) {}, nothing, regular,
       State::WaitingForScramble},
      {"the tutorial's end waits for the first step", [](PreferenceStore&) {}, nothing,
       [](TimerScript& t) { t.InitPostTutorial(kPuzzle); }, State::WaitingForStart},
      {"waiting for the start, a step starts the clock", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, regular,
       [](TimerScript& t) { t.StepMade(); }, State::Active},
      {"waiting for the start, a solving move alone does nothing", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); },
       regular, [](TimerScript& t) { t.MoveMade(true); }, State::WaitingForStart},
      {"running, the solving move stops the clock", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, running,
       [](TimerScript& t) { t.MoveMade(true); }, State::WaitingForScramble},
      {"running, a move that does not solve", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, running,
       [](TimerScript& t) { t.MoveMade(false); }, State::Active},
      {"running, another step", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, running,
       [](TimerScript& t) { t.StepMade(); }, State::Active},
      {"after a solve, a step does not start the clock", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, solved,
       [](TimerScript& t) { t.StepMade(); }, State::WaitingForScramble},
      {"after a solve, another solving move", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, solved,
       [](TimerScript& t) { t.MoveMade(true); }, State::WaitingForScramble},
      {"running, a shuffle starts", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, running,
       [](TimerScript& t) { t.Reset(); }, State::WaitingForScramble},
      {"waiting for the start, a shuffle starts", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, regular,
       [](TimerScript& t) { t.Reset(); }, State::WaitingForScramble},
      {"after a solve, a shuffle completes", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, solved,
       [](TimerScript& t) { t.Ready(); }, State::WaitingForStart},
      {"running, a shuffle completes", [](PreferenceStore& p) { p.SetInt(kFeatureKey, 1); }, running,
       [](TimerScript& t) { t.Ready(); }, State::WaitingForStart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = MakeMemoryPreferenceStore();
    // The records must be in place before the Init call, which is where the timer picks its state
    // from them.
    c.store(*prefs);
    TimerRig rig(*prefs);
    // The state before any Init call, so a step made that early would not start a solve.
    EXPECT_EQ(rig.timer().GetState(), State::WaitingForScramble);
    c.before(rig.timer());
    c.event(rig.timer());
    EXPECT_EQ(rig.timer().GetState(), c.want);
  }
}

TEST(Timer, RecordsFromBeforeTheTimerCountAsSolved) {
  auto prefs = MakeMemoryPreferenceStore();
  TimerRig rig(*prefs);
  rig.timer().InitRegular(kPuzzle);
  // The fallback of -1 is a value the timer does not store, so a missing marker cannot pass for a
  // stored one.
  EXPECT_EQ(prefs->GetInt(kFeatureKey, -1), 1);
  // The zero solve written here is what makes the puzzle count as solved; it is also the time
  // shown. It is not a best, so that text stays hidden.
  EXPECT_EQ(Text(*prefs, kLastKey), "00:00:00");
  EXPECT_EQ(rig.Elapsed(), "0.00s");
  EXPECT_EQ(rig.Best(), kHidden);
  // The marker is for every puzzle: the next one opened waits for its first step.
  TimerRig hard(*prefs);
  hard.timer().InitRegular("Hard");
  EXPECT_EQ(hard.timer().GetState(), State::WaitingForStart);
  // Because the marker already stands, no zero solve is made up for this puzzle.
  EXPECT_FALSE(prefs->HasKey("Hard-LS-Key-V1.0"));
}

TEST(Timer, TheTutorialsEndStoresOnlyTheMarker) {
  auto prefs = MakeMemoryPreferenceStore();
  // A last solve that InitRegular would show as 12 seconds and answer by waiting for a shuffle.
  // After the tutorial it is left in the store but not used.
  prefs->SetString(kLastKey, "00:00:12");
  TimerRig rig(*prefs);
  rig.timer().InitPostTutorial(kPuzzle);
  EXPECT_EQ(rig.Elapsed(), "0.00s");
  EXPECT_EQ(prefs->GetInt(kFeatureKey, -1), 1);
  // The two are the last solve put in above and the marker: no start time, best or history has
  // been written yet.
  EXPECT_EQ(prefs->Entries().size(), 2u);
  rig.timer().StepMade();
  EXPECT_EQ(rig.timer().GetState(), State::Active);
}

TEST(Timer, ASolveStoresItsRecordsInTheirForms) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(kFeatureKey, 1);
  TimerRig rig(*prefs);
  // A best is recorded only while the timer is shown, so the setting must be on before the solving
  // move.
  rig.timer().ToggleTimer(true);
  rig.timer().InitRegular(kPuzzle);
  rig.timer().StepMade();
  // The start is stored at the first step and not at the end, which is what lets a restarted game
  // pick the solve up again.
  EXPECT_EQ(Text(*prefs, kStartKey), "2019-06-01T12:34:56.1234567Z");
  EXPECT_EQ(rig.timer().CurrentElapsedScale(), TimerScript::MAX_SCALE_ELAPSED);
  rig.utc().Advance(Seconds(12.34));
  rig.Frames(1);
  EXPECT_EQ(rig.Elapsed(), "12.34s");
  // Advances by the remainder, so the whole solve lasts 83.5 seconds and not 12.34 more.
  rig.utc().Advance(Seconds(83.5 - 12.34));
  rig.timer().MoveMade(true);
  // A start time left behind would make the next InitRegular resume a solve that is already
  // finished.
  EXPECT_FALSE(prefs->HasKey(kStartKey));
  // The stored span has seven decimals when there is a fraction and none for whole seconds, as in
  // 00:00:12 elsewhere in these tests.
  EXPECT_EQ(Text(*prefs, kLastKey), "00:01:23.5000000");
  EXPECT_EQ(Text(*prefs, kBestKey), "00:01:23.5000000");
  EXPECT_EQ(Text(*prefs, kHistoryKey), "00:01:23.5000000");
  // From a minute up the display drops the fraction: 83.5 seconds is 1 minute and 23.5 seconds,
  // shown as 23 and not rounded to 24.
  EXPECT_EQ(rig.Elapsed(), "1m 23s");
  EXPECT_EQ(rig.Best(), "1m 23s");
  // The first best pops its text, which settles back to its size.
  EXPECT_EQ(rig.timer().CurrentPersonalScale(), TimerScript::MAX_SCALE_PERSONAL);
  // One frame must leave the scale strictly between its peak and 1, which shows that it shrinks
  // over several frames instead of jumping back.
  rig.Frames(1);
  const float popped = rig.timer().CurrentPersonalScale();
  EXPECT_LT(popped, TimerScript::MAX_SCALE_PERSONAL);
  EXPECT_GT(popped, 1.0f);
  EXPECT_EQ(rig.timer().PersonalBestTransform->LocalScale(), glm::vec3(popped));
  // Enough frames for the animation to end. The comparison is exact, so the scale has to land on 1
  // and not merely come near it.
  rig.Frames(300);
  EXPECT_EQ(rig.timer().CurrentPersonalScale(), 1.0f);
  EXPECT_EQ(rig.timer().PersonalBestTransform->LocalScale(), glm::vec3(1));
  EXPECT_EQ(rig.timer().ElapsedTimeTransform->LocalScale(), glm::vec3(1));
  // The stopped clock shows the solve, however long the player waits.
  rig.utc().Advance(Seconds(600));
  rig.Frames(1);
  EXPECT_EQ(rig.Elapsed(), "1m 23s");
}

TEST(Timer, ASolveLeftRunningGoesOnAfterARestart) {
  auto prefs = MakeMemoryPreferenceStore();
  // The hour is counted back from kStart because every new rig's UTC clock begins there.
  prefs->SetInt(kFeatureKey, 1);
  // Started an hour before the game was opened again.
  prefs->SetString(kStartKey, FormatIsoDate(kStart + Seconds(-3600)));
  TimerRig rig(*prefs);
  rig.timer().InitRegular(kPuzzle);
  EXPECT_EQ(rig.timer().GetState(), State::Active);
  // The start comes from the store and not from the moment of opening, so the hour the game was
  // closed counts towards the solve.
  EXPECT_EQ(rig.timer().StartTime(), kStart + Seconds(-3600));
  EXPECT_EQ(rig.Elapsed(), "1h 00m");
  EXPECT_EQ(rig.timer().CurrentElapsedScale(), TimerScript::MAX_SCALE_ELAPSED);
  rig.utc().Advance(Seconds(30));
  // No step is needed after resuming, since the timer is already active. The solve is 3600 + 30
  // seconds, stored as 01:00:30.
  rig.timer().MoveMade(true);
  EXPECT_EQ(Text(*prefs, kLastKey), "01:00:30");
}

TEST(Timer, AShuffleDuringASolveKeepsItsStartTime) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(kFeatureKey, 1);
  {
    TimerRig rig(*prefs);
    rig.timer().InitRegular(kPuzzle);
    rig.timer().StepMade();
    rig.utc().Advance(Seconds(5));
    rig.Frames(1);
    EXPECT_EQ(rig.Elapsed(), "5.00s");
    // Reset sets the displayed time to zero at once, but leaves the stored start time alone; Ready
    // does not touch it either.
    rig.timer().Reset();
    EXPECT_EQ(rig.Elapsed(), "0.00s");
    EXPECT_EQ(rig.timer().CurrentElapsedScale(), TimerScript::MAX_SCALE_ELAPSED);
    rig.timer().Ready();
    EXPECT_EQ(Text(*prefs, kStartKey), FormatIsoDate(kStart));
    // A solve broken off by a shuffle is not a last solve, so nothing is recorded for it.
    EXPECT_FALSE(prefs->HasKey(kLastKey));
    // The display stays at zero until the next first step.
    rig.utc().Advance(Seconds(5));
    // Ten seconds have now passed since the start time still in the store, and the display must
    // not count from it.
    rig.Frames(1);
    EXPECT_EQ(rig.Elapsed(), "0.00s");
  }
  {
    // Closed before the next first step: the old solve goes on.
    TimerRig again(*prefs);
    // The stored start time alone decides here: nothing in the store says that a shuffle came
    // after it.
    again.timer().InitRegular(kPuzzle);
    EXPECT_EQ(again.timer().GetState(), State::Active);
    EXPECT_EQ(again.timer().StartTime(), kStart);
  }
  {
    // Not closed: the next first step starts a new solve.
    TimerRig rig(*prefs);
    // The start time from the first block is still stored, so this call resumes the old solve;
    // Reset and Ready then end it before the new step.
    rig.timer().InitRegular(kPuzzle);
    rig.timer().Reset();
    rig.timer().Ready();
    rig.utc().Advance(Seconds(42));
    rig.timer().StepMade();
    // The new step overwrites the old start time, after which the earlier solve can no longer be
    // resumed.
    EXPECT_EQ(Text(*prefs, kStartKey), FormatIsoDate(kStart + Seconds(42)));
  }
}

TEST(Timer, OnlyAFasterSolveWithTheTimerShownIsANewBest) {
  const struct {
    const char* name;
    // The best stored before the solve; nullopt leaves the key out, as for a puzzle with no record
    // yet.
    std::optional<const char*> best;
    double solve;
    bool enabled;
    std::optional<const char*> wantBest;
    bool pops;
    const char* lastSolve;
    // Every solve that is not negative enters the history, whether or not it is a best and whether
    // or not the timer is shown. A negative one is still stored as the last solve but kept out of
    // the history, where it would distort the averages.
    std::optional<const char*> history;
  } cases[] = {
      {"equal to the best", "00:00:10", 10, true, "00:00:10", false, "00:00:10", "00:00:10"},
      {"slower", "00:00:10", 11, true, "00:00:10", false, "00:00:11", "00:00:11"},
      {"faster", "00:00:10", 9, true, "00:00:09", true, "00:00:09", "00:00:09"},
      {"faster with the timer off", "00:00:10", 9, false, "00:00:10", false, "00:00:09", "00:00:09"},
      {"the first with the timer off", std::nullopt, 50, false, std::nullopt, false, "00:00:50", "00:00:50"},
      {"the first with the timer on", std::nullopt, 50, true, "00:00:50", true, "00:00:50", "00:00:50"},
      // The clock was set back five seconds during the solve.
      {"negative", "00:00:10", -5, true, "00:00:10", false, "-00:00:05", std::nullopt},
      {"negative with no best yet", std::nullopt, -5, true, std::nullopt, false, "-00:00:05", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = MakeMemoryPreferenceStore();
    prefs->SetInt(kFeatureKey, 1);
    if (c.best) prefs->SetString(kBestKey, *c.best);
    TimerRig rig(*prefs);
    rig.timer().ToggleTimer(c.enabled);
    rig.timer().InitRegular(kPuzzle);
    // Taken after the Init call and before the solve, so the rows without a new best can require
    // that the text did not change, be it a time or hidden.
    const std::string bestShown = rig.Best();
    rig.Solve(c.solve);
    EXPECT_EQ(rig.Elapsed(), TimeText(Seconds(c.solve), "."));
    EXPECT_EQ(Text(*prefs, kLastKey), c.lastSolve);
    // Where the row has nullopt the key must be missing altogether; an empty string would not
    // match.
    EXPECT_EQ(Text(*prefs, kBestKey), c.wantBest ? std::optional<std::string>(*c.wantBest) : std::nullopt);
    EXPECT_EQ(Text(*prefs, kHistoryKey), c.history ? std::optional<std::string>(*c.history) : std::nullopt);
    // Read before any frame runs, while a fresh pop is still at its full scale. Without a new best
    // the scale has never left 1.
    EXPECT_EQ(rig.timer().CurrentPersonalScale(), c.pops ? TimerScript::MAX_SCALE_PERSONAL : 1.0f);
    if (c.pops) {
      EXPECT_EQ(rig.Best(), TimeText(Seconds(c.solve), "."));
    } else {
      EXPECT_EQ(rig.Best(), bestShown);
    }
  }
  // A negative best stored by an older game is no record: the next real solve replaces it.
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(kFeatureKey, 1);
  // Taken at its value, -5 seconds would be below every real solve and no new best could follow.
  // Read as absent, it lets the 30 second solve below become the record.
  prefs->SetString(kBestKey, "-00:00:05");
  TimerRig rig(*prefs);
  rig.timer().ToggleTimer(true);
  ::testing::internal::CaptureStderr();
  rig.timer().InitRegular(kPuzzle);
  // The warning goes to the error stream and names the key, so the log tells which record was
  // passed over.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(kBestKey), std::string::npos);
  EXPECT_EQ(rig.Best(), kHidden);
  rig.Solve(30);
  EXPECT_EQ(Text(*prefs, kBestKey), "00:00:30");
}

// Searches on from one character after each match, so overlapping matches count separately: "aa"
// is found twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(Timer, AStoredRecordThatDoesNotReadIsTakenAsAbsentAndSaidOnce) {
  const struct {
    const char* name;
    std::function<void(PreferenceStore&)> store;
    // The key the warning must name. The other records of the row are sound and must be used as
    // usual, such as the 12 second last solve beside a truncated start time.
    std::string badKey;
    State want;
    // An unreadable last solve hides the elapsed text, whereas a missing one shows zero. In both
    // cases the timer waits for the first step.
    const char* elapsed;
    const char* best;
  } cases[] = {
      {"a start time that is no date", [](PreferenceStore& p) { p.SetString(kStartKey, "yesterday"); }, kStartKey,
       State::WaitingForStart, "0.00s", kHidden},
      {"a truncated start time, with a last solve",
       [](PreferenceStore& p) {
         p.SetString(kStartKey, "2026-01-01T00:00:0");
         p.SetString(kLastKey, "00:00:12");
       },
       kStartKey, State::WaitingForScramble, "12.00s", kHidden},
      {"a last solve that is no span", [](PreferenceStore& p) { p.SetString(kLastKey, "12 seconds"); }, kLastKey,
       State::WaitingForStart, kHidden, kHidden},
      {"a last solve stored as a number", [](PreferenceStore& p) { p.SetInt(kLastKey, 12); }, kLastKey,
       State::WaitingForStart, kHidden, kHidden},
      {"a personal best cut short", [](PreferenceStore& p) { p.SetString(kBestKey, "00:00:1"); }, kBestKey,
       State::WaitingForStart, "0.00s", kHidden},
      {"a personal best from a later version", [](PreferenceStore& p) { p.SetString(kBestKey, "v2:9.5"); }, kBestKey,
       State::WaitingForStart, "0.00s", kHidden},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = MakeMemoryPreferenceStore();
    prefs->SetInt(kFeatureKey, 1);
    c.store(*prefs);
    // Taken before the timer exists, so anything added or removed while reading shows as a
    // different number of entries.
    const std::vector<PrefEntry> before = prefs->Entries();
    TimerRig rig(*prefs);
    rig.timer().ToggleTimer(true);
    ::testing::internal::CaptureStderr();
    rig.timer().InitRegular(kPuzzle);
    // Several frames are run inside the capture, so a warning repeated on each frame would raise
    // the count above one.
    rig.Frames(3);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, c.badKey), 1u) << log;
    EXPECT_EQ(rig.timer().GetState(), c.want);
    EXPECT_EQ(rig.Elapsed(), c.elapsed);
    EXPECT_EQ(rig.Best(), c.best);
    // The largest span stands for having no best, so any real solve is faster and no separate case
    // for the first one is needed in the comparison.
    EXPECT_EQ(rig.timer().PersonalBest(), TimeSpan::Max());
    // Nothing is lost by reading: the damaged text stays until a record replaces it.
    const std::vector<PrefEntry> after = prefs->Entries();
    EXPECT_EQ(after.size(), before.size());
    // The timer works on: a solve from a fresh start is timed and is the best.
    rig.timer().Reset();
    // Reset and Ready bring every row, whether it waits for a shuffle or for the start, to the
    // state in which a step starts the clock.
    rig.timer().Ready();
    rig.Solve(20);
    EXPECT_EQ(Text(*prefs, kLastKey), "00:00:20");
    EXPECT_EQ(Text(*prefs, kBestKey), "00:00:20");
    EXPECT_EQ(rig.Best(), "20.00s");
  }
}

// One solve for each whole second from first to last, both included, with the oldest in front.
// HistoryOf(10, 13) holds four solves: 10, 11, 12 and 13 seconds.
std::string HistoryOf(int first, int last) {
  std::vector<TimeSpan> solves;
  for (int s = first; s <= last; ++s) solves.push_back(Seconds(s));
  return FormatSolveHistory(solves);
}

TEST(Timer, TheAveragesComeFromTheStoredHistory) {
  const struct {
    const char* name;
    std::optional<std::string> history;
    // The last five solves without their fastest and slowest, averaged. For 10, 20, 11, 12, 13 the
    // 10 and 20 go and (11 + 12 + 13) / 3 is 12. With fewer than five the text is hidden.
    const char* ao5;
    // The same over the last twelve. For 1 to 11 and 100 seconds, 1 and 100 go, and the rest add
    // up to 65, a tenth of which is 6.50. For 120 to 129 the mean is 124.5, shown as 2m 04s since
    // minutes drop the fraction.
    const char* ao12;
    // One warning per history and not per entry: the last row has two unreadable entries, x and an
    // empty one, yet expects a single message.
    size_t warnings;
  } cases[] = {
      {"no history", std::nullopt, kHidden, kHidden, 0},
      {"four solves", HistoryOf(10, 13), kHidden, kHidden, 0},
      {"exactly five", "00:00:10;00:00:20;00:00:11;00:00:12;00:00:13", "ao5 12.00s", kHidden, 0},
      {"exactly twelve", HistoryOf(1, 11) + ";00:01:40", "ao5 10.00s", "ao12 6.50s", 0},
      // 126 … 130 without 126 and 130; 119 … 130 without 119 and 130.
      {"more than a hundred", HistoryOf(1, 130), "ao5 2m 08s", "ao12 2m 04s", 0},
      {"unreadable entries are skipped", "00:00:10;x;00:00:11;00:00:12;;00:00:13;00:00:14", "ao5 12.00s", kHidden, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prefs = MakeMemoryPreferenceStore();
    prefs->SetInt(kFeatureKey, 1);
    if (c.history) prefs->SetString(kHistoryKey, *c.history);
    TimerRig rig(*prefs);
    rig.timer().ToggleTimer(true);
    ::testing::internal::CaptureStderr();
    rig.timer().InitRegular(kPuzzle);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(log, kHistoryKey), c.warnings) << log;
    EXPECT_EQ(rig.Ao5(), c.ao5);
    EXPECT_EQ(rig.Ao12(), c.ao12);
  }
}

TEST(Timer, EachSolveAddsToTheHistoryAndTheAverages) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(kFeatureKey, 1);
  // Four solves, one short of the first average, so the next solve is the one that must make it
  // appear.
  prefs->SetString(kHistoryKey, "00:00:10;00:00:11;00:00:12;00:00:13");
  TimerRig rig(*prefs);
  rig.timer().InitRegular(kPuzzle);
  EXPECT_EQ(rig.Ao5(), kHidden);
  // Timed with the timer hidden all the same.
  rig.Solve(30);
  EXPECT_EQ(Text(*prefs, kHistoryKey), "00:00:10;00:00:11;00:00:12;00:00:13;00:00:30");
  // Of 10, 11, 12, 13 and 30 seconds, 10 and 30 are dropped and the mean of the other three is 12.
  EXPECT_EQ(rig.Ao5(), "ao5 12.00s");
  // A full history drops its oldest solve.
  prefs->SetString(kHistoryKey, HistoryOf(1, 100));
  // A new rig is needed because the history was replaced in the store directly, and it is read in
  // the Init call.
  TimerRig full(*prefs);
  full.timer().InitRegular(kPuzzle);
  // The solve above left a last solve in the store, so this timer waits for a shuffle and would
  // ignore the step in Solve.
  full.timer().Reset();
  full.timer().Ready();
  full.Solve(101);
  const SolveHistory h = ReadSolveHistory(*Text(*prefs, kHistoryKey));
  // Asserted and not merely expected, since front and back below must not be called on an empty
  // list. With 1 to 100 stored and 101 added, the 1 drops out and 2 to 101 remain.
  ASSERT_EQ(h.solves.size(), SOLVE_HISTORY_LIMIT);
  EXPECT_EQ(h.solves.front(), Seconds(2));
  EXPECT_EQ(h.solves.back(), Seconds(101));
}

TEST(Timer, AfterTheTutorialASolveAddsToAHistoryKeptFromBefore) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetString(kHistoryKey, "00:00:10");
  TimerRig rig(*prefs);
  // Unlike the last solve, the stored history is taken over here. If it were not, the solve below
  // would be written as the only entry.
  rig.timer().InitPostTutorial(kPuzzle);
  rig.Solve(20);
  EXPECT_EQ(Text(*prefs, kHistoryKey), "00:00:10;00:00:20");
}

TEST(Timer, TheSettingShowsAndHidesTheDisplayButTheClockRunsOn) {
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetInt(kFeatureKey, 1);
  TimerRig rig(*prefs);
  SceneObject& toggle = *rig.timer().TimerToggle;
  // The display is off until ToggleTimer is called, which is why tests that need a best switch it
  // on first.
  EXPECT_FALSE(toggle.ActiveSelf());
  rig.timer().ToggleTimer(true);
  EXPECT_TRUE(rig.timer().TimerEnabled());
  EXPECT_TRUE(toggle.ActiveSelf());
  rig.timer().InitRegular(kPuzzle);
  rig.timer().StepMade();
  rig.timer().ToggleTimer(false);
  EXPECT_FALSE(toggle.ActiveSelf());
  // The text is hidden through the toggle above it and not by its own flag, so Elapsed() below can
  // still read it.
  EXPECT_FALSE(rig.timer().ElapsedTimeText->Owner().ActiveInHierarchy());
  rig.utc().Advance(Seconds(3));
  rig.Frames(1);
  EXPECT_EQ(rig.Elapsed(), "3.00s");
  rig.timer().MoveMade(true);
  EXPECT_EQ(Text(*prefs, kLastKey), "00:00:03");
  // What counts is the setting at the solving move: the timer was on when this solve began, but
  // off when it ended, so no best is stored.
  EXPECT_FALSE(prefs->HasKey(kBestKey));
}

TEST(Timer, ShowsDecimalsWithTheLocalesSeparator) {
  // Gives nothing when the system lacks the locale. The test is then skipped, since a missing
  // locale says nothing about the timer.
  const std::optional<std::string> comma = LocaleDecimalSeparator("de_DE.UTF-8");
  if (!comma) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  ASSERT_EQ(*comma, ",");
  auto prefs = MakeMemoryPreferenceStore();
  prefs->SetString(kHistoryKey, "00:00:10;00:00:11;00:00:12.5000000;00:00:13;00:00:14");
  TimerRig rig(*prefs, *comma);
  rig.timer().ToggleTimer(true);
  // Chosen over InitRegular because the store has no marker: here the timer waits for the first
  // step straight away, and the solve can follow without a shuffle.
  rig.timer().InitPostTutorial(kPuzzle);
  EXPECT_EQ(rig.Elapsed(), "0,00s");
  rig.Solve(59.996);
  // The form is chosen by the unrounded time: 59.996 is under a minute, so it keeps its two
  // decimals and rounds to 60,00 instead of turning into minutes.
  EXPECT_EQ(rig.Elapsed(), "60,00s");
  EXPECT_EQ(rig.Best(), "60,00s");
  // The stored forms never follow the locale.
  EXPECT_EQ(Text(*prefs, kLastKey), "00:00:59.9960000");
  // The last five are now 11, 12.5, 13, 14 and 59.996. Without 11 and 59.996 the sum is 39.5, and
  // a third of it is 13.1667, rounded to 13,17.
  EXPECT_EQ(rig.Ao5(), "ao5 13,17s");
}

}  // namespace
}  // namespace zorvane
