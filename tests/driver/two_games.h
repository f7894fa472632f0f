// Two game binaries on one store, as the tests that play them see it: the
// board's rows read off a layout dump, replayed moves, taps, state dumps, a
// look at the store by a game just started on it, and a first game that keeps
// to the wall clock (--real-time, or the window) until the test closes it
// with SIGTERM, as a player closes a window.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "tests/driver/json_reader.h"
#include "tests/support/background_game.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/support/test_folder.h"

namespace zorvane::testing {

namespace fs = std::filesystem;

class TwoGamesOnOneStore : public ::testing::Test {
 public:
  // The easy board's arrangement and its solve history, as stored.
  static constexpr const char* ARRANGEMENT = "v1.0Easy";
  static constexpr const char* HISTORY = "Easy-History-V1.0";
  // Long enough never to end by itself before the test closes it.
  static constexpr const char* FIRST_GAME_SECONDS = "600";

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

  // Every run opens the easy board past its tutorial, on the test's screen,
  // headless unless told; `name` names its output.
  std::vector<std::string> Args(std::vector<std::string> args, bool headless = true) const {
    args.insert(args.begin(), {"--scene", "EasyScene", "--screen", std::to_string(width_) + "x" +
                               std::to_string(height_), "--set", "v1.0-tutorial=1"});
    if (headless) args.insert(args.begin(), "--headless");
    return args;
  }
  std::string StartTap(double at = 0.3) const { return StartTapReplay(width_, height_, at); }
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
  // The store's notices are made only once there is something to show.
  static bool Shows(const Json& state, const std::string& name) {
    for (const Json& e : state.Find("ui")->Array())
      if (e.Find("name")->Str() == name) return e.Find("active")->Bool();
    return false;
  }
  static glm::vec2 Centre(const Json& state, const std::string& name) {
    const Json* e = Element(state, name);
    if (!e) return {-1, -1};
    const auto& r = e->Find("rect")->Array();
    return {r.at(0).Number() + r.at(2).Number() / 2, r.at(1).Number() + r.at(3).Number() / 2};
  }

  // The first game: on the store, on the wall clock, until the test closes it.
  std::unique_ptr<BackgroundGame> StartFirst(const std::string& lines, std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--real-time", "--prefs", Store(), "--seconds", FIRST_GAME_SECONDS, "--replay",
                             Replay("first.replay", lines), "--dump-layout", Path("first-started.json"),
                             "--dump-state", Path("first.json")});
    auto game = std::make_unique<BackgroundGame>(ZORVANE_BINARY, Args(args), folder_, Path("first.out"));
    // Its layout is written once its board has started, on the store it took.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(Path("first-started.json")) || !game->Running(); }));
    EXPECT_TRUE(game->Running()) << ReadFile(Path("first.out"));
    return game;
  }
  // The first game in its window (it writes no dumps): on the store until the
  // test closes it, which it hears as the player closing the window.
  std::unique_ptr<BackgroundGame> StartWindow(const std::string& lines) {
    const std::vector<std::string> args = {"--prefs", Store(), "--seconds", FIRST_GAME_SECONDS, "--replay",
                                           Replay("first.replay", lines)};
    auto game = std::make_unique<BackgroundGame>(ZORVANE_BINARY, Args(args, false), folder_, Path("first.out"));
    // A look started before the window has its store would take the lock
    // itself, and the window would come up looking: wait for its lock first.
    EXPECT_TRUE(WaitFor([&] { return LockHeld() || !game->Running(); }));
    EXPECT_TRUE(game->Running()) << ReadFile(Path("first.out"));
    return game;
  }
  // Whether some game holds the store's lock, asked of the kernel's list of
  // locks rather than by trying it, which could take it from a game starting.
  bool LockHeld() const {
    struct stat st {};
    if (::stat((Store() + ".lock").c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    if (!locks) return true;  // no list to ask: look at once, as before
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (std::string line; std::getline(locks, line);) {
      if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    }
    return false;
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

  TestFolder folder_;
  int width_ = 1080, height_ = 1920;
  std::vector<glm::vec2> longest_, shortest_, slanted_;
};

}  // namespace zorvane::testing
