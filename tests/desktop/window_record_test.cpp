// Recording in the window: the file is a replay the headless driver plays back to the same board.
#include <SDL.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/driver_options.h"
#include "app/replay.h"
#include "app/replay_recorder.h"
#include "app/window_run.h"
#include "board/board_script.h"
#include "features/game_settings.h"
#include "platform/core/camera.h"
#include "platform/core/runtime.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "scenes/board_palette.h"
#include "scenes/board_scene.h"
#include "tests/desktop/desktop_env.h"
#include "tests/support/process.h"
#include "tests/driver/comma_locale.h"
#include "tests/driver/json_reader.h"

namespace zorvane {
namespace {

using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;

// Plays a scripted tap and drag into a real window run and checks that the recorded replay
// rebuilds the same board headless, then checks the replay format on its own. The scripted
// component queues SDL events and notes each one in a vector owned by the test, which outlives the
// scene. Once the window run has returned, that vector is compared with the replay file, and the
// board string in the window's store with the one the headless run dumps. The last two tests write
// replay lines without a window and parse them back.
SDL_Event Mouse(Uint32 type, glm::vec2 topLeft) {
  // Zeroing leaves `which` at 0, an ordinary mouse, not SDL_TOUCH_MOUSEID, whose events count as
  // copies of a touch.
  SDL_Event e{};
  e.type = type;
  const int x = static_cast<int>(topLeft.x), y = static_cast<int>(topLeft.y);
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// A player's finger in the window: once the board has settled, a tap on the
// start button in the middle of the screen, then a drag of 1.2 slot spacings
// to the right along the bottom row, one mouse event a frame, as SDL would
// queue them.
class ScriptedDrag final : public Component {
 public:
  static constexpr int START_FRAME = 5;

  // Frames count from 1. Frame 5 plans and pushes event 0, and frame 14 pushes event 9, the last
  // of ten: two for the tap, then a press, six moves and a release. Later frames push nothing.
  void Update() override {
    if (++frame_ == START_FRAME) Plan();
    const size_t i = static_cast<size_t>(frame_ - START_FRAME);
    // Before frame 5 the subtraction is negative and wraps to a huge index, so the frame test has
    // to hold as well as the size test.
    if (frame_ >= START_FRAME && i < events_.size()) SDL_PushEvent(&events_[i]);
  }
  // What was pushed, in screen pixels from the top-left; the test's, as
  // the component goes with its scene.
  std::vector<std::pair<PointerAction, glm::vec2>>* planned = nullptr;

 private:
  // Works from the live scene, so it needs the board, the camera and at least one LeftRight chain
  // to exist, and `planned` to be set before the fifth frame.
  void Plan() {
    Scene& scene = Owner().GetScene();
    const BoardScript& board = *scene.Find("Board")->GetComponent<BoardScript>();
    const Camera& camera = *scene.Find("Main Camera")->GetComponent<Camera>();
    const Display& d = GetRuntime().GetDisplay();
    const ChainScript* row = nullptr;
    // Takes the longest LeftRight chain; among equally long ones the strict comparison keeps the
    // first.
    for (const ChainScript* c : board.Chains)
      if (c->ChainType == ChainType::LeftRight && (!row || c->Slots.size() > row->Slots.size())) row = c;
    // The camera measures y from the bottom and SDL from the top, hence the flip.
    auto at = [&](const SlotScript* s) {
      const glm::vec3 p = camera.WorldToScreenPoint(s->GetPosition(), d.Width(), d.Height());
      return glm::vec2(p.x, static_cast<float>(d.Height()) - p.y);
    };
    const glm::vec2 first = at(row->Slots.front()), last = at(row->Slots.back());
    // A row of n slots has n - 1 gaps: five slots spanning 200 pixels are 50 apart, which makes
    // the drag 60 pixels long.
    const float spacing = glm::distance(first, last) / static_cast<float>(row->Slots.size() - 1);
    const glm::vec2 start = at(row->Slots[row->Slots.size() / 2]);
    auto add = [&](Uint32 type, PointerAction action, glm::vec2 p) {
      // The floored point goes both to SDL and into the plan, so the test can compare positions
      // exactly.
      p = glm::floor(p);  // SDL reports whole screen coordinates
      events_.push_back(Mouse(type, p));
      planned->emplace_back(action, p);
    };
    const glm::vec2 centre(static_cast<float>(d.Width()) / 2, static_cast<float>(d.Height()) / 2);
    add(SDL_MOUSEBUTTONDOWN, PointerAction::Down, centre);
    add(SDL_MOUSEBUTTONUP, PointerAction::Up, centre);
    add(SDL_MOUSEBUTTONDOWN, PointerAction::Down, start);
    // Each move adds a fifth of a spacing: at 50 pixels, offsets of 10, 20 and so on up to 60. The
    // release then repeats the last offset and adds no travel.
    for (int i = 1; i <= 6; ++i)
      add(SDL_MOUSEMOTION, PointerAction::Move, start + glm::vec2(1.2f * spacing * static_cast<float>(i) / 6, 0));
    add(SDL_MOUSEBUTTONUP, PointerAction::Up, start + glm::vec2(1.2f * spacing, 0));
  }

  int frame_ = 0;
  std::vector<SDL_Event> events_;
};

class WindowRecord : public ::testing::Test {
 protected:
  std::string Path(const std::string& file) const { return (root_ / file).string(); }

  ::zorvane::testing::TestFolder root_;
};

TEST_F(WindowRecord, ADragInTheWindowPlaysBackHeadlessToTheSameBoard) {
  GameSettings::ResetForTests();
  DriverOptions o;
  o.prefsPath = Path("window.sqlite");
  // The headless run below sets the same value, so both games start with the same tutorial
  // preference.
  o.prefWrites.push_back({"v1.0-tutorial", PrefValue(1)});
  o.recordPath = Path("drag.replay");
  // Room for a slow machine: the drag is done within some fifteen frames.
  o.seconds = 4;
  std::vector<std::pair<PointerAction, glm::vec2>> planned;
  const int status = RunWindow(o, "EasyScene", [&planned](SceneManager& scenes) {
    scenes.Register("EasyScene", [&planned](Scene& s) {
      BuildBoardScene(s, EasyBoardSettings());
      s.CreateObject("Finger").AddComponent<ScriptedDrag>().planned = &planned;
    });
  });
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(planned.empty());

  // The file reads back as the events the finger made, in the window's pixels.
  const ParsedReplay replay = LoadReplay(Path("drag.replay"), DEFAULT_WINDOW_HEIGHT);
  // Loading with the window's height turns the file's top-left positions into bottom-left ones, so
  // the expected y below is the height minus the planned y.
  ASSERT_TRUE(replay.events) << replay.error;
  ASSERT_EQ(replay.events->size(), planned.size()) << ReadFile(Path("drag.replay"));
  // Starting from 0 with a strict comparison also requires the first event to come after time
  // zero.
  double last = 0;
  for (size_t i = 0; i < planned.size(); ++i) {
    const ReplayEvent& e = (*replay.events)[i];
    EXPECT_EQ(e.action, planned[i].first) << "event " << i;
    EXPECT_EQ(e.position.x, planned[i].second.x) << "event " << i;
    EXPECT_EQ(e.position.y, static_cast<float>(DEFAULT_WINDOW_HEIGHT) - planned[i].second.y) << "event " << i;
    EXPECT_GT(e.time, last) << "one event a frame";
    last = e.time;
  }

  const std::string windowBoard = OpenSqlitePreferenceStore(Path("window.sqlite"))->GetString("v1.0Easy");
  // Builds the solved board in the stored form, slot colours joined by dashes, such as "0-1-2", so
  // that the two strings can be compared directly.
  std::string solved;
  const BoardGeometry geometry = MakeBoardGeometry(EasyBoardSettings().side, EasyBoardSettings().edgeLength);
  for (const SlotGeometry& g : geometry.slots)
    solved += (solved.empty() ? "" : "-") + std::to_string(static_cast<int>(DefaultColorOf(g, geometry.side)));
  // Without these two checks, a drag that did nothing in either run could still pass the final
  // comparison.
  ASSERT_FALSE(windowBoard.empty()) << "the drag never finished in the window";
  ASSERT_NE(windowBoard, solved) << "the drag made no move in the window";

  // The screen size has to suit the recording, because replay positions are pixels. The window's
  // store is not passed on, so a match has to come from replaying the drag and not from loading
  // the board it saved.
  const std::string command = ::zorvane::testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY) +
                              " --headless --scene EasyScene --screen 540x960 --set v1.0-tutorial=1 --replay " +
                              ShellQuote(Path("drag.replay")) + " --dump-state " + ShellQuote(Path("state.json")) +
                              " 2>" + ShellQuote(Path("stderr"));
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(Path("stderr"));
  const auto state = testing::JsonReader::Parse(ReadFile(Path("state.json")));
  ASSERT_TRUE(state);
  const testing::Json* stored = state->Find("prefs")->Find("v1.0Easy");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Str(), windowBoard);
}

// The window has its store open by the time the recording opens: the lock
// file as descriptor 3, the store itself as 7 (after the lock's watch). Either
// name leads into what the run must keep, and the recording is refused before
// anything in it changes.
TEST_F(WindowRecord, ARecordingThatLeadsIntoTheOpenStoreIsRefusedAndTheStoreKept) {
  const std::string game = ::zorvane::testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY) +
                           " --scene EasyScene --prefs " + ShellQuote(Path("prefs.sqlite"));
  const std::string quiet = " </dev/null >/dev/null 2>" + ShellQuote(Path("stderr"));
  int raw = std::system((game + " --headless --seconds 0 --set-text kept=yes" + quiet).c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(Path("stderr"));

  // Every descriptor past stderr closed, so the game numbers its own from 3.
  for (const auto& [fd, what] : {std::pair{"3", "the lock file of the preference store"},
                                  std::pair{"7", "the preference store"}}) {
    raw = std::system((std::string("exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; ") + game +
                       " --seconds 0.5 --record /dev/fd/" + fd + quiet)
                          .c_str());
    const std::string err = ReadFile(Path("stderr"));
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << err;
    EXPECT_NE(err.find(std::string("--record: not writing '/dev/fd/") + fd + "': it is "), std::string::npos) << err;
    EXPECT_NE(err.find(what), std::string::npos) << err;
  }

  raw = std::system((game + " --headless --seconds 0 --dump-state " + ShellQuote(Path("state.json")) + quiet).c_str());
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(Path("stderr"));
  EXPECT_EQ(ReadFile(Path("stderr")).find("moved"), std::string::npos) << ReadFile(Path("stderr"));
  const auto state = testing::JsonReader::Parse(ReadFile(Path("state.json")));
  ASSERT_TRUE(state);
  const testing::Json* kept = state->Find("prefs")->Find("kept");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Str(), "yes");
}

// Under a locale with a decimal comma, 1.25 must still be written with a point. The cases also
// cover a time that needs six decimals and a position left of the screen.
TEST(ReplayLine, ReadsBackAsTheSameEventInAnyLocale) {
  testing::CommaLocale comma;
  struct Case {
    double time;
    PointerAction action;
    glm::vec2 at;
  };
  for (const Case& c : {Case{0, PointerAction::Down, {0, 0}}, Case{1.25, PointerAction::Move, {539.5f, 959.75f}},
                        Case{86399.999999, PointerAction::Up, {-3.5f, 12}}}) {
    const std::string line = FormatReplayLine(c.time, c.action, c.at);
    EXPECT_EQ(line.find(','), std::string::npos) << line;
    const ParsedReplay back = ParseReplay(line + "\n", "line", 960);
    ASSERT_TRUE(back.events) << back.error;
    ASSERT_EQ(back.events->size(), 1u);
    EXPECT_NEAR(back.events->front().time, c.time, 1e-6);
    EXPECT_EQ(back.events->front().action, c.action);
    // Parsing flips y against the height of 960, so 959.75 reads back as 0.25.
    EXPECT_EQ(back.events->front().position, glm::vec2(c.at.x, 960 - c.at.y));
  }
}

// Keys are written by name and read back as the same press or release; a
// name a replay line cannot hold is left out rather than written wrong.
TEST_F(WindowRecord, KeysAreRecordedAsKeyLinesThatReadBack) {
  std::string error;
  {
    // The recorder lives in an inner block, so it is destroyed before the file is read back.
    auto recorder = ReplayRecorder::Open(Path("keys.replay"), &error);
    ASSERT_TRUE(recorder) << error;
    recorder->KeyChanged(1.5, "Escape", true);
    recorder->KeyChanged(1.625, "Escape", false);
    recorder->KeyChanged(2, "Left Shift", true);
    // This name and the empty one below are dropped without making Good() false, so five calls
    // leave three events.
    recorder->KeyChanged(2.5, "#", true);
    recorder->KeyChanged(3, "", true);
    ASSERT_TRUE(recorder->Good());
  }
  const ParsedReplay back = LoadReplay(Path("keys.replay"), 960);
  ASSERT_TRUE(back.events) << back.error;
  ASSERT_EQ(back.events->size(), 3u);
  EXPECT_EQ((*back.events)[0].key, "Escape");
  EXPECT_TRUE((*back.events)[0].keyDown);
  EXPECT_DOUBLE_EQ((*back.events)[1].time, 1.625);
  EXPECT_FALSE((*back.events)[1].keyDown);
  // The space inside the name has to survive the round trip.
  EXPECT_EQ((*back.events)[2].key, "Left Shift");
}

}  // namespace
}  // namespace zorvane
