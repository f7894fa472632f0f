// Two games on one store, each the real game binary: the one that started
// first plays; the other shows that Zorvane is already open and writes
// nothing, until its Play here takes the store over. The first then saves,
// shows that it was taken over and writes nothing more, and the second shows
// what the first left. The first game keeps to the wall clock (--real-time)
// and is closed with SIGTERM, as a player closes a window.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tests/driver/json_reader.h"
#include "tests/support/background_game.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::BackgroundGame;
using testing::Json;
using testing::JsonReader;
using testing::ReadFile;
using testing::WaitFor;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr const char* kArrangement = "v1.0Easy";
constexpr const char* kHistory = "Easy-History-V1.0";
// Long enough never to end by itself before the test closes it.
constexpr const char* kFirstGameSeconds = "600";

class StoreClaimRun : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.KeepIfFailed();
    ASSERT_EQ(Run({"--seconds", "0", "--dump-layout", Path("layout.json")}, "layout"), 0);
    const std::optional<Json> layout = JsonReader::Parse(ReadFile(Path("layout.json")));
    ASSERT_TRUE(layout);
    std::vector<glm::vec2> screen;
    for (const Json& s : layout->Find("slots")->Array()) {
      const auto& p = s.Find("screen")->Array();
      screen.push_back({p.at(0).Number(), p.at(1).Number()});
    }
    for (const Json& c : layout->Find("chains")->Array()) {
      const size_t size = c.Find("ring")->Array().size();
      if (size < 3) continue;
      std::vector<glm::vec2> row;
      for (const Json& id : c.Find("ring")->Array()) row.push_back(screen.at(static_cast<size_t>(id.Number())));
      if (c.Find("type")->Str() == "TopLeftBotRight") {
        if (size > slanted_.size()) slanted_ = row;
        continue;
      }
      if (c.Find("type")->Str() != "LeftRight") continue;
      if (size > longest_.size()) longest_ = row;
      if (shortest_.empty() || size < shortest_.size()) shortest_ = row;
    }
    ASSERT_FALSE(longest_.empty());
    ASSERT_FALSE(slanted_.empty());
  }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  std::string Store() const { return Path("prefs.sqlite"); }

  // Every run opens the easy board past its tutorial; `name` names its output.
  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--headless", "--scene", "EasyScene", "--set", "v1.0-tutorial=1"});
    return args;
  }
  int Run(const std::vector<std::string>& args, const std::string& name) const {
    BackgroundGame game(ZORVANE_BINARY, Args(args), folder_, Path(name + ".out"));
    return game.Wait();
  }
  std::string Output(const std::string& name) const { return ReadFile(Path(name + ".out")); }

  // A run that ends by itself, and its state dump.
  Json RunAndDump(std::vector<std::string> args, const std::string& name, int status = 0) {
    args.insert(args.end(), {"--dump-state", Path(name + ".json")});
    EXPECT_EQ(Run(args, name), status) << Output(name);
    const std::optional<Json> state = JsonReader::Parse(ReadFile(Path(name + ".json")));
    EXPECT_TRUE(state) << Output(name);
    return state ? *state : Json{};
  }
  // A look at the store, as a game just started on it sees it.
  Json Look() { return RunAndDump({"--prefs", Store(), "--seconds", "0"}, "look"); }

  // Replay lines: `count` one-step drags along a horizontal row (backward:
  // the other way), the first at `start`.
  // A game that only looks at the store shows Play here over the board's
  // middle, where the longest row lies; its moves are made on the shortest.
  // The longest slanted row crosses the longest horizontal one.
  enum Row { LONGEST, SHORTEST, SLANTED };
  std::string Steps(double start, int count, bool backward = false, Row which = LONGEST) const {
    const std::vector<glm::vec2>& row = which == SHORTEST ? shortest_ : which == SLANTED ? slanted_ : longest_;
    const glm::vec2 first = backward ? row.back() : row.front();
    const glm::vec2 last = backward ? row.front() : row.back();
    const float spacing = glm::distance(first, last) / static_cast<float>(row.size() - 1);
    const glm::vec2 from = row[row.size() / 2];
    const glm::vec2 along = glm::normalize(last - first) * spacing * 1.5f;
    std::string lines;
    char line[96];
    double t = start;
    for (int step = 0; step < count; ++step) {
      std::snprintf(line, sizeof line, "%.3f down %.2f %.2f\n", t, from.x, from.y);
      lines += line;
      for (int i = 1; i <= 8; ++i) {
        const glm::vec2 p = from + along * (static_cast<float>(i) / 8);
        std::snprintf(line, sizeof line, "%.3f %s %.2f %.2f\n", t + 0.03 * i, i == 8 ? "up" : "move", p.x, p.y);
        lines += line;
      }
      t += 0.4;
    }
    return lines;
  }
  // `count` one-step drags, every other one along the longest slanted row:
  // moves whose every prefix leaves its own arrangement, so that the store
  // shows how far a game has come.
  std::string Mixed(double start, int count) const {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += Steps(start + 0.4 * i, 1, false, i % 2 == 1 ? SLANTED : LONGEST);
    return lines;
  }
  std::string Tap(double at, const glm::vec2& point) const {
    char lines[128];
    std::snprintf(lines, sizeof lines, "%.3f down %.2f %.2f\n%.3f up %.2f %.2f\n", at, point.x, point.y, at + 0.05,
                  point.x, point.y);
    return lines;
  }
  std::string Replay(const std::string& name, const std::string& lines) const {
    std::ofstream(Path(name)) << lines;
    return Path(name);
  }
  // What a run of `lines` on a store of its own in memory leaves on the board.
  std::string BoardAfter(const std::string& lines, std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--replay", Replay("alone.replay", lines)});
    return Arrangement(RunAndDump(args, "alone"));
  }

  static std::string Arrangement(const Json& state) {
    std::string text;
    for (const Json& slot : state.Find("board")->Find("slots")->Array())
      text += (text.empty() ? "" : "-") + std::to_string(static_cast<int>(slot.Find("color")->Number()));
    return text;
  }
  static std::optional<std::string> Stored(const Json& state, const std::string& key) {
    const Json* v = state.Find("prefs")->Find(key);
    if (!v) return std::nullopt;
    return v->IsString() ? v->Str() : std::to_string(static_cast<long long>(v->Number()));
  }
  static const Json* Element(const Json& state, const std::string& name) {
    for (const Json& e : state.Find("ui")->Array())
      if (e.Find("name")->Str() == name) return &e;
    ADD_FAILURE() << "no " << name << " in the dump";
    return nullptr;
  }
  static bool Shows(const Json& state, const std::string& name) {
    const Json* e = Element(state, name);
    return e && e->Find("active")->Bool();
  }
  static glm::vec2 Centre(const Json& state, const std::string& name) {
    const Json* e = Element(state, name);
    if (!e) return {-1, -1};
    const auto& r = e->Find("rect")->Array();
    return {r.at(0).Number() + r.at(2).Number() / 2, r.at(1).Number() + r.at(3).Number() / 2};
  }

  // The first game: on the store, on the wall clock, until the test closes it.
  std::unique_ptr<BackgroundGame> StartFirst(const std::string& lines, std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--real-time", "--prefs", Store(), "--seconds", kFirstGameSeconds, "--replay",
                             Replay("first.replay", lines), "--dump-layout", Path("first-started.json"),
                             "--dump-state", Path("first.json")});
    auto game = std::make_unique<BackgroundGame>(ZORVANE_BINARY, Args(args), folder_, Path("first.out"));
    // Its layout is written once its board has started, on the store it took.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(Path("first-started.json")) || !game->Running(); }));
    EXPECT_TRUE(game->Running()) << ReadFile(Path("first.out"));
    return game;
  }
  // Closes the first game and reads what it showed at the end.
  Json EndFirst(BackgroundGame& game) {
    EXPECT_EQ(game.End(), 0) << ReadFile(Path("first.out"));
    const std::optional<Json> state = JsonReader::Parse(ReadFile(Path("first.json")));
    EXPECT_TRUE(state) << ReadFile(Path("first.out"));
    return state ? *state : Json{};
  }
  // Waits until the store holds `value` under `key`, looking at it again and again.
  void WaitUntilStored(const std::string& key, const std::string& value) {
    std::optional<std::string> seen;
    EXPECT_TRUE(WaitFor([&] { return (seen = Stored(Look(), key)) == value; }))
        << key << " holds " << seen.value_or("nothing") << ", not " << value;
  }

  testing::TestFolder folder_;
  std::vector<glm::vec2> longest_, shortest_, slanted_;
};

TEST_F(StoreClaimRun, ASecondGameShowsZorvaneIsOpenAndWritesNothing) {
  const std::string start = testing::StartTapReplay(kWidth, kHeight);
  std::vector<std::string> boards;
  for (int moves = 0; moves <= 10; ++moves) boards.push_back(BoardAfter(start + Mixed(0.5, moves)));
  for (int moves = 0; moves < 10; ++moves)
    ASSERT_NE(boards[static_cast<size_t>(moves)], boards.back()) << "move " << moves << " already leaves the board of ten";
  const std::string tenMoves = boards.back();
  auto first = StartFirst(start + Mixed(0.5, 10));

  // Started while the first plays: its one move, and its own settings, go nowhere.
  const std::string secondMoves = testing::StartTapReplay(kWidth, kHeight) + Steps(0.6, 1, false, SHORTEST);
  const Json second = RunAndDump({"--prefs", Store(), "--set", "fromTheSecond=1", "--replay",
                                  Replay("second.replay", secondMoves)},
                                 "second");
  EXPECT_TRUE(Shows(second, "OpenElsewhereText")) << Output("second");
  EXPECT_EQ(Element(second, "OpenElsewhereText")->Find("text")->Str(), "Zorvane is already open");
  EXPECT_TRUE(Element(second, "PlayHereButton")->Find("reachable")->Bool());
  EXPECT_FALSE(Element(second, "StartButton")->Find("reachable")->Bool());
  EXPECT_EQ(second.Find("undo")->Number(), 0) << "the second game made a move under its overlay";

  WaitUntilStored(kArrangement, tenMoves);
  const Json firstEnd = EndFirst(*first);
  EXPECT_FALSE(Shows(firstEnd, "OpenElsewhereText"));
  EXPECT_EQ(Arrangement(firstEnd), tenMoves);
  EXPECT_EQ(firstEnd.Find("undo")->Number(), 10);
  const Json after = RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after");
  EXPECT_FALSE(Shows(after, "OpenElsewhereText")) << "the store is still held after both games ended";
  EXPECT_EQ(Stored(after, kArrangement), tenMoves) << "the first game's ten moves are not what the store holds";
  EXPECT_FALSE(Stored(after, "fromTheSecond")) << "the second game wrote while the first held the store";
}

TEST_F(StoreClaimRun, PlayHereTakesTheStoreOverWithWhatTheFirstGameLeft) {
  const std::string firstMoves = testing::StartTapReplay(kWidth, kHeight) + Steps(0.5, 3);
  const std::string threeMoves = BoardAfter(firstMoves);
  auto first = StartFirst(firstMoves);
  WaitUntilStored(kArrangement, threeMoves);
  const glm::vec2 playHere = Centre(Look(), "PlayHereButton");

  // Play here; once the board has started again, the start tap and one more move.
  const std::string secondMoves =
      Tap(0.3, playHere) + testing::StartTapReplay(kWidth, kHeight, 1.0) + Steps(1.3, 1);
  const std::string fourMoves = BoardAfter(testing::StartTapReplay(kWidth, kHeight) + Steps(0.5, 4));
  const Json second =
      RunAndDump({"--prefs", Store(), "--replay", Replay("second.replay", secondMoves)}, "second");
  EXPECT_FALSE(Shows(second, "OpenElsewhereText")) << Output("second");
  EXPECT_EQ(second.Find("sceneLoads")->Array().size(), 2u) << "the board did not start again on the store";
  EXPECT_EQ(Arrangement(second), fourMoves) << "the second game did not go on from the first game's three moves";
  EXPECT_EQ(Stored(second, kArrangement), fourMoves);

  // The first game shows that it was taken over, and offers to take it back.
  const Json firstEnd = EndFirst(*first);
  EXPECT_TRUE(Shows(firstEnd, "OpenElsewhereText")) << ReadFile(Path("first.out"));
  EXPECT_EQ(Element(firstEnd, "OpenElsewhereText")->Find("text")->Str(), "Zorvane is now open elsewhere");
  EXPECT_TRUE(Element(firstEnd, "PlayHereButton")->Find("reachable")->Bool());
  EXPECT_EQ(Arrangement(firstEnd), threeMoves);
  // Closing it wrote nothing over the second game's move.
  const Json after = RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after");
  EXPECT_EQ(Stored(after, kArrangement), fourMoves);
}

TEST_F(StoreClaimRun, TwoGamesThatEachSolveOnceKeepBothSolves) {
  // The board one step back from solved, so one drag forward solves it.
  const std::string oneAway = BoardAfter(testing::StartTapReplay(kWidth, kHeight) + Steps(0.5, 1, true));
  const std::string solving = testing::StartTapReplay(kWidth, kHeight) + Steps(0.5, 1);
  auto first = StartFirst(solving, {"--set", "Timer-V1.0=1", "--set-text", std::string(kArrangement) + "=" + oneAway});
  std::optional<std::string> history;
  ASSERT_TRUE(WaitFor([&] { return (history = Stored(Look(), kHistory)).has_value(); }))
      << "the first game's solve was never stored";
  const glm::vec2 playHere = Centre(Look(), "PlayHereButton");

  // The second game sets up its own solve, which it may write only once it plays: its board one
  // step away, its clock running since the start of its run.
  const std::string secondMoves = Tap(0.3, playHere) + testing::StartTapReplay(kWidth, kHeight, 1.0) + Steps(1.3, 1);
  const Json second = RunAndDump({"--prefs", Store(), "--set-text", std::string(kArrangement) + "=" + oneAway,
                                  "--set-text", "Easy-ST-Key-V1.0=2026-01-01T00:00:00.0000000Z", "--replay",
                                  Replay("second.replay", secondMoves)},
                                 "second");
  EXPECT_TRUE(second.Find("board")->Find("solved")->Bool()) << Output("second");
  EndFirst(*first);
  const std::optional<std::string> both = Stored(RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after"), kHistory);
  ASSERT_TRUE(both);
  EXPECT_EQ(*both, *history + ";" + Stored(second, "Easy-LS-Key-V1.0").value_or("?"))
      << "the history holds " << *both << " after the first game's " << *history;
}

TEST_F(StoreClaimRun, AStoreWithoutAUsableLockIsPlayedAloneAndSaidSo) {
  // Something that is no regular file where the lock would be.
  ASSERT_EQ(mkfifo(Path("prefs.sqlite.lock").c_str(), 0600), 0);
  const Json state = RunAndDump({"--prefs", Store(), "--seconds", "0", "--set", "kept=7"}, "alone-run");
  EXPECT_NE(Output("alone-run").find("prefs.sqlite.lock is not a regular file"), std::string::npos)
      << Output("alone-run");
  EXPECT_FALSE(Shows(state, "OpenElsewhereText"));
  EXPECT_EQ(Stored(RunAndDump({"--prefs", Store(), "--seconds", "0"}, "after"), "kept"), "7");
  struct stat st {};
  ASSERT_EQ(lstat(Path("prefs.sqlite.lock").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace zorvane
