// The board screen's chrome through the game binary, by tapping its named
// elements where the dumps' `ui` list puts them: the fan opens and closes in
// its staggered order, a drag makes undo available, undo and redo bring the
// arrangements back, a tap on empty space hides and shows the controls, and
// the frame rate drops half a second after the last interaction.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/json_reader.h"
#include "tests/driver/row_drag.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::Json;
using testing::JsonReader;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::zorvane::testing::TestFolder;

struct Element {
  glm::vec2 centre{0};  // screen pixels from the top-left, as replays take them
  glm::vec4 rect{0};
  bool active = false, interactable = false, reachable = false;
  float alpha = 0;
};

class ChromeDriver : public ::testing::TestWithParam<const char*> {
 protected:
  // Runs the binary headless on the board; `regular` skips the tutorial. The
  // start overlay is pressed away first, released at START_PRESSED.
  Json Run(const std::string& replay, double seconds, bool regular = true, const char* dumpFlag = "--dump-state") {
    const fs::path dump = dir_ / "dump.json";
    const fs::path replayFile = dir_ / "replay.txt";
    std::ofstream(replayFile) << ::zorvane::testing::StartTapReplay(1080, 1920, START_PRESSED - 0.05) << replay;
    std::ostringstream s;
    s << seconds;
    std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam() +
                          (regular ? " --set v1.0-tutorial=1" : "") + " --replay " + ShellQuote(replayFile.string()) +
                          " --seconds " + s.str() + " " + dumpFlag + " " + ShellQuote(dump.string()) +
                          " >/dev/null 2>" + ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }
  // Where everything is; the layout dump is written as the scene starts, under the start overlay.
  Json Layout() { return Run("", 0.1, true, "--dump-layout"); }
  static constexpr double START_PRESSED = 0.15;

  static Element Ui(const Json& dump, const std::string& name) {
    for (const Json& e : dump.Find("ui")->Array()) {
      if (e.Find("name")->Str() != name) continue;
      const auto& r = e.Find("rect")->Array();
      Element out;
      out.rect = {r.at(0).Number(), r.at(1).Number(), r.at(2).Number(), r.at(3).Number()};
      out.centre = glm::vec2(out.rect.x + out.rect.z / 2, out.rect.y + out.rect.w / 2);
      out.active = e.Find("active")->Bool();
      out.interactable = e.Find("interactable")->Bool();
      out.reachable = e.Find("reachable")->Bool();
      out.alpha = static_cast<float>(e.Find("alpha")->Number());
      return out;
    }
    ADD_FAILURE() << "no element " << name << " in the dump";
    return {};
  }
  // The sounds after the start press's own.
  static std::vector<std::string> Sounds(const Json& state) {
    std::vector<std::string> out;
    for (const Json& s : state.Find("sounds")->Array())
      if (s.Find("time")->Number() > START_PRESSED + 1e-6) out.push_back(s.Find("sfx")->Str());
    return out;
  }
  static std::vector<int> Colors(const Json& state) {
    std::vector<int> out;
    for (const Json& s : state.Find("board")->Find("slots")->Array())
      out.push_back(static_cast<int>(s.Find("color")->Number()));
    return out;
  }

  static std::string Tap(double t, const glm::vec2& at) {
    std::ostringstream s;
    s << t << " down " << at.x << " " << at.y << "\n" << t + 0.05 << " up " << at.x << " " << at.y << "\n";
    return s.str();
  }
  // One step along the middle of the longest horizontal row, lifted at `*end`.
  std::string Drag(const Json& layout, double start, double* end) {
    return testing::LongestRowDrag(layout, start, end);
  }

 private:
  TestFolder dir_;
};

const char* const kFan[] = {"UndoButton", "RedoButton", "ShuffleButton", "SettingsButton"};

TEST_P(ChromeDriver, TheFanOpensInnerPairFirstAndFoldsBackUnderTheReferenceButton) {
  const Json layout = Run("", 1.0);  // the start press has shown the reference menu
  const Element reference = Ui(layout, "ReferenceButton");
  ASSERT_TRUE(reference.reachable);
  for (const char* name : kFan) EXPECT_FALSE(Ui(layout, name).reachable) << name << " shows while folded";

  // A tenth of a second into the opening the inner pair is well on its way and
  // the outer pair has barely left.
  const Json early = Run(Tap(0.5, reference.centre), 0.6);
  EXPECT_GT(Ui(early, "RedoButton").alpha, 0.5f);
  EXPECT_GT(Ui(early, "ShuffleButton").alpha, 0.5f);
  EXPECT_LT(Ui(early, "UndoButton").alpha, 0.25f);
  EXPECT_LT(Ui(early, "SettingsButton").alpha, 0.25f);

  const Json open = Run(Tap(0.5, reference.centre), 1.2);
  for (const char* name : kFan) {
    const Element e = Ui(open, name);
    EXPECT_FLOAT_EQ(e.alpha, 1) << name;
    EXPECT_TRUE(e.reachable) << name;
    EXPECT_GT(glm::distance(e.centre, reference.centre), 150) << name << " still on the reference button";
  }
  // Nothing to undo or redo yet; shuffle and settings are there to press.
  EXPECT_FALSE(Ui(open, "UndoButton").interactable);
  EXPECT_FALSE(Ui(open, "RedoButton").interactable);
  EXPECT_TRUE(Ui(open, "ShuffleButton").interactable);
  EXPECT_TRUE(Ui(open, "SettingsButton").interactable);
  EXPECT_EQ(Sounds(open), std::vector<std::string>{"ReferenceOpen"});

  const Json closed = Run(Tap(0.5, reference.centre) + Tap(1.0, reference.centre), 1.6);
  for (const char* name : kFan) {
    const Element e = Ui(closed, name);
    EXPECT_FLOAT_EQ(e.alpha, 0) << name;
    EXPECT_FALSE(e.interactable) << name;
    EXPECT_LT(glm::distance(e.centre, reference.centre), 1) << name;
  }
  EXPECT_EQ(Sounds(closed), (std::vector<std::string>{"ReferenceOpen", "ReferenceClose"}));
}

TEST_P(ChromeDriver, ADragMakesUndoAvailableAndUndoAndRedoBringTheArrangementsBack) {
  const Json layout = Layout();
  const glm::vec2 reference = Ui(layout, "ReferenceButton").centre;
  const Json open = Run(Tap(0.5, reference), 1.2);
  const glm::vec2 undo = Ui(open, "UndoButton").centre;
  const glm::vec2 redo = Ui(open, "RedoButton").centre;

  double end = 0;
  const std::string drag = Drag(layout, 0.3, &end);
  const std::string withFan = drag + Tap(end + 0.3, reference);
  const Json dragged = Run(withFan, end + 1.2);
  ASSERT_FALSE(dragged.Find("board")->Find("solved")->Bool()) << "the drag made no step";
  EXPECT_TRUE(Ui(dragged, "UndoButton").interactable);
  EXPECT_FALSE(Ui(dragged, "RedoButton").interactable);

  const std::string withUndo = withFan + Tap(end + 1.0, undo);
  const Json undone = Run(withUndo, end + 2.5);
  EXPECT_TRUE(undone.Find("board")->Find("solved")->Bool());
  EXPECT_FALSE(Ui(undone, "UndoButton").interactable);
  EXPECT_TRUE(Ui(undone, "RedoButton").interactable);
  EXPECT_EQ(undone.Find("redo")->Number(), 1);

  const Json redone = Run(withUndo + Tap(end + 2.5, redo), end + 4.0);
  EXPECT_EQ(Colors(redone), Colors(dragged));
  EXPECT_TRUE(Ui(redone, "UndoButton").interactable);
  EXPECT_FALSE(Ui(redone, "RedoButton").interactable);
  const std::vector<std::string> sounds = Sounds(redone);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Undo"), sounds.end());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Redo"), sounds.end());
}

TEST_P(ChromeDriver, ATapOnEmptySpaceHidesTheControlsAndTheNextShowsThem) {
  const Json layout = Layout();
  const Json started = Run("", 1.5);
  const Element hide = Ui(started, "HideTrigger");
  ASSERT_TRUE(hide.reachable);
  EXPECT_FALSE(Ui(started, "ShowTrigger").active);
  const glm::vec2 reference = Ui(layout, "ReferenceButton").centre;

  const Json hidden = Run(Tap(0.5, hide.centre), 2.0);
  EXPECT_FALSE(Ui(hidden, "HideTrigger").active);
  const Element show = Ui(hidden, "ShowTrigger");
  EXPECT_TRUE(show.active);
  EXPECT_TRUE(show.reachable);
  const Element gone = Ui(hidden, "ReferenceButton");
  EXPECT_LT(gone.alpha, 0.01f);
  EXPECT_FALSE(gone.reachable);
  EXPECT_EQ(Sounds(hidden), std::vector<std::string>{"MenuHide"});

  // While hidden, a tap where the reference button was shows the controls and opens nothing.
  const Json shown = Run(Tap(0.5, hide.centre) + Tap(1.0, reference), 2.5);
  EXPECT_TRUE(Ui(shown, "HideTrigger").active);
  EXPECT_FALSE(Ui(shown, "ShowTrigger").active);
  const Element back = Ui(shown, "ReferenceButton");
  EXPECT_GT(back.alpha, 0.99f);
  EXPECT_TRUE(back.reachable);
  EXPECT_FALSE(Ui(shown, "UndoButton").reachable);
  EXPECT_EQ(Sounds(shown), (std::vector<std::string>{"MenuHide", "MenuShow"}));

  // Empty space away from the band at the top (the corner left of the
  // reference button, under the board) hides the controls too, and the next
  // tap there shows them.
  const glm::vec2 beside{30, reference.y};
  EXPECT_TRUE(Ui(Run(Tap(0.5, beside), 1.0), "ShowTrigger").active);
  const Json besideTwice = Run(Tap(0.5, beside) + Tap(1.0, beside), 1.5);
  EXPECT_EQ(Sounds(besideTwice), (std::vector<std::string>{"MenuHide", "MenuShow"}));

  // A tap on the board is a touch on the board, not on empty space.
  double end = 0;
  const Json played = Run(Drag(layout, 0.3, &end), end + 1.0);
  EXPECT_TRUE(Ui(played, "HideTrigger").active);
  EXPECT_GT(Ui(played, "ReferenceButton").alpha, 0.99f);
}

TEST_P(ChromeDriver, InRegularPlayTheFrameRateDropsHalfASecondAfterTheLastInteraction) {
  const glm::vec2 reference = Ui(Layout(), "ReferenceButton").centre;
  struct Case {
    double end;
    int frameRate;
  };
  // The press at 0.5 is released at 0.55.
  for (const Case& k : {Case{0.8, 60}, Case{1.3, 30}}) {
    SCOPED_TRACE(k.end);
    EXPECT_EQ(Run(Tap(0.5, reference), k.end).Find("frameRate")->Number(), k.frameRate);
  }
  double end = 0;
  const std::string drag = Drag(Layout(), 0.3, &end);
  EXPECT_EQ(Run(drag, end + 0.3).Find("frameRate")->Number(), 60);
  EXPECT_EQ(Run(drag, end + 0.8).Find("frameRate")->Number(), 30);
  // The tutorial stays at the active maximum.
  EXPECT_EQ(Run("", 2.0, false).Find("frameRate")->Number(), 60);
}

INSTANTIATE_TEST_SUITE_P(Boards, ChromeDriver, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane
