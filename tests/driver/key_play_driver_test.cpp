// Playing a board by keys through the game binary's replay key lines, held
// against the same play by touch: a start by Space, a step of the
// highlighted row by "." (no arrow first: the ring starts on the longest
// horizontal row, the one the finger drags), Z, Y and a held S give the
// board, the history, the store, the shuffle, the timer and the tutorial
// that the start tap, the drag, the undo and redo buttons and a held shuffle
// button give, after each of them.
//
// What may differ: the sounds and haptics of the fan the touches open (keys
// need no fan), the frames drawn, the chrome's look in `ui`, and the ring,
// which a touch on the board puts aside (the chain it rings is the same).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tests/driver/json_reader.h"
#include "tests/driver/row_drag.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::Json;
using testing::JsonReader;
using ::zorvane::testing::LongestRowDrag;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::zorvane::testing::StartTapReplay;
using ::zorvane::testing::TestFolder;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double START = 0.1;  // the start tap's press; it lands at its release
constexpr double FAN_TAP = 0.5;
constexpr double DRAG = 1.0;
constexpr double UNDO = 2.0;
constexpr double REDO = 2.6;
constexpr double SHUFFLE = 3.2, SHUFFLE_HELD = 1.5;
// Where the runs are cut, after the step, the undo, the redo and the shuffle,
// and the history and the board there.
struct Cut {
  double at;
  int undo, redo;
  bool solved;
};
constexpr Cut CUTS[] = {{1.9, 1, 0, false}, {2.5, 0, 1, true}, {3.1, 1, 0, false}, {9.0, 0, 0, false}};
// The fields both sessions must agree on.
constexpr const char* SAME[] = {"board", "undo", "redo", "prefs", "shuffle", "timer", "tutorial"};

// The value as canonical text, numbers as written.
std::string Text(const Json& j) {
  if (j.IsNull()) return "null";
  if (j.IsBool()) return j.Bool() ? "true" : "false";
  if (j.IsNumber()) return j.numberText;
  if (j.IsString()) return '"' + j.Str() + '"';
  std::string out;
  if (j.IsArray()) {
    for (const Json& e : j.Array()) out += (out.empty() ? "" : ",") + Text(e);
    return "[" + out + "]";
  }
  for (const auto& [k, v] : j.Object()) out += (out.empty() ? "" : ",") + k + ":" + Text(v);
  return "{" + out + "}";
}

std::string Tap(double t, const glm::vec2& at) {
  std::ostringstream s;
  s << t << " down " << at.x << " " << at.y << "\n" << t + 0.05 << " up " << at.x << " " << at.y << "\n";
  return s.str();
}

std::string Key(double t, const std::string& name, double held = 0.05) {
  std::ostringstream s;
  s.precision(17);
  s << t << " key " << name << " down\n" << t + held << " key " << name << " up\n";
  return s.str();
}

class KeyPlayDriver : public ::testing::TestWithParam<const char*> {
 protected:
  Json Run(const std::string& replay, double seconds, const char* dumpFlag = "--dump-state") {
    const fs::path dump = dir_ / "dump.json";
    const fs::path replayFile = dir_ / "replay.txt";
    std::ofstream(replayFile) << replay;
    std::ostringstream s;
    s.precision(17);
    s << seconds;
    const std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam() +
                                " --set v1.0-tutorial=1 --replay " + ShellQuote(replayFile.string()) + " --seconds " +
                                s.str() + " " + dumpFlag + " " + ShellQuote(dump.string()) + " >/dev/null 2>" +
                                ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }

  static glm::vec2 Centre(const Json& dump, const std::string& name) {
    for (const Json& e : dump.Find("ui")->Array()) {
      if (e.Find("name")->Str() != name) continue;
      const auto& r = e.Find("rect")->Array();
      return {r.at(0).Number() + r.at(2).Number() / 2, r.at(1).Number() + r.at(3).Number() / 2};
    }
    ADD_FAILURE() << "no element " << name << " in the dump";
    return {};
  }

  // The touch session, and the time its drag made its step (the first snap).
  std::string TouchSession(double* stepAt) {
    const std::string start = StartTapReplay(kWidth, kHeight, START);
    const glm::vec2 reference = Centre(Run(start, START + 0.1), "ReferenceButton");
    const std::string fan = Tap(FAN_TAP, reference);
    const Json open = Run(start + fan, DRAG);
    double end = 0;
    std::string touch = start + fan + LongestRowDrag(Run("", 0.1, "--dump-layout"), DRAG, &end);
    const glm::vec2 shuffle = Centre(open, "ShuffleButton");
    std::ostringstream hold;
    hold << SHUFFLE << " down " << shuffle.x << " " << shuffle.y << "\n"
         << SHUFFLE + SHUFFLE_HELD << " up " << shuffle.x << " " << shuffle.y << "\n";
    touch += Tap(UNDO, Centre(open, "UndoButton")) + Tap(REDO, Centre(open, "RedoButton")) + hold.str();
    *stepAt = -1;
    const Json played = Run(touch, end + 0.1);
    for (const Json& s : played.Find("sounds")->Array())
      if (s.Find("sfx")->Str() == "MoveSnap") {
        *stepAt = s.Find("time")->Number();
        break;
      }
    return touch;
  }

  TestFolder dir_;
};

TEST_P(KeyPlayDriver, KeysPlayAsTheTouchesDo) {
  double stepAt = 0;
  const std::string touch = TouchSession(&stepAt);
  ASSERT_GT(stepAt, DRAG) << "the drag made no step";
  // Each key where its touch acts: the start at the tap's release, the step at
  // the frame the drag stepped, the commands at the buttons' releases, S held
  // as long as the button.
  const std::string keys = Key(START + 0.05, "Space") + Key(stepAt, ".") + Key(UNDO + 0.05, "Z") +
                           Key(REDO + 0.05, "Y") + Key(SHUFFLE, "S", SHUFFLE_HELD);

  std::string previous;
  Json shuffled;
  for (const Cut& cut : CUTS) {
    SCOPED_TRACE("cut at " + std::to_string(cut.at) + " s");
    const Json byTouch = Run(touch, cut.at);
    const Json byKeys = Run(keys, cut.at);
    EXPECT_EQ(byKeys.Find("undo")->Number(), cut.undo);
    EXPECT_EQ(byKeys.Find("redo")->Number(), cut.redo);
    EXPECT_EQ(byKeys.Find("board")->Find("solved")->Bool(), cut.solved);
    const Json& keysByTouch = *byTouch.Find("keys");
    const Json& keysByKeys = *byKeys.Find("keys");
    EXPECT_EQ(Text(*keysByKeys.Find("highlight")), Text(*keysByTouch.Find("highlight")));
    EXPECT_TRUE(keysByKeys.Find("ring")->Bool());
    EXPECT_FALSE(keysByTouch.Find("ring")->Bool());
    for (const char* field : SAME) {
      ASSERT_TRUE(byKeys.Find(field)) << field;
      EXPECT_EQ(Text(*byKeys.Find(field)), Text(*byTouch.Find(field))) << field;
    }
    // Each cut saw the board change: a step, its undo, its redo, a shuffle.
    const std::string board = Text(*byKeys.Find("board"));
    EXPECT_NE(board, previous);
    previous = board;
    shuffled = byKeys;
  }
  EXPECT_EQ(shuffled.Find("shuffle")->Find("state")->Str(), "Idle");
  EXPECT_GE(shuffled.Find("shuffle")->Find("moves")->Number(), 50);
}

INSTANTIATE_TEST_SUITE_P(Boards, KeyPlayDriver, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane
