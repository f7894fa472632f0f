// The game binary run headless, end to end: refusals, store writes, replays and the dumps.
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/ui_names.h"
#include "tests/support/filled_pipe.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/driver/json_reader.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::testing::HasSubstr;
using testing::Json;
using testing::JsonArray;
using testing::JsonReader;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Each test gets a folder: `work` is where runs write (and must write
// nothing when refused), the rest holds inputs and captured output.
class DriverRun : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(work()); }

  fs::path work() const { return root_ / "work"; }
  std::string In(const std::string& file) const { return (root_ / file).string(); }
  std::string Out(const std::string& file) const { return (work() / file).string(); }

  std::string WriteInput(const std::string& file, const std::string& text) {
    std::ofstream(root_ / file, std::ios::binary) << text;
    return In(file);
  }

  RunResult Run(const std::vector<std::string>& args) {
    std::string command = ::zorvane::testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY);
    for (const std::string& a : ::zorvane::testing::OnBoard(args)) command += " " + ShellQuote(a);
    command += " >" + ShellQuote(In("stdout")) + " 2>" + ShellQuote(In("stderr")) + " </dev/null";
    const int raw = std::system(command.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(In("stdout"));
    r.err = ReadFile(In("stderr"));
    return r;
  }

  // Runs and reads the state dump.
  Json State(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--dump-state", Out("state.json")});
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    const auto json = JsonReader::Parse(ReadFile(Out("state.json")));
    EXPECT_TRUE(json) << ReadFile(Out("state.json"));
    return json ? *json : Json{};
  }

  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(work())) files.push_back(e.path().filename().string());
    return files;
  }

 private:
  ::zorvane::testing::TestFolder root_;
};

// The board scenes' named controls: each entry well formed, whatever
// controls the scene has.
void ExpectNamedElements(const Json& ui) {
  ASSERT_TRUE(ui.IsArray());
  for (const Json& e : ui.Array()) {
    ASSERT_TRUE(e.Find("name") && e.Find("name")->IsString());
    SCOPED_TRACE(e.Find("name")->Str());
    EXPECT_TRUE(IsUiElementName(e.Find("name")->Str()));
    const std::vector<std::string> keys = e.Keys();
    ASSERT_GE(keys.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6),
              (std::vector<std::string>{"name", "rect", "active", "alpha", "interactable", "reachable"}));
    ASSERT_EQ(e.Find("rect")->Array().size(), 4u);
    for (const Json& v : e.Find("rect")->Array()) EXPECT_TRUE(v.IsNumber());
    for (const char* flag : {"active", "interactable", "reachable"}) EXPECT_TRUE(e.Find(flag)->IsBool()) << flag;
    EXPECT_TRUE(e.Find("alpha")->IsNumber());
    if (const Json* text = e.Find("text")) {
      EXPECT_TRUE(text->IsString());
    }
    if (const Json* fill = e.Find("fill")) {
      EXPECT_TRUE(fill->IsNumber());
    }
  }
}

// A drag along a row and back, a tap, and a release outside the board.
constexpr const char* kReplay =
    "# drags on the easy board\n"
    "0.30 down 420 1200\n"
    "0.35 move 470 1200\n"
    "0.40 move 560 1200  # past the threshold\n"
    "0.50 move 700 1205\n"
    "0.60 up 700 1205\n"
    "\n"
    "1.00 down 540 1100\n"
    "1.05 up 541 1100\n"
    "1.20 down 300 1300\n"
    "1.30 move 200 1500\n"
    "1.50 up 10 10\n";

TEST_F(DriverRun, RefusedRunsNameTheProblemAndWriteNothing) {
  const std::string badReplay = WriteInput("bad.txt", "0.1 down 1 2\n0.2 drag 3 4\n");
  const std::string goodReplay = WriteInput("good.txt", kReplay);
  const std::string backwards = WriteInput("backwards.txt", "0.5 down 1 2\n0.7 move 1 2\n0.07 up 1 2\n");
  const std::string aDay = WriteInput("day.txt", "0.5 down 1 2\n86400 up 1 2\n");
  const std::string longPlay = WriteInput("long.txt", "0.5 down 1 2\n9999 up 1 2\n");
  // A run on a pipe used to wait in its open for ever, before a word.
  const ::zorvane::testing::FilledPipe pipe(In("pipe.sqlite"));
  ASSERT_TRUE(pipe.made());
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown flag '--bogus'"},
      {{"--fps", "0"}, "--fps"},
      {{"--screen", "wide"}, "--screen"},
      {{"--set", "k=one"}, "--set"},
      {{"--replay", badReplay}, "replay '" + badReplay + "' line 2: unknown event 'drag'"},
      {{"--replay", In("absent.txt")}, "cannot open"},
      {{"--replay", "/dev/zero"}, "replay '/dev/zero': more than 64 MiB"},
      {{"--replay", backwards}, "line 3: time 0.07 comes before the time of line 2 (0.7)"},
      {{"--seed", "-1"}, "--seed: '-1' is out of range (a seed is a whole number from 0 to 18446744073709551615)"},
      {{"--prefs", work().string()},
       "--prefs: '" + work().string() + "' is a folder; --prefs wants the path of a store file, such as '" +
           (work() / "prefs.sqlite").string() + "'"},
      {{"--prefs", In("pipe.sqlite")},
       "--prefs: '" + In("pipe.sqlite") + "' is a named pipe (FIFO); --prefs wants the path of a store file"},
      // Runs too long to start: past a day of game time, or past ten million frames.
      {{"--replay", aDay}, "the replay's end at 86400 s plus its 2 s tail runs past the longest run"},
      {{"--replay", aDay, "--fps", "1000", "--seconds", "86400"}, "--seconds 86400 at --fps 1000 is 86400000 frames"},
      {{"--replay", longPlay, "--fps", "1000"}, "the replay's end at 9999 s plus its 2 s tail at --fps 1000"},
      {{"--seconds", "10001", "--fps", "1000"}, "more than a run may take (10000000); lower --fps"},
      {{"--replay", goodReplay, "--scene", "Nowhere"}, "--scene: no scene named 'Nowhere'"},
      {{"--dump-layout", Out("missing/layout.json")}, "--dump-layout"},
      {{"--dump-state", work().string()}, "--dump-state"},
      {{"--locale", "xx_NOWHERE.UTF-8"}, "--locale: no locale 'xx_NOWHERE.UTF-8' is installed here ('locale -a'"},
      {{"--utc", "noon"}, "--utc: 'noon' is not a UTC instant written as 2026-01-01T00:00:00.0000000Z"},
      {{"--utc-jump", "1:-3600", "--seconds", "0.5"}, "--utc-jump at 1 s is past the end of the run (--seconds 0.5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"--headless", "--prefs", Out("prefs.sqlite"), "--set-text", "k=v"};
    // Dump flags given later win, so a case's own bad path is the one used.
    if (c.message != "--dump-layout") args.insert(args.end(), {"--dump-layout", Out("layout.json")});
    if (c.message != "--dump-state") args.insert(args.end(), {"--dump-state", Out("state.json")});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(WorkFiles(), ::testing::IsEmpty());
  }
  EXPECT_EQ(fs::symlink_status(In("pipe.sqlite")).type(), fs::file_type::fifo);
}

TEST_F(DriverRun, HelpPrintsTheFlags) {
  const RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* flag : {"--headless", "--scene", "--screen", "--fps", "--seed", "--seconds", "--prefs", "--set",
                           "--set-text", "--replay", "--dump-layout", "--dump-state", "--utc", "--utc-jump"})
    EXPECT_THAT(r.out, HasSubstr(flag));
  EXPECT_THAT(WorkFiles(), ::testing::IsEmpty());
}

// The window keeps the device's own clock; a fixed one there is a slip.
TEST_F(DriverRun, TheWindowRefusesAFixedClock) {
  for (const std::vector<std::string>& flags : {std::vector<std::string>{"--utc", "2019-06-01T12:34:56.1234567Z"},
                                                std::vector<std::string>{"--utc-jump", "1:5"}}) {
    SCOPED_TRACE(flags.front());
    std::vector<std::string> args = {"--prefs", Out("prefs.sqlite")};
    args.insert(args.end(), flags.begin(), flags.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("--utc and --utc-jump need --headless"));
    EXPECT_THAT(WorkFiles(), ::testing::IsEmpty());
  }
}

TEST_F(DriverRun, StoreWritesComeBeforeTheSceneStarts) {
  // The board reads both keys as it starts: a finished tutorial, and the
  // easy board's solved arrangement (0-0-0-0-1-3-3-3-2-1-1-1-3-2-2-2) reversed.
  const std::vector<int> reversed = {2, 2, 2, 3, 1, 1, 1, 2, 3, 3, 3, 1, 0, 0, 0, 0};
  std::string stored;
  for (const int c : reversed) stored += (stored.empty() ? "" : "-") + std::to_string(c);
  const Json s =
      State({"--set", "v1.0-tutorial=1", "--set-text", "v1.0Easy=" + stored, "--set", "count=-7", "--set",
             "count=2147483647", "--set-text", "note=tab\there \"quoted\" caf\xc3\xa9", "--set-text", "empty="});
  const Json* prefs = s.Find("prefs");
  ASSERT_TRUE(prefs && prefs->IsObject());
  ASSERT_TRUE(prefs->Find("count"));
  EXPECT_TRUE(prefs->Find("count")->IsInt());
  EXPECT_EQ(prefs->Find("count")->Number(), 2147483647);
  ASSERT_TRUE(prefs->Find("note"));
  EXPECT_EQ(prefs->Find("note")->Str(), "tab\there \"quoted\" caf\xc3\xa9");
  ASSERT_TRUE(prefs->Find("empty"));
  EXPECT_EQ(prefs->Find("empty")->Str(), "");
  // The store's keys come sorted.
  const std::vector<std::string> keys = prefs->Keys();
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));

  const Json* board = s.Find("board");
  ASSERT_TRUE(board && board->IsObject());
  EXPECT_EQ(board->Find("state")->Str(), "Regular");
  EXPECT_FALSE(board->Find("solved")->Bool());
  const JsonArray& slots = board->Find("slots")->Array();
  ASSERT_EQ(slots.size(), reversed.size());
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i].Find("color")->Number(), reversed[i]) << i;
}

TEST_F(DriverRun, APrefsFileKeepsValuesAcrossRuns) {
  const std::string file = Out("prefs.sqlite");
  State({"--prefs", file, "--set-text", "kept=yes", "--set", "level=3"});
  const Json second = State({"--prefs", file, "--set", "level=4"});
  const Json* prefs = second.Find("prefs");
  ASSERT_TRUE(prefs);
  ASSERT_TRUE(prefs->Find("kept"));
  EXPECT_EQ(prefs->Find("kept")->Str(), "yes");
  EXPECT_EQ(prefs->Find("level")->Number(), 4);
  // The board's own key, written by the first run's start-up.
  ASSERT_TRUE(prefs->Find("v1.0"));
  // Without the file the store starts empty again.
  const Json fresh = State({});
  EXPECT_FALSE(fresh.Find("prefs")->Find("kept"));
}

TEST_F(DriverRun, AReplayRunTwiceGivesTheSameStateByteForByte) {
  const std::string replay = WriteInput("r.txt", "0.2 move 400 1200\n" + std::string(kReplay));
  std::string dumps[2];
  for (std::string& dump : dumps) {
    const RunResult r = Run({"--headless", "--scene", "EasyScene", "--replay", replay, "--dump-state", Out("s.json"),
                             "--set", "v1.0-tutorial=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr(" 11 replay event(s)"));
    dump = ReadFile(Out("s.json"));
  }
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
  // Nothing but the dump is left behind: no temporary file.
  EXPECT_EQ(WorkFiles(), std::vector<std::string>{"s.json"});
  // The run lasts until the last event plus two seconds.
  const auto json = JsonReader::Parse(dumps[0]);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->Find("time")->Number(), 3.5);
  EXPECT_EQ(json->Find("frames")->Number(), 3.5 * 60 + 1);
}

TEST_F(DriverRun, RunLengthFollowsSecondsAndFps) {
  struct Case {
    std::vector<std::string> args;
    double time;
    double frames;
  };
  const Case cases[] = {
      {{}, 2, 121},  // no replay: two seconds at 60 per second
      {{"--fps", "10", "--seconds", "1"}, 1, 11},
      {{"--fps", "30", "--seconds", "0.5"}, 0.5, 16},
      // However short, a run goes through start-up: a frame to load, one to start.
      {{"--seconds", "0"}, 0.016666667, 2},  // game time runs in whole nanoseconds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Json s = State(c.args);
    EXPECT_DOUBLE_EQ(s.Find("time")->Number(), c.time);
    EXPECT_EQ(s.Find("frames")->Number(), c.frames);
  }
}

// A board left alone draws nothing once its opening eases have settled; a
// touch that moves pieces draws again until they are still. On a first run
// the tutorial keeps drawing: its scan, the lesson's step, and the hand that
// shows the drag until the player makes it.
TEST_F(DriverRun, ABoardAtRestDrawsNoFrame) {
  // The start overlay's rings pulse until it is pressed; play rests after that.
  const std::string start = ::zorvane::testing::StartTapReplay(1080, 1920);
  const std::string started = WriteInput("start.txt", start);
  for (const char* scene : {"EasyScene", "HardScene"}) {
    for (const char* tutorial : {"0", "1"}) {
      SCOPED_TRACE(std::string(scene) + (tutorial[0] == '1' ? " after the tutorial" : " on a first run"));
      std::vector<std::string> args{"--scene", scene};
      if (tutorial[0] == '1') args.insert(args.end(), {"--set", "v1.0-tutorial=1"});
      auto drawn = [&](const char* seconds, const std::string& replay) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--seconds", seconds, "--replay", replay});
        const Json s = State(a);
        const Json& render = *s.Find("render");
        EXPECT_NEAR(render.Find("bloom")->Number(), 0.3, 1e-6);
        EXPECT_TRUE(render.Find("postProcessing")->IsBool() && render.Find("postProcessing")->Bool());
        return render.Find("framesDrawn")->Number();
      };
      const double settled = drawn("3", started);
      EXPECT_GT(settled, 0);
      if (tutorial[0] == '0') {
        // The scan runs from one to about four seconds after the press, and the hand loops from about 6.7 s.
        EXPECT_GT(drawn("4", started), settled + 30);
        EXPECT_GT(drawn("9", started), drawn("8", started) + 30);
        continue;
      }
      // The opening eases, the start's effects and the overlay's fade settle within two seconds.
      EXPECT_LT(settled, 120);
      EXPECT_EQ(drawn("8", started), settled);
      // A drag along the board's lowest rows rolls a row: new pictures, then rest again.
      const std::string replay = WriteInput("drag.txt", start +
                                                            "3.0 down 425 1120\n3.1 move 525 1120\n3.2 move 625 1120\n"
                                                            "3.3 move 725 1120\n3.4 up 725 1120\n");
      const double dragged = drawn("6", replay);
      EXPECT_GT(dragged, settled);
      EXPECT_EQ(drawn("9", replay), dragged);
    }
  }
}

// The board opens with a flash of its glow that falls back to rest within 1.2 s.
TEST_F(DriverRun, TheBoardOpensWithABloomFlash) {
  for (const char* scene : {"EasyScene", "HardScene"}) {
    SCOPED_TRACE(scene);
    auto bloom = [&](const char* seconds) {
      return State({"--scene", scene, "--seconds", seconds}).Find("render")->Find("bloom")->Number();
    };
    EXPECT_GT(bloom("0.02"), 20);
    EXPECT_LE(bloom("0.02"), 25);
    EXPECT_NEAR(bloom("2"), 0.3, 1e-6);
  }
}

TEST_F(DriverRun, StateDumpHoldsItsFieldsWithTheirTypes) {
  const Json s = State({"--scene", "HardScene", "--seconds", "0.5"});
  ASSERT_TRUE(s.IsObject());
  EXPECT_EQ(s.Keys(), (std::vector<std::string>{"scene", "time", "frames", "board", "undo", "redo", "prefs", "sounds",
                                                "haptics", "render", "locale", "ui", "frameRate", "sceneLoads",
                                                "shuffle", "timer", "tutorial", "keys", "motion"}));
  EXPECT_EQ(s.Find("scene")->Str(), "HardScene");
  // Motion as the system would have it: nothing asked for less of it here.
  const Json& motion = *s.Find("motion");
  EXPECT_EQ(motion.Keys(), (std::vector<std::string>{"reduced", "components", "boardPosition", "boardFarthest",
                                                     "boardScaleFarthest"}));
  EXPECT_FALSE(motion.Find("reduced")->Bool());
  EXPECT_EQ(motion.Find("components")->Keys(), (std::vector<std::string>{"shake", "grow", "scanLines", "bloom"}));
  for (const char* kind : {"shake", "grow", "scanLines", "bloom"})
    EXPECT_FALSE(motion.Find("components")->Find(kind)->Bool()) << kind;
  ASSERT_TRUE(motion.Find("boardPosition")->IsArray());
  EXPECT_EQ(motion.Find("boardPosition")->Array().size(), 3u);
  EXPECT_TRUE(motion.Find("boardFarthest")->IsNumber());
  EXPECT_TRUE(motion.Find("boardScaleFarthest")->IsNumber());
  // Before the start press the tutorial has not begun; its hand is hidden.
  const Json& tutorial = *s.Find("tutorial");
  EXPECT_EQ(tutorial.Keys(), (std::vector<std::string>{"stage", "chain", "hand"}));
  EXPECT_EQ(tutorial.Find("stage")->Str(), "NotStarted");
  EXPECT_TRUE(tutorial.Find("chain")->IsNull());
  EXPECT_EQ(tutorial.Find("hand")->Keys(), (std::vector<std::string>{"alpha", "screen"}));
  EXPECT_EQ(tutorial.Find("hand")->Find("alpha")->Number(), 0);
  ASSERT_TRUE(tutorial.Find("hand")->Find("screen")->IsArray());
  EXPECT_EQ(tutorial.Find("hand")->Find("screen")->Array().size(), 2u);
  const Json& timer = *s.Find("timer");
  EXPECT_EQ(timer.Keys(), (std::vector<std::string>{"state", "enabled"}));
  EXPECT_EQ(timer.Find("state")->Str(), "WaitingForScramble");
  EXPECT_FALSE(timer.Find("enabled")->Bool());
  EXPECT_TRUE(s.Find("time")->IsNumber());
  EXPECT_TRUE(s.Find("frames")->IsInt());
  const Json& board = *s.Find("board");
  EXPECT_EQ(board.Keys(), (std::vector<std::string>{"puzzleKey", "state", "solved", "slots"}));
  EXPECT_EQ(board.Find("puzzleKey")->Str(), "Hard");
  // A fresh store: the tutorial, on the solved board.
  EXPECT_EQ(board.Find("state")->Str(), "Tutorial");
  EXPECT_TRUE(board.Find("solved")->Bool());
  const JsonArray& slots = board.Find("slots")->Array();
  ASSERT_EQ(slots.size(), 36u);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_EQ(slots[i].Keys(), (std::vector<std::string>{"id", "color"}));
    EXPECT_EQ(slots[i].Find("id")->Number(), static_cast<double>(i));
    EXPECT_TRUE(slots[i].Find("color")->IsInt());
  }
  EXPECT_TRUE(s.Find("undo")->IsInt());
  EXPECT_TRUE(s.Find("redo")->IsInt());
  EXPECT_TRUE(s.Find("prefs")->IsObject());
  EXPECT_TRUE(s.Find("sounds")->IsArray());
  EXPECT_TRUE(s.Find("haptics")->IsInt());
  EXPECT_EQ(s.Find("locale")->Keys(), (std::vector<std::string>{"decimalSeparator"}));
  ExpectNamedElements(*s.Find("ui"));
  // The board asks for a frame rate as it starts.
  EXPECT_TRUE(s.Find("frameRate")->IsInt());
  EXPECT_GT(s.Find("frameRate")->Number(), 0);
  const JsonArray& loads = s.Find("sceneLoads")->Array();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].Find("time")->Number(), 0);
  EXPECT_EQ(loads[0].Find("scene")->Str(), "HardScene");
  const Json& shuffle = *s.Find("shuffle");
  EXPECT_EQ(shuffle.Keys(), (std::vector<std::string>{"state", "moves"}));
  EXPECT_EQ(shuffle.Find("state")->Str(), "Idle");
  EXPECT_TRUE(shuffle.Find("moves")->IsInt());
}

// Headless runs write decimals alike on every machine unless told a locale;
// the player's own environment does not leak in.
TEST_F(DriverRun, TheDecimalSeparatorFollowsLocaleAndNotTheEnvironment) {
  struct Case {
    std::vector<std::string> args;
    std::string separator;
  };
  const Case cases[] = {
      {{}, "."},
      {{"--locale", "C"}, "."},
      {{"--locale", "de_DE.UTF-8"}, ","},
  };
  const ::zorvane::testing::ScopedEnvironmentVariable commaPlayer("LC_ALL", "de_DE.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = {"--seconds", "0.1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Json s = State(args);
    ASSERT_TRUE(s.Find("locale"));
    EXPECT_EQ(s.Find("locale")->Find("decimalSeparator")->Str(), c.separator);
  }
}

class LayoutDump : public DriverRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(LayoutDump, HoldsEverySlotAndChainConsistently) {
  const RunResult r = Run({"--headless", "--scene", GetParam(), "--screen", "720x1280", "--seconds", "0.2",
                           "--dump-layout", Out("layout.json")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto parsed = JsonReader::Parse(ReadFile(Out("layout.json")));
  ASSERT_TRUE(parsed);
  const Json& l = *parsed;
  EXPECT_EQ(l.Keys(), (std::vector<std::string>{"scene", "screen", "canvas", "slots", "chains", "ui"}));
  ExpectNamedElements(*l.Find("ui"));
  EXPECT_EQ(l.Find("scene")->Str(), GetParam());
  ASSERT_EQ(l.Find("screen")->Array().size(), 2u);
  EXPECT_EQ(l.Find("screen")->Array()[0].Number(), 720);
  EXPECT_EQ(l.Find("screen")->Array()[1].Number(), 1280);
  const Json& canvas = *l.Find("canvas");
  if (!canvas.IsNull()) {
    EXPECT_EQ(canvas.Find("size")->Array().size(), 2u);
    EXPECT_EQ(canvas.Find("scale")->Array().size(), 2u);
  }

  auto numbers = [](const Json& j, size_t n) {
    if (!j.IsArray() || j.Array().size() != n) return false;
    for (const Json& v : j.Array())
      if (!v.IsNumber()) return false;
    return true;
  };
  const JsonArray& chains = l.Find("chains")->Array();
  const JsonArray& slots = l.Find("slots")->Array();
  ASSERT_FALSE(chains.empty());
  ASSERT_FALSE(slots.empty());
  // Which slots each chain's ring holds, to check the slots' own chain lists against.
  std::vector<std::set<int>> rings;
  std::vector<std::string> types;
  for (size_t c = 0; c < chains.size(); ++c) {
    const Json& chain = chains[c];
    EXPECT_EQ(chain.Keys(), (std::vector<std::string>{"id", "type", "ring", "loop"}));
    EXPECT_EQ(chain.Find("id")->Number(), static_cast<double>(c));
    EXPECT_THAT(chain.Find("type")->Str(), ::testing::AnyOf("LeftRight", "TopLeftBotRight", "TopRightBotLeft"));
    types.push_back(chain.Find("type")->Str());
    EXPECT_TRUE(chain.Find("loop")->IsBool());
    std::set<int> ring;
    for (const Json& id : chain.Find("ring")->Array()) {
      ASSERT_TRUE(id.IsInt());
      ring.insert(static_cast<int>(id.Number()));
    }
    rings.push_back(ring);
  }
  const char* families[] = {"LeftRight", "TopLeftBotRight", "TopRightBotLeft"};
  for (size_t i = 0; i < slots.size(); ++i) {
    const Json& slot = slots[i];
    EXPECT_EQ(slot.Keys(),
              (std::vector<std::string>{"id", "default", "flipped", "world", "screen", "ui", "tri", "chains"}));
    EXPECT_EQ(slot.Find("id")->Number(), static_cast<double>(i));
    EXPECT_TRUE(slot.Find("default")->IsInt());
    EXPECT_TRUE(slot.Find("flipped")->IsBool());
    EXPECT_TRUE(numbers(*slot.Find("world"), 3));
    EXPECT_TRUE(slot.Find("screen")->IsNull() || numbers(*slot.Find("screen"), 2));
    EXPECT_TRUE(numbers(*slot.Find("ui"), 3));
    EXPECT_TRUE(slot.Find("tri")->IsNull() || numbers(*slot.Find("tri"), 3));
    const JsonArray& own = slot.Find("chains")->Array();
    ASSERT_EQ(own.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      ASSERT_TRUE(own[k].IsInt());
      const auto c = static_cast<size_t>(own[k].Number());
      ASSERT_LT(c, chains.size());
      // Entry k is the slot's chain of family k, and that chain runs through it.
      EXPECT_EQ(types[c], families[k]);
      EXPECT_TRUE(rings[c].count(static_cast<int>(i))) << "slot " << i << " chain " << c;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothBoards, LayoutDump, ::testing::Values("EasyScene", "HardScene"));

TEST_F(DriverRun, DumpsToStdoutComeLayoutFirst) {
  const RunResult r = Run({"--headless", "--seconds", "0.1", "--dump-layout", "-", "--dump-state", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t newline = r.out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  const auto layout = JsonReader::Parse(r.out.substr(0, newline));
  const auto state = JsonReader::Parse(r.out.substr(newline + 1));
  ASSERT_TRUE(layout) << r.out;
  ASSERT_TRUE(state) << r.out;
  EXPECT_TRUE(layout->Find("slots"));
  EXPECT_TRUE(state->Find("frames"));
  // The default scene is the build's first.
  EXPECT_EQ(layout->Find("scene")->Str(), "EasyScene");
  EXPECT_THAT(WorkFiles(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace zorvane
