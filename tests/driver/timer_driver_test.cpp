// The solve timer through the game binary: the first step of a solve starts
// the clock at that frame's instant, the solving drag stops it and stores the
// records, a stored start time resumes it, a clock set back gives a negative
// time that is no record, and the settings panel's switch shows and hides it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "features/timer_script.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal_text.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::Json;
using testing::JsonReader;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::zorvane::testing::StartTapReplay;
using ::zorvane::testing::TestFolder;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr const char* kUtc = "2019-06-01T12:34:56.1234567Z";
// The drag starts here, once the start overlay has gone, and moves every SAMPLE seconds.
constexpr double kDragStart = 0.5;
constexpr double kSample = 0.05;
constexpr int kSamples = 8;

struct Board {
  const char* scene;
  const char* saveKey;
  const char* puzzle;
};

std::string Key(const Board& b, const char* suffix) { return std::string(b.puzzle) + suffix; }

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

// The UTC instant of a frame: the start plus the frame's game time, to the whole tick.
DateTime InstantOf(double gameTime) {
  const auto nanos = static_cast<int64_t>(std::llround(gameTime * 1e9));
  return *ParseIsoDate(kUtc) + TimeSpan{nanos / 100};
}

class TimerDriver : public ::testing::TestWithParam<Board> {
 protected:
  // One run on a fresh store, after the start tap and `replay`.
  // With `keepStore` the run goes on from the store the last one left, as the game started again.
  Json Run(const std::string& replay, double seconds, std::vector<std::string> args = {}, bool keepStore = false) {
    if (!keepStore) fs::remove(dir_ / "prefs.sqlite");
    const fs::path dump = dir_ / "state.json";
    std::ofstream(dir_ / "replay.txt") << StartTapReplay(kWidth, kHeight) << replay;
    std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam().scene +
                          " --prefs " + ShellQuote((dir_ / "prefs.sqlite").string()) + " --replay " +
                          ShellQuote((dir_ / "replay.txt").string()) + " --seconds " + Seconds(seconds) +
                          " --dump-state " + ShellQuote(dump.string()) + " --utc " + kUtc +
                          " --set v1.0-tutorial=1 --set Timer-V1.0=1";
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " >/dev/null 2>" + ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }

  static std::optional<std::string> Pref(const Json& state, const std::string& key) {
    const Json* v = state.Find("prefs")->Find(key);
    if (!v) return std::nullopt;
    return v->IsString() ? v->Str() : std::to_string(std::llround(v->Number()));
  }
  static std::string TimerState(const Json& state) { return state.Find("timer")->Find("state")->Str(); }
  static const Json* Element(const Json& state, const std::string& name) {
    for (const Json& e : state.Find("ui")->Array())
      if (e.Find("name")->Str() == name) return &e;
    ADD_FAILURE() << "no element " << name;
    return nullptr;
  }
  static std::string Shown(const Json& state, const std::string& name) {
    const Json* e = Element(state, name);
    if (!e || !e->Find("active")->Bool()) return "(hidden)";
    return e->Find("text")->Str();
  }
  static glm::vec2 Centre(const Json& state, const std::string& name) {
    const Json* e = Element(state, name);
    if (!e) return {};
    const auto& r = e->Find("rect")->Array();
    return {r.at(0).Number() + r.at(2).Number() / 2, r.at(1).Number() + r.at(3).Number() / 2};
  }

  // The drag along the shortest horizontal row of five slots or more, from
  // its middle slot 1.6 spacings clockwise, as replay lines: one step of the row.
  // With `solvedBy` the stored arrangement is that row one step back, so the drag solves it.
  void ReadBoard() {
    const fs::path layoutFile = dir_ / "layout.json";
    const std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam().scene +
                                " --set v1.0-tutorial=1 --seconds 0 --dump-layout " + ShellQuote(layoutFile.string()) +
                                " >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto layout = JsonReader::Parse(ReadFile(layoutFile));
    ASSERT_TRUE(layout);
    std::vector<glm::vec2> screen;
    for (const Json& s : layout->Find("slots")->Array()) {
      const auto& p = s.Find("screen")->Array();
      screen.push_back({p.at(0).Number(), p.at(1).Number()});
      solved_.push_back(static_cast<int>(s.Find("default")->Number()));
    }
    std::vector<int> ring;
    for (const Json& c : layout->Find("chains")->Array()) {
      if (c.Find("type")->Str() != "LeftRight" || c.Find("ring")->Array().size() < 5) continue;
      if (!ring.empty() && c.Find("ring")->Array().size() >= ring.size()) continue;
      ring.clear();
      for (const Json& id : c.Find("ring")->Array()) ring.push_back(static_cast<int>(id.Number()));
    }
    ASSERT_FALSE(ring.empty());
    const glm::vec2 first = screen.at(static_cast<size_t>(ring.front()));
    const glm::vec2 last = screen.at(static_cast<size_t>(ring.back()));
    const glm::vec2 along =
        glm::normalize(last - first) * (glm::distance(first, last) / static_cast<float>(ring.size() - 1));
    dragFrom_ = screen.at(static_cast<size_t>(ring[ring.size() / 2]));
    dragAlong_ = along;
    drag_ = DragAt(kDragStart);
    // One clockwise step carries ring slot i's piece to slot i + 1; one step back is the other way.
    std::vector<int> back = solved_;
    for (size_t i = 0; i < ring.size(); ++i)
      back[static_cast<size_t>(ring[(i + ring.size() - 1) % ring.size()])] = solved_[static_cast<size_t>(ring[i])];
    for (size_t i = 0; i < back.size(); ++i) oneStepAway_ += (i ? "-" : "") + std::to_string(back[i]);
  }
  // The drag, its finger down at `start`.
  std::string DragAt(double start) const {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f down %.3f %.3f\n", start, dragFrom_.x, dragFrom_.y);
    std::string drag = line;
    glm::vec2 at = dragFrom_;
    for (int i = 1; i <= kSamples; ++i) {
      at = dragFrom_ + dragAlong_ * (1.6f * static_cast<float>(i) / kSamples);
      std::snprintf(line, sizeof line, "%.3f move %.3f %.3f\n", start + kSample * i, at.x, at.y);
      drag += line;
    }
    std::snprintf(line, sizeof line, "%.3f up %.3f %.3f\n", start + kSample * (kSamples + 1), at.x, at.y);
    return drag + line;
  }
  static double SampleTime(int i) { return kDragStart + kSample * i; }
  static double ReleaseTime() { return SampleTime(kSamples) + kSample; }
  std::vector<std::string> OneStepAway() const {
    return {"--set-text", std::string(GetParam().saveKey) + "=" + oneStepAway_};
  }

  void SetUp() override { ReadBoard(); }
  std::string Shuffle(double fanTap, double press, double* idle);

  TestFolder dir_;
  std::string drag_;  // at kDragStart
  glm::vec2 dragFrom_{0}, dragAlong_{0};
  glm::vec2 reference_{0}, shuffleButton_{0};
  std::vector<int> solved_;
  std::string oneStepAway_;
};

TEST_P(TimerDriver, TheFirstStepStartsTheClockAtThatFramesInstant) {
  const Board& b = GetParam();
  // The sample whose frame makes the step: the first run that ends there with a start time stored.
  std::optional<double> stepTime;
  for (int i = 1; i <= kSamples && !stepTime; ++i) {
    const Json state = Run(drag_, SampleTime(i));
    if (Pref(state, Key(b, "-ST-Key-V1.0"))) {
      stepTime = state.Find("time")->Number();
      EXPECT_EQ(TimerState(state), "Active");
      EXPECT_EQ(Pref(state, Key(b, "-ST-Key-V1.0")), FormatIsoDate(InstantOf(*stepTime)));
    }
  }
  ASSERT_TRUE(stepTime) << "the drag made no step";
  // The frame before it still waits.
  const Json before = Run(drag_, *stepTime - 0.02);
  EXPECT_LT(before.Find("time")->Number(), *stepTime);
  EXPECT_EQ(TimerState(before), "WaitingForStart");
  EXPECT_FALSE(Pref(before, Key(b, "-ST-Key-V1.0")));
  // The board is not solved by the step, so the clock runs on.
  const Json later = Run(drag_, ReleaseTime() + 1);
  EXPECT_EQ(TimerState(later), "Active");
  EXPECT_EQ(Pref(later, Key(b, "-ST-Key-V1.0")), FormatIsoDate(InstantOf(*stepTime)));
  EXPECT_FALSE(Pref(later, Key(b, "-LS-Key-V1.0")));
}

TEST_P(TimerDriver, TheSolvingDragStopsTheClockAndStoresTheRecords) {
  const Board& b = GetParam();
  std::vector<std::string> args = OneStepAway();
  args.insert(args.end(), {"--set", "v1.0-timer=1"});
  const Json solved = Run(drag_, ReleaseTime() + 0.5, args);
  EXPECT_TRUE(solved.Find("board")->Find("solved")->Bool());
  EXPECT_EQ(TimerState(solved), "WaitingForScramble");
  EXPECT_TRUE(solved.Find("timer")->Find("enabled")->Bool());
  EXPECT_FALSE(Pref(solved, Key(b, "-ST-Key-V1.0")));
  const std::optional<std::string> last = Pref(solved, Key(b, "-LS-Key-V1.0"));
  ASSERT_TRUE(last);
  const std::optional<TimeSpan> time = ParseSpan(*last);
  ASSERT_TRUE(time) << *last;
  // From a step during the drag to its release.
  EXPECT_GT(*time, TimeSpan::Zero());
  EXPECT_LE(*time, TimeSpan::FromSeconds(ReleaseTime() - kDragStart));
  EXPECT_EQ(Pref(solved, Key(b, "-PB-Key-V1.0")), last);
  EXPECT_EQ(Pref(solved, Key(b, "-History-V1.0")), last);
  EXPECT_EQ(Shown(solved, "ElapsedTimeText"), TimeText(*time, "."));
  EXPECT_EQ(Shown(solved, "PersonalBestText"), TimeText(*time, "."));

  // A solve equal to the best leaves it as it was stored, here in a longer form of the same time.
  const std::string sameBest = "0." + *last;
  ASSERT_EQ(ParseSpan(sameBest), time);
  std::vector<std::string> equal = args;
  equal.insert(equal.end(), {"--set-text", Key(b, "-PB-Key-V1.0") + "=" + sameBest});
  EXPECT_EQ(Pref(Run(drag_, ReleaseTime() + 0.5, equal), Key(b, "-PB-Key-V1.0")), sameBest);

  // With the timer off the solve is stored, and never becomes the best, however fast.
  std::vector<std::string> off = OneStepAway();
  off.insert(off.end(), {"--set-text", Key(b, "-PB-Key-V1.0") + "=01:00:00"});
  const Json hidden = Run(drag_, ReleaseTime() + 0.5, off);
  EXPECT_FALSE(hidden.Find("timer")->Find("enabled")->Bool());
  EXPECT_EQ(Pref(hidden, Key(b, "-LS-Key-V1.0")), last);
  EXPECT_EQ(Pref(hidden, Key(b, "-History-V1.0")), last);
  EXPECT_EQ(Pref(hidden, Key(b, "-PB-Key-V1.0")), "01:00:00");
}

// The way back taken with the finger still down after the solving step:
// the drag ends there as its release would, so the solve is timed and kept.
TEST_P(TimerDriver, ASolvingDragHeldThroughTheWayBackStillStopsTheClock) {
  const Board& b = GetParam();
  std::vector<std::string> args = OneStepAway();
  args.insert(args.end(), {"--set", "v1.0-timer=1"});
  const std::string held = drag_.substr(0, drag_.rfind('\n', drag_.size() - 2) + 1);
  ASSERT_EQ(held.find(" up "), std::string::npos);
  const std::string escape = Seconds(ReleaseTime()) + " key Escape down\n";
  const Json left = Run(held + escape, ReleaseTime() + 1.5, args);
  ASSERT_EQ(left.Find("scene")->Str(), "DifficultyScene");
  std::string solved;
  for (size_t i = 0; i < solved_.size(); ++i) solved += (i ? "-" : "") + std::to_string(solved_[i]);
  EXPECT_EQ(Pref(left, b.saveKey), solved);
  EXPECT_FALSE(Pref(left, Key(b, "-ST-Key-V1.0")));
  const std::optional<std::string> last = Pref(left, Key(b, "-LS-Key-V1.0"));
  ASSERT_TRUE(last);
  const std::optional<TimeSpan> time = ParseSpan(*last);
  ASSERT_TRUE(time) << *last;
  EXPECT_GT(*time, TimeSpan::Zero());
  EXPECT_LE(*time, TimeSpan::FromSeconds(ReleaseTime() - kDragStart));
  EXPECT_EQ(Pref(left, Key(b, "-PB-Key-V1.0")), last);
}

TEST_P(TimerDriver, AStoredStartTimeResumesTheClock) {
  const Board& b = GetParam();
  // Started an hour before this run's clock, with the game closed since.
  const std::string started = FormatIsoDate(*ParseIsoDate(kUtc) + TimeSpan{-TICKS_PER_HOUR});
  std::vector<std::string> args = OneStepAway();
  args.insert(args.end(), {"--set", "v1.0-timer=1", "--set-text", Key(b, "-ST-Key-V1.0") + "=" + started});
  const Json resumed = Run("", 1, args);
  EXPECT_EQ(TimerState(resumed), "Active");
  EXPECT_EQ(Shown(resumed, "ElapsedTimeText"), "1h 00m");
  // The drag's step does not restart it; the solve counts the hour.
  const Json solved = Run(drag_, ReleaseTime() + 0.5, args);
  const std::optional<TimeSpan> time = ParseSpan(Pref(solved, Key(b, "-LS-Key-V1.0")).value_or(""));
  ASSERT_TRUE(time);
  EXPECT_GT(*time, TimeSpan{TICKS_PER_HOUR});
  EXPECT_LT(*time, TimeSpan{TICKS_PER_HOUR + 2 * TICKS_PER_SECOND});
}

TEST_P(TimerDriver, AClockSetBackDuringASolveGivesANegativeTimeThatIsNoRecord) {
  const Board& b = GetParam();
  std::vector<std::string> args = OneStepAway();
  // Set back an hour between the first step and the release.
  args.insert(args.end(), {"--set", "v1.0-timer=1", "--set-text", Key(b, "-PB-Key-V1.0") + "=00:00:10", "--utc-jump",
                           Seconds(SampleTime(kSamples)) + ":-3600"});
  const Json solved = Run(drag_, ReleaseTime() + 0.5, args);
  EXPECT_EQ(TimerState(solved), "WaitingForScramble");
  const std::optional<TimeSpan> time = ParseSpan(Pref(solved, Key(b, "-LS-Key-V1.0")).value_or(""));
  ASSERT_TRUE(time);
  EXPECT_LT(*time, TimeSpan{-TICKS_PER_HOUR + TICKS_PER_SECOND});
  EXPECT_EQ(Shown(solved, "ElapsedTimeText"), TimeText(*time, "."));
  EXPECT_EQ(Shown(solved, "ElapsedTimeText").front(), '-');
  EXPECT_EQ(Pref(solved, Key(b, "-PB-Key-V1.0")), "00:00:10");
  EXPECT_EQ(Shown(solved, "PersonalBestText"), "10.00s");
  EXPECT_FALSE(Pref(solved, Key(b, "-History-V1.0")));
}

TEST_P(TimerDriver, TheTimeIsShownWithTheLocalesSeparator) {
  if (!LocaleDecimalSeparator("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  const Board& b = GetParam();
  const Json state =
      Run("", 1,
          {"--locale", "de_DE.UTF-8", "--set", "v1.0-timer=1", "--set-text",
           Key(b, "-LS-Key-V1.0") + "=00:00:59.9960000", "--set-text", Key(b, "-PB-Key-V1.0") + "=00:00:09.5000000"});
  EXPECT_EQ(TimerState(state), "WaitingForScramble");
  EXPECT_EQ(Shown(state, "ElapsedTimeText"), "60,00s");
  EXPECT_EQ(Shown(state, "PersonalBestText"), "9,50s");
}

std::string Tap(double t, const glm::vec2& at) {
  std::ostringstream s;
  s << t << " down " << at.x << " " << at.y << "\n" << t + 0.05 << " up " << at.x << " " << at.y << "\n";
  return s.str();
}

TEST_P(TimerDriver, TheSettingsSwitchShowsAndHidesTheTimer) {
  const Json started = Run("", 1.5);
  EXPECT_FALSE(started.Find("timer")->Find("enabled")->Bool());
  EXPECT_EQ(Shown(started, "ElapsedTimeText"), "(hidden)");
  // Shown, the texts take no taps: the band along the top under them still hears them.
  const Json shown = Run("", 1.5, {"--set", "v1.0-timer=1"});
  EXPECT_EQ(Shown(shown, "ElapsedTimeText"), "0.00s");
  EXPECT_FALSE(Element(shown, "ElapsedTimeText")->Find("reachable")->Bool());
  EXPECT_TRUE(Element(shown, "HideTrigger")->Find("reachable")->Bool());
  std::string replay = Tap(1.6, Centre(started, "ReferenceButton"));
  const Json fanned = Run(replay, 2.3);
  replay += Tap(2.4, Centre(fanned, "SettingsButton"));
  const Json open = Run(replay, 3.2);
  replay += Tap(3.2, Centre(open, "TimerMenuItem"));
  const Json on = Run(replay, 3.6);
  EXPECT_TRUE(on.Find("timer")->Find("enabled")->Bool());
  EXPECT_EQ(Pref(on, "v1.0-timer"), "1");
  EXPECT_EQ(Shown(on, "ElapsedTimeText"), "0.00s");
  EXPECT_FALSE(Element(on, "ElapsedTimeText")->Find("reachable")->Bool());
  replay += Tap(3.8, Centre(open, "TimerMenuItem"));
  const Json off = Run(replay, 4.2);
  EXPECT_FALSE(off.Find("timer")->Find("enabled")->Bool());
  EXPECT_EQ(Shown(off, "ElapsedTimeText"), "(hidden)");
  EXPECT_EQ(Shown(off, "PersonalBestText"), "(hidden)");
}

// The fan out by a tap on the reference button, then the shuffle button held
// for three seconds from `press`: a completed shuffle by the time the board
// is idle again. Returns the replay; `*idle` is a time the shuffle is over.
std::string TimerDriver::Shuffle(double fanTap, double press, double* idle) {
  if (shuffleButton_ == glm::vec2(0)) {
    const Json started = Run("", 0.45);
    reference_ = Centre(started, "ReferenceButton");
    const Json fanned = Run(Tap(0.5, reference_), 1.5);
    EXPECT_TRUE(Element(fanned, "ShuffleButton")->Find("reachable")->Bool());
    shuffleButton_ = Centre(fanned, "ShuffleButton");
  }
  std::ostringstream s;
  s << Tap(fanTap, reference_) << press << " down " << shuffleButton_.x << " " << shuffleButton_.y << "\n"
    << press + 3 << " up " << shuffleButton_.x << " " << shuffleButton_.y << "\n";
  // The shuffle's moves speed up from 0.15 s a step; fifty moves of up to three steps end well within this.
  *idle = press + 3 + 8;
  return s.str();
}

TEST_P(TimerDriver, AfterACompletedShuffleTheFirstStepStartsTheClock) {
  const Board& b = GetParam();
  // A solve was finished: steps start no clock until a shuffle.
  const std::vector<std::string> solvedBefore = {"--set-text", Key(b, "-LS-Key-V1.0") + "=00:00:12"};
  const Json waiting = Run(drag_, ReleaseTime() + 0.5, solvedBefore);
  EXPECT_EQ(TimerState(waiting), "WaitingForScramble");
  EXPECT_FALSE(Pref(waiting, Key(b, "-ST-Key-V1.0")));

  double idle = 0;
  const std::string shuffle = Shuffle(0.5, 1.6, &idle);
  const Json shuffled = Run(shuffle, idle, solvedBefore);
  ASSERT_EQ(shuffled.Find("shuffle")->Find("state")->Str(), "Idle");
  EXPECT_GE(shuffled.Find("shuffle")->Find("moves")->Number(), 50);
  EXPECT_EQ(TimerState(shuffled), "WaitingForStart");
  EXPECT_FALSE(Pref(shuffled, Key(b, "-LS-Key-V1.0")));
  // The shuffle's own steps started nothing.
  EXPECT_FALSE(Pref(shuffled, Key(b, "-ST-Key-V1.0")));

  const std::string played = shuffle + DragAt(idle + 0.2);
  const Json started = Run(played, idle + 0.2 + ReleaseTime() - kDragStart + 0.3, solvedBefore);
  EXPECT_EQ(TimerState(started), "Active");
  const std::optional<DateTime> at = ParseIsoDate(Pref(started, Key(b, "-ST-Key-V1.0")).value_or(""));
  ASSERT_TRUE(at);
  EXPECT_GT(*at, InstantOf(idle + 0.2));
  EXPECT_LE(*at, InstantOf(idle + 0.2 + ReleaseTime() - kDragStart));
}

TEST_P(TimerDriver, AShuffleDuringASolveKeepsTheStoredStartTime) {
  const Board& b = GetParam();
  // The drag starts the clock; the shuffle follows it.
  const Json running = Run(drag_, ReleaseTime() + 0.3);
  const std::optional<std::string> started = Pref(running, Key(b, "-ST-Key-V1.0"));
  ASSERT_TRUE(started);
  double idle = 0;
  const std::string replay = drag_ + Shuffle(ReleaseTime() + 0.3, ReleaseTime() + 1.4, &idle);
  const Json shuffled = Run(replay, idle);
  ASSERT_EQ(shuffled.Find("shuffle")->Find("state")->Str(), "Idle");
  EXPECT_EQ(TimerState(shuffled), "WaitingForStart");
  EXPECT_EQ(Pref(shuffled, Key(b, "-ST-Key-V1.0")), started);
  EXPECT_FALSE(Pref(shuffled, Key(b, "-LS-Key-V1.0")));
  // Started again before the next first step, the game goes on with that solve.
  const Json resumed = Run("", 1, {}, true);
  EXPECT_EQ(TimerState(resumed), "Active");
  EXPECT_EQ(Pref(resumed, Key(b, "-ST-Key-V1.0")), started);
}

INSTANTIATE_TEST_SUITE_P(Boards, TimerDriver,
                         ::testing::Values(Board{"EasyScene", "v1.0Easy", "Easy"},
                                           Board{"HardScene", "v1.0Hard", "Hard"}),
                         [](const ::testing::TestParamInfo<Board>& param) { return std::string(param.param.scene); });

}  // namespace
}  // namespace zorvane
