// The way through the game's scenes, played through the game binary: the
// intro hands over to the difficulty menu, a choice opens its board 0.8 s
// later, and the back button or the Escape key return to the menu with the
// board kept as it was left.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::zorvane::testing::TestFolder;
using testing::Json;
using testing::JsonReader;

constexpr int WIDTH = 540, HEIGHT = 960;
constexpr double FRAME = 1.0 / 60;

struct Load {
  double time;
  std::string scene;
};

class SceneFlow : public ::testing::Test {
 protected:
  // Runs the binary headless with `args` (no scene: the game's own first)
  // and the replay `lines`; the state dumped at the end.
  Json Run(std::vector<std::string> args, const std::string& lines = {}) {
    const fs::path dump = dir_ / "state.json";
    std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --screen 540x960 --prefs " +
                          ShellQuote((dir_ / "prefs.sqlite").string()) + " --dump-state " + ShellQuote(dump.string());
    if (!lines.empty()) {
      std::ofstream(dir_ / "replay.txt") << lines;
      command += " --replay " + ShellQuote((dir_ / "replay.txt").string());
    }
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " >/dev/null 2>" + ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }

  static std::vector<Load> Loads(const Json& state) {
    std::vector<Load> out;
    for (const Json& l : state.Find("sceneLoads")->Array()) out.push_back({l.Find("time")->Number(), l.Find("scene")->Str()});
    return out;
  }

  static const Json* Element(const Json& state, const std::string& name) {
    for (const Json& e : state.Find("ui")->Array())
      if (e.Find("name")->Str() == name) return &e;
    ADD_FAILURE() << "no UI element " << name;
    return nullptr;
  }

  // A tap at the centre of the element as the dump places it (pixels, y down).
  static std::string TapOn(const Json& state, const std::string& name, double at) {
    const Json* e = Element(state, name);
    if (!e) return {};
    const auto& r = e->Find("rect")->Array();
    const double x = r.at(0).Number() + r.at(2).Number() / 2, y = r.at(1).Number() + r.at(3).Number() / 2;
    char lines[128];
    std::snprintf(lines, sizeof lines, "%.3f down %.1f %.1f\n%.3f up %.1f %.1f\n", at, x, y, at + 0.05, x, y);
    return lines;
  }

  static std::vector<int> Colours(const Json& state) {
    std::vector<int> out;
    const Json* board = state.Find("board");
    if (!board || !board->Find("slots")) return out;
    for (const Json& s : board->Find("slots")->Array()) out.push_back(static_cast<int>(s.Find("color")->Number()));
    return out;
  }

  // The easy board's longest horizontal row, its slots on the screen in
  // ring order (pixels, y down), from a layout dump of a run with `args`.
  std::vector<glm::vec2> BottomRow(std::vector<std::string> args) {
    const fs::path path = dir_ / "layout.json";
    args.insert(args.end(), {"--seconds", "0.2", "--dump-layout", path.string()});
    Run(args);
    const auto layout = JsonReader::Parse(ReadFile(path));
    std::vector<glm::vec2> row;
    if (!layout) {
      ADD_FAILURE() << "no layout dump";
      return row;
    }
    for (const Json& c : layout->Find("chains")->Array()) {
      if (c.Find("type")->Str() != "LeftRight") continue;
      const auto& ring = c.Find("ring")->Array();
      if (row.size() >= ring.size()) continue;
      row.clear();
      for (const Json& id : ring) {
        const auto& p = layout->Find("slots")->Array().at(static_cast<size_t>(id.Number())).Find("screen")->Array();
        row.push_back({static_cast<float>(p.at(0).Number()), static_cast<float>(p.at(1).Number())});
      }
    }
    return row;
  }

  void ForgetStore() {
    for (const auto& f : fs::directory_iterator(dir_ / ""))
      if (f.path().filename().string().starts_with("prefs.sqlite")) fs::remove(f.path());
  }

  TestFolder dir_;
};

TEST_F(SceneFlow, TheGameOpensOnTheIntroAndTheMenuFollowsAt225Seconds) {
  const Json state = Run({"--seconds", "3"});
  const std::vector<Load> loads = Loads(state);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].scene, "IntroScene");
  EXPECT_EQ(loads[0].time, 0);
  EXPECT_EQ(loads[1].scene, "DifficultyScene");
  // The intro's own first frame comes one frame after its load.
  EXPECT_GE(loads[1].time, 2.25);
  EXPECT_LE(loads[1].time, 2.25 + 2 * FRAME + 1e-9);
  EXPECT_EQ(state.Find("scene")->Str(), "DifficultyScene");
}

// The menu settles by 4.5 s into the run; a press then takes each choice to its board.
class SceneFlowChoice : public SceneFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneFlowChoice, APressDisablesBothChoicesAtOnceAndOpensTheBoard08SecondsLater) {
  const std::string choice = std::string(GetParam()) + "Button";
  const Json menu = Run({"--seconds", "4.5"});
  ASSERT_EQ(menu.Find("scene")->Str(), "DifficultyScene");
  for (const char* name : {"EasyButton", "HardButton"}) {
    const Json* e = Element(menu, name);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->Find("interactable")->Bool()) << name;
    EXPECT_TRUE(e->Find("reachable")->Bool()) << name;
  }
  const std::string tap = TapOn(menu, choice, 5.0);

  // Just after the press: both choices are off, the menu still shows.
  const Json pressed = Run({"--seconds", "5.1"}, tap);
  EXPECT_EQ(pressed.Find("scene")->Str(), "DifficultyScene");
  for (const char* name : {"EasyButton", "HardButton"}) EXPECT_FALSE(Element(pressed, name)->Find("interactable")->Bool());

  const Json opened = Run({"--seconds", "6.2"}, tap);
  const std::vector<Load> loads = Loads(opened);
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[2].scene, std::string(GetParam()) + "Scene");
  // The release at 5.05 s is the click.
  EXPECT_GE(loads[2].time, 5.05 + 0.8 - 1e-9);
  EXPECT_LE(loads[2].time, 5.05 + 0.8 + 2 * FRAME + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Boards, SceneFlowChoice, ::testing::Values("Easy", "Hard"));

struct TurningCase {
  const char* name;
  double at;           // the dump, then the tap at the centre it reports
  const char* choice;  // "Easy" or "Hard"
  bool reachable;
};
void PrintTo(const TurningCase& c, std::ostream* os) { *os << c.name; }

class SceneFlowTurning : public SceneFlow, public ::testing::WithParamInterface<TurningCase> {};

// The choices come in edge-on and turn to face the player, the easy one at
// 1 s, the hard one at 1.5 s. Edge-on, a choice is a line of rounding no tap
// lands on: the dump says it is out of reach, and a tap at the centre it
// reports opens nothing. From its first turning frame, a tap there opens it.
TEST_P(SceneFlowTurning, AChoiceIsReachableExactlyWhenATapOnItOpensItsBoard) {
  const TurningCase& c = GetParam();
  const std::string choice = std::string(c.choice) + "Button";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", c.at);
  const Json menu = Run({"--scene", "DifficultyScene", "--seconds", seconds});
  const Json* e = Element(menu, choice);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Find("reachable")->Bool(), c.reachable);

  std::snprintf(seconds, sizeof seconds, "%.3f", c.at + 1.0);
  ForgetStore();
  const Json after = Run({"--scene", "DifficultyScene", "--seconds", seconds}, TapOn(menu, choice, c.at));
  const std::vector<Load> loads = Loads(after);
  if (c.reachable) {
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].scene, std::string(c.choice) + "Scene");
  } else {
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(after.Find("scene")->Str(), "DifficultyScene");
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, SceneFlowTurning,
                         ::testing::Values(TurningCase{"EasyStillEdgeOn", 0.8, "Easy", false},
                                           TurningCase{"EasyTurning", 1.1, "Easy", true},
                                           TurningCase{"HardStillEdgeOn", 1.3, "Hard", false},
                                           TurningCase{"HardTurning", 1.6, "Hard", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The way back, by the button and by the key: from a board moved away from
// solved, to the menu, and into the board again, which shows what it showed.
class SceneFlowBack : public SceneFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneFlowBack, TheBoardIsAsItWasLeftWhenItIsOpenedAgain) {
  const std::vector<std::string> board = {"--scene", "EasyScene", "--set", "v1.0-tutorial=1"};
  auto with = [&board](std::vector<std::string> more) {
    more.insert(more.begin(), board.begin(), board.end());
    return more;
  };
  // A drag along the bottom row, after the start tap: the board is no longer solved.
  const std::vector<glm::vec2> row = BottomRow(board);
  ASSERT_GE(row.size(), 3u);
  std::string lines = testing::StartTapReplay(WIDTH, HEIGHT);
  const glm::vec2 from = row[row.size() / 2], to = row[row.size() / 2 + 1];
  char line[96];
  for (int i = 0; i <= 6; ++i) {
    const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / 5.0f);
    std::snprintf(line, sizeof line, "%.3f %s %.2f %.2f\n", 1.0 + 0.05 * i, i == 0 ? "down" : "move", p.x, p.y);
    lines += line;
  }
  std::snprintf(line, sizeof line, "1.400 up %.2f %.2f\n", to.x, to.y);
  lines += line;
  const Json moved = Run(with({"--seconds", "2.5"}), lines);
  const std::vector<int> left = Colours(moved);
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(moved.Find("board")->Find("solved")->Bool()) << "the drag made no move";

  if (std::string(GetParam()) == "Escape") {
    lines += "3.000 key Escape down\n3.050 key Escape up\n";
  } else {
    lines += TapOn(moved, "BackButton", 3.0);
  }
  // The same play again on a fresh store, now leaving the board at 3 s.
  ForgetStore();
  const Json back = Run(with({"--seconds", "4"}), lines);
  const std::vector<Load> loads = Loads(back);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].scene, "DifficultyScene");
  EXPECT_EQ(back.Find("scene")->Str(), "DifficultyScene");
  EXPECT_LT(loads[1].time, 3.6);

  // The same store, a new run: the menu, the easy board, as it was left.
  const Json menu = Run({"--scene", "DifficultyScene", "--seconds", "2.5"});
  const Json again = Run({"--scene", "DifficultyScene", "--seconds", "4"}, TapOn(menu, "EasyButton", 2.5));
  EXPECT_EQ(again.Find("scene")->Str(), "EasyScene");
  EXPECT_EQ(Colours(again), left);
}

INSTANTIATE_TEST_SUITE_P(Ways, SceneFlowBack, ::testing::Values("Button", "Escape"));

// The way back taken with the finger still on the board: the touch ends as
// a release where the finger then was would end it, so the board stores
// what that release stores (the steps the drag made, or the one a release
// past half a spacing makes); what the finger does while the screen fades
// changes nothing, and its lift comes too late to save anything. With one pointer the back button cannot be pressed while
// a finger drags, so the key is the way back here.
struct HeldDrag {
  const char* name;
  float spacings;  // how far along the row the finger is when Escape goes down
  bool steps;      // whether the drag, ended there, has turned the row
};
void PrintTo(const HeldDrag& d, std::ostream* os) { *os << d.name; }

class SceneFlowLeaveHeld : public SceneFlow, public ::testing::WithParamInterface<HeldDrag> {};

TEST_P(SceneFlowLeaveHeld, TheBoardStoresWhatTheReleaseWouldHaveStored) {
  const HeldDrag& held = GetParam();
  const std::vector<std::string> board = {"--scene", "EasyScene", "--set", "v1.0-tutorial=1", "--seconds", "3.5"};
  const std::vector<glm::vec2> row = BottomRow({"--scene", "EasyScene", "--set", "v1.0-tutorial=1"});
  ASSERT_GE(row.size(), 3u);
  const glm::vec2 from = row[row.size() / 2], along = row[row.size() / 2 + 1] - from;
  auto at = [&](double t, const char* what, float spacings) {
    const glm::vec2 p = from + along * spacings;
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %s %.2f %.2f\n", t, what, p.x, p.y);
    return std::string(line);
  };
  std::string drag = testing::StartTapReplay(WIDTH, HEIGHT) + at(1.0, "down", 0);
  for (int i = 1; i <= 8; ++i) drag += at(1.0 + 0.05 * i, "move", held.spacings * static_cast<float>(i) / 8);
  const std::string escape = "2.000 key Escape down\n2.050 key Escape up\n";

  // Lifted before the way back: what a release there stores.
  ForgetStore();
  const Json lifted = Run(board, drag + at(1.95, "up", held.spacings) + escape);
  ASSERT_EQ(lifted.Find("scene")->Str(), "DifficultyScene");
  const Json* released = lifted.Find("prefs")->Find("v1.0Easy");
  ASSERT_TRUE(released && released->IsString());

  // Held through the way back, on along the row as the screen fades, and
  // lifted only once the menu is up.
  ForgetStore();
  std::string after;
  for (int i = 1; i <= 4; ++i) after += at(2.0 + 0.05 * i, "move", held.spacings + 0.4f * static_cast<float>(i));
  const Json left = Run(board, drag + escape + after + at(3.0, "up", held.spacings + 1.6f));
  EXPECT_EQ(left.Find("scene")->Str(), "DifficultyScene");
  const Json* stored = left.Find("prefs")->Find("v1.0Easy");
  ASSERT_TRUE(stored && stored->IsString()) << "the board was left without storing its arrangement";
  EXPECT_EQ(stored->Str(), released->Str());

  // The board opened again shows it.
  const Json menu = Run({"--scene", "DifficultyScene", "--seconds", "2.5"});
  const Json again = Run({"--scene", "DifficultyScene", "--seconds", "4"}, TapOn(menu, "EasyButton", 2.5));
  ASSERT_EQ(again.Find("scene")->Str(), "EasyScene");
  std::string shown;
  for (int c : Colours(again)) shown += (shown.empty() ? "" : "-") + std::to_string(c);
  EXPECT_EQ(shown, stored->Str());
  EXPECT_EQ(again.Find("board")->Find("solved")->Bool(), !held.steps);
}

INSTANTIATE_TEST_SUITE_P(Drags, SceneFlowLeaveHeld,
                         ::testing::Values(HeldDrag{"AfterAStep", 1.5f, true},
                                           HeldDrag{"LeaningPastHalfASpacing", 0.7f, true},
                                           HeldDrag{"LeaningShortOfHalfASpacing", 0.3f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The intro's sounds stay in the dump after the menu and a board replace it,
// and the switch silences them.
TEST_F(SceneFlow, TheIntrosSoundsAreKeptAcrossSceneChangesAndSilencedByTheSwitch) {
  const Json menu = Run({"--seconds", "4.5"});
  const std::string tap = TapOn(menu, "EasyButton", 5.0);
  ForgetStore();
  const Json played = Run({"--seconds", "6.5"}, tap);
  ASSERT_EQ(played.Find("scene")->Str(), "EasyScene");
  std::vector<std::string> names;
  double last = 0;
  for (const Json& s : played.Find("sounds")->Array()) {
    const double t = s.Find("time")->Number();
    EXPECT_GE(t, last);
    last = t;
    if (t < 2.25) names.push_back(s.Find("sfx")->Str());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Snap1", "Snap2", "Snap1", "Snap2", "Dong"}));

  ForgetStore();
  const Json silent = Run({"--seconds", "3", "--set", "v1.0-sfx=0"});
  EXPECT_TRUE(silent.Find("sounds")->Array().empty());
}

TEST_F(SceneFlow, TheBackKeyDoesNothingOnTheMenu) {
  const Json state = Run({"--scene", "DifficultyScene", "--seconds", "2"}, "1.000 key Escape down\n1.050 key Escape up\n");
  EXPECT_EQ(Loads(state).size(), 1u);
  EXPECT_EQ(state.Find("scene")->Str(), "DifficultyScene");
}

}  // namespace
}  // namespace zorvane
