// The settings panel through the game binary, by tapping its named elements
// where the dumps' `ui` list puts them: each row stores its switch and the
// game follows it, the solve command solves without saving, and the reset
// erases everything only when pressed twice.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <sstream>
#include <string>
#include <vector>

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

std::string Tap(double t, const glm::vec2& at) {
  std::ostringstream s;
  s << t << " down " << at.x << " " << at.y << "\n" << t + 0.05 << " up " << at.x << " " << at.y << "\n";
  return s.str();
}

class SettingsDriver : public ::testing::TestWithParam<const char*> {
 protected:
  // One run on the test's own store; `args` come after the defaults.
  Json Run(const std::string& replay, double seconds, std::vector<std::string> args = {}) {
    const fs::path dump = dir_ / "state.json";
    std::ofstream(dir_ / "replay.txt") << replay;
    std::ostringstream s;
    s << seconds;
    std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam() +
                          " --prefs " + ShellQuote((dir_ / "prefs.sqlite").string()) + " --replay " +
                          ShellQuote((dir_ / "replay.txt").string()) + " --seconds " + s.str() + " --dump-state " +
                          ShellQuote(dump.string());
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " >/dev/null 2>" + ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }

  static const Json* Find(const Json& dump, const std::string& name) {
    for (const Json& e : dump.Find("ui")->Array())
      if (e.Find("name")->Str() == name) return &e;
    return nullptr;
  }
  static glm::vec2 Centre(const Json& dump, const std::string& name) {
    const Json* e = Find(dump, name);
    if (!e) {
      ADD_FAILURE() << "no element " << name << " in the dump";
      return {};
    }
    const auto& r = e->Find("rect")->Array();
    return {r.at(0).Number() + r.at(2).Number() / 2, r.at(1).Number() + r.at(3).Number() / 2};
  }
  static bool Reachable(const Json& dump, const std::string& name) {
    const Json* e = Find(dump, name);
    return e && e->Find("reachable")->Bool();
  }
  static int Pref(const Json& state, const std::string& key, int absent = -1) {
    const Json* v = state.Find("prefs")->Find(key);
    return v ? static_cast<int>(v->Number()) : absent;
  }

  // Presses the start button, opens the fan and the settings panel; returns
  // the replay so far, with `*t` the time the panel is open and still.
  std::string OpenPanel(double* t) {
    std::string replay = StartTapReplay(kWidth, kHeight);
    const Json started = Run(replay, 1.5, {"--set", "v1.0-tutorial=1"});
    replay += Tap(1.6, Centre(started, "ReferenceButton"));
    const Json fanned = Run(replay, 2.3, {"--set", "v1.0-tutorial=1"});
    EXPECT_TRUE(Reachable(fanned, "SettingsButton"));
    replay += Tap(2.4, Centre(fanned, "SettingsButton"));
    *t = 3.2;
    return replay;
  }
  void ForgetStore() { fs::remove(dir_ / "prefs.sqlite"); }

  TestFolder dir_;
};

TEST_P(SettingsDriver, EachRowStoresItsSwitchAndTheGameFollowsIt) {
  double t = 0;
  const std::string toPanel = OpenPanel(&t);
  const Json open = Run(toPanel, t, {"--set", "v1.0-tutorial=1"});
  for (const char* row :
       {"BgmMenuItem", "SfxMenuItem", "TimerMenuItem", "HintMenuItem", "VfxMenuItem", "FpsMenuItem", "SymbolsMenuItem"})
    EXPECT_TRUE(Reachable(open, row)) << row;
  // A first run stores the defaults: music, effects, bloom and hints on.
  EXPECT_EQ(Pref(open, "v1.0-vfx"), 1);
  EXPECT_EQ(Pref(open, "v1.0-fps"), 0);
  EXPECT_EQ(Pref(open, "v1.0-symbols"), 0);
  EXPECT_TRUE(open.Find("render")->Find("postProcessing")->Bool());

  const struct {
    const char* row;
    const char* key;
    int stored;
  } cases[] = {
      {"VfxMenuItem", "v1.0-vfx", 0},         {"FpsMenuItem", "v1.0-fps", 1}, {"HintMenuItem", "v1.0-hint", 0},
      {"BgmMenuItem", "v1.0-bgm", 0},         {"SfxMenuItem", "v1.0-sfx", 0}, {"TimerMenuItem", "v1.0-timer", 1},
      {"SymbolsMenuItem", "v1.0-symbols", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ForgetStore();
    const Json after = Run(toPanel + Tap(t, Centre(open, c.row)), t + 0.4, {"--set", "v1.0-tutorial=1"});
    EXPECT_EQ(Pref(after, c.key), c.stored);
    if (std::string(c.row) == "VfxMenuItem") {
      EXPECT_FALSE(after.Find("render")->Find("postProcessing")->Bool());
    }
    // The limit holds the frame rate to 30, also while the player is busy.
    if (std::string(c.row) == "FpsMenuItem") {
      EXPECT_EQ(after.Find("frameRate")->Number(), 30);
    }
  }
}

// Each row plays its sound when pressed; with the effects switched off the
// next press is silent.
TEST_P(SettingsDriver, TheEffectsSwitchSilencesTheRowsThatFollow) {
  double t = 0;
  const std::string toPanel = OpenPanel(&t);
  const Json open = Run(toPanel, t, {"--set", "v1.0-tutorial=1"});
  auto soundsAfter = [](const Json& state, double from) {
    int n = 0;
    for (const Json& e : state.Find("sounds")->Array()) n += e.Find("time")->Number() > from;
    return n;
  };
  const std::string timerTap = Tap(t + 0.4, Centre(open, "TimerMenuItem"));
  ForgetStore();
  const Json heard = Run(toPanel + timerTap, t + 0.8, {"--set", "v1.0-tutorial=1"});
  EXPECT_GT(soundsAfter(heard, t + 0.3), 0);
  ForgetStore();
  const Json silent = Run(toPanel + Tap(t, Centre(open, "SfxMenuItem")) + timerTap, t + 0.8, {"--set", "v1.0-tutorial=1"});
  EXPECT_EQ(Pref(silent, "v1.0-sfx"), 0);
  EXPECT_EQ(soundsAfter(silent, t + 0.3), 0);
}

TEST_P(SettingsDriver, TheResetErasesEverythingOnlyWhenPressedTwice) {
  double t = 0;
  const std::string toPanel = OpenPanel(&t);
  const Json open = Run(toPanel, t, {"--set", "v1.0-tutorial=1"});
  const glm::vec2 reset = Centre(open, "ResetButton");

  // One press arms it and erases nothing, then it disarms by itself.
  ForgetStore();
  const Json once = Run(toPanel + Tap(t, reset), t + 0.5, {"--set", "v1.0-tutorial=1"});
  EXPECT_EQ(Find(once, "ResetButton")->Find("text")->Str(), "Tap again to erase everything");
  EXPECT_EQ(Pref(once, "v1.0-tutorial"), 1);
  EXPECT_EQ(once.Find("sceneLoads")->Array().size(), 1u);
  ForgetStore();
  const Json lapsed = Run(toPanel + Tap(t, reset) + Tap(t + 3.3, reset), t + 3.8, {"--set", "v1.0-tutorial=1"});
  EXPECT_EQ(Pref(lapsed, "v1.0-tutorial"), 1);
  EXPECT_EQ(lapsed.Find("sceneLoads")->Array().size(), 1u);

  // Two presses within the three seconds erase every key and reload the
  // scene, which starts over in the tutorial.
  ForgetStore();
  const Json twice = Run(toPanel + Tap(t, reset) + Tap(t + 0.6, reset), t + 1.5, {"--set", "v1.0-tutorial=1"});
  EXPECT_EQ(Pref(twice, "v1.0-tutorial"), -1);
  const auto& loads = twice.Find("sceneLoads")->Array();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].Find("scene")->Str(), GetParam());
  EXPECT_EQ(twice.Find("board")->Find("state")->Str(), "Tutorial");
}

TEST_P(SettingsDriver, TheSolveCommandSolvesWithoutSaving) {
  double t = 0;
  const std::string toPanel = OpenPanel(&t);
  const Json open = Run(toPanel, t, {"--set", "v1.0-tutorial=1"});
  // The solved board with its first piece swapped for one of another colour.
  std::vector<int> colors;
  for (const Json& slot : open.Find("board")->Find("slots")->Array())
    colors.push_back(static_cast<int>(slot.Find("color")->Number()));
  size_t other = 1;
  while (other < colors.size() && colors[other] == colors[0]) ++other;
  ASSERT_LT(other, colors.size());
  std::swap(colors[0], colors[other]);
  std::string text;
  for (size_t i = 0; i < colors.size(); ++i) text += (i ? "-" : "") + std::to_string(colors[i]);
  const std::string key = std::string("v1.0") + (std::string(GetParam()) == "EasyScene" ? "Easy" : "Hard");

  ForgetStore();
  const Json solved =
      Run(toPanel + Tap(t, Centre(open, "SolveButton")), t + 0.5, {"--set", "v1.0-tutorial=1", "--set-text", key + "=" + text});
  EXPECT_TRUE(solved.Find("board")->Find("solved")->Bool());
  EXPECT_EQ(solved.Find("prefs")->Find(key)->Str(), text);
  EXPECT_FALSE(Find(solved, "UndoButton")->Find("interactable")->Bool());
  // The next run on the same store shows the stored board again.
  const Json again = Run("", 0.2);
  EXPECT_FALSE(again.Find("board")->Find("solved")->Bool());
  EXPECT_EQ(again.Find("prefs")->Find(key)->Str(), text);
}

INSTANTIATE_TEST_SUITE_P(Boards, SettingsDriver, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane
