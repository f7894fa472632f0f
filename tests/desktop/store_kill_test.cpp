// Killing the desktop game at random moments of a replayed session: every restart opens the store
// cleanly and finds the arrangement some completed move left.
//
// The arrangements a session can leave are worked out first, by headless runs of each prefix of
// the session; then the window game plays the whole session once to show it plays as they do, and
// is killed with SIGKILL, again and again, at moments drawn from a seeded generator (printed, and
// taken from ZORVANE_KILL_SEED when set, to replay a failure).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "tests/desktop/desktop_env.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/start_tap.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using ::zorvane::testing::Json;
using ::zorvane::testing::JsonReader;
using ::zorvane::testing::ReadFile;

// Small, so the software rasteriser draws quickly.
const std::string SCREEN = "360x640";
constexpr int KILLS = 20;
// The board starts in frame 2; the first drag comes well after.
constexpr double FIRST_DRAG = 0.3;
// About a frame apart: the window plays in real time, so a short session keeps the test short.
constexpr double SAMPLE_SECONDS = 0.02;
constexpr size_t DRAGS = 4;

struct Ended {
  bool killed = false;
  int status = -1;  // the exit status when not killed
};

// Runs the game binary with `args`, stdout and stderr into `output`. With `killAt`, the game is
// killed with SIGKILL that long after its start, unless it has ended by then.
Ended RunGame(const std::vector<std::string>& args, const fs::path& output,
              std::optional<Clock::duration> killAt = std::nullopt) {
  std::vector<char*> argv;
  std::string binary = ZORVANE_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = ::zorvane::testing::OnBoard(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t game = fork();
  if (game == 0) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Ended ended;
  if (game < 0) return ended;
  int raw = 0;
  for (;;) {
    const pid_t done = waitpid(game, &raw, killAt ? WNOHANG : 0);
    if (done == game) break;
    if (done < 0) return ended;
    if (Clock::now() - start >= *killAt) {
      kill(game, SIGKILL);
      waitpid(game, &raw, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ended.killed = WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL;
  ended.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return ended;
}

// Lines of the game's output that report a problem.
std::vector<std::string> Complaints(const fs::path& output) {
  std::vector<std::string> found;
  std::istringstream text(ReadFile(output));
  for (std::string line; std::getline(text, line);)
    if (line.rfind("zorvane: warning", 0) == 0 || line.rfind("zorvane: error", 0) == 0) found.push_back(line);
  return found;
}

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

Json Parse(const fs::path& file) {
  std::optional<Json> json = JsonReader::Parse(ReadFile(file));
  if (!json) Fail("not JSON: " + file.string());
  return *json;
}

const Json& Field(const Json& object, const char* key) {
  const Json* value = object.Find(key);
  if (!value) Fail(std::string("no '") + key + "' in a dump");
  return *value;
}

glm::vec2 Point(const Json& j) {
  return {static_cast<float>(j.Array().at(0).Number()), static_cast<float>(j.Array().at(1).Number())};
}

std::string ArrangementOf(const Json& state) {
  std::string text;
  for (const Json& slot : Field(Field(state, "board"), "slots").Array())
    text += (text.empty() ? "" : "-") + std::to_string(static_cast<int>(Field(slot, "color").Number()));
  return text;
}

// Drags a little over one slot spacing along the longest row of each direction in turn: every
// drag is a move of one step.
std::vector<std::string> SessionDrags(const Json& layout) {
  std::vector<glm::vec2> at;
  for (const Json& slot : Field(layout, "slots").Array()) at.push_back(Point(Field(slot, "screen")));
  std::map<std::string, std::vector<int>> longest;
  for (const Json& chain : Field(layout, "chains").Array()) {
    std::vector<int> ring;
    for (const Json& id : Field(chain, "ring").Array()) ring.push_back(static_cast<int>(id.Number()));
    std::vector<int>& best = longest[Field(chain, "type").Str()];
    if (ring.size() > best.size()) best = ring;
  }
  std::vector<std::string> drags;
  double time = FIRST_DRAG;
  auto event = [&](std::string& out, const char* action, glm::vec2 p) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f %s %.3f %.3f\n", time, action, p.x, p.y);
    out += line;
    time += SAMPLE_SECONDS;
  };
  while (drags.size() < DRAGS) {
    for (const auto& [type, ring] : longest) {
      if (drags.size() == DRAGS) break;
      if (ring.size() < 3) Fail("no row of three slots along " + type);
      const glm::vec2 first = at.at(static_cast<size_t>(ring.front())), last = at.at(static_cast<size_t>(ring.back()));
      const float spacing = glm::distance(first, last) / static_cast<float>(ring.size() - 1);
      const glm::vec2 start = at.at(static_cast<size_t>(ring[ring.size() / 2]));
      const glm::vec2 end = start + glm::normalize(last - first) * (1.2f * spacing);
      std::string drag;
      event(drag, "down", start);
      for (int i = 1; i <= 5; ++i) event(drag, "move", start + (end - start) * (static_cast<float>(i) / 5));
      event(drag, "up", end);
      time += 2 * SAMPLE_SECONDS;
      drags.push_back(drag);
    }
  }
  return drags;
}

// The start overlay pressed away before the first drag, then the drags.
std::string Join(const std::vector<std::string>& drags, size_t count) {
  std::string text = testing::StartTapReplay(360, 640, 0.1);
  for (size_t i = 0; i < count; ++i) text += drags[i];
  return text;
}

uint32_t KillSeed() {
  if (const char* given = std::getenv("ZORVANE_KILL_SEED"); given && *given) {
    return static_cast<uint32_t>(std::strtoul(given, nullptr, 10));
  }
  return std::random_device{}();
}

TEST(StoreKill, EveryRestartAfterAKillFindsTheArrangementOfACompletedMove) {
  const testing::TestFolder root;
  // Every run names its store; none may reach the player's own.
  testing::ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", root.path().string());
  auto path = [&](const std::string& name) { return (root / name).string(); };
  const std::vector<std::string> common = {"--screen", SCREEN, "--set", "v1.0-tutorial=1"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.begin(), common.begin(), common.end());
    return args;
  };

  try {
    ASSERT_EQ(RunGame(with({"--headless", "--seconds", "0.2", "--dump-layout", path("layout.json")}), path("out"))
                  .status,
              0)
        << ReadFile(path("out"));
    const Json layout = Parse(path("layout.json"));
    const std::vector<std::string> drags = SessionDrags(layout);

    // What the board shows after each completed move, from the solved board on.
    std::string solved;
    for (const Json& slot : Field(layout, "slots").Array())
      solved += (solved.empty() ? "" : "-") + std::to_string(static_cast<int>(Field(slot, "default").Number()));
    std::vector<std::string> expected = {solved};
    std::string key;
    for (size_t moves = 1; moves <= drags.size(); ++moves) {
      std::ofstream(path("prefix.replay")) << Join(drags, moves);
      ASSERT_EQ(RunGame(with({"--headless", "--replay", path("prefix.replay"), "--dump-state", path("state.json")}),
                        path("out"))
                    .status,
                0)
          << ReadFile(path("out"));
      const Json state = Parse(path("state.json"));
      expected.push_back(ArrangementOf(state));
      ASSERT_NE(expected.back(), expected[moves - 1]) << "drag " << moves << " made no move:\n" << drags[moves - 1];
      for (const std::string& k : Field(state, "prefs").Keys()) {
        const Json& value = *Field(state, "prefs").Find(k);
        if (value.IsString() && value.Str() == expected.back()) key = k;
      }
    }
    ASSERT_FALSE(key.empty()) << "no stored value holds the arrangement";

    std::ofstream(path("session.replay")) << Join(drags, drags.size());
    const double end = FIRST_DRAG + static_cast<double>(drags.size()) * 9 * SAMPLE_SECONDS + 0.2;
    const std::vector<std::string> session =
        with({"--prefs", path("prefs.sqlite"), "--set-text", key + "=" + solved, "--replay", path("session.replay"),
              "--seconds", std::to_string(end)});
    // The restart: a headless game on the same store, showing what it loaded.
    auto restart = [&](const std::string& what) {
      SCOPED_TRACE(what);
      const Ended check = RunGame(
          with({"--headless", "--prefs", path("prefs.sqlite"), "--seconds", "0.1", "--dump-state", path("state.json")}),
          path("check.out"));
      EXPECT_EQ(check.status, 0) << ReadFile(path("check.out"));
      EXPECT_EQ(Complaints(path("check.out")), std::vector<std::string>{});
      const Json state = Parse(path("state.json"));
      const std::string shown = ArrangementOf(state);
      const auto found = std::find(expected.begin(), expected.end(), shown);
      EXPECT_NE(found, expected.end()) << "the board shows " << shown << ", which no completed move left";
      if (const Json* stored = Field(state, "prefs").Find(key)) {
        EXPECT_EQ(stored->Str(), shown);
      }
      return found == expected.end() ? -1 : static_cast<int>(found - expected.begin());
    };

    // Played through, the window ends where the headless runs say the session ends.
    const Clock::time_point start = Clock::now();
    const Ended whole = RunGame(session, path("window.out"));
    const Clock::duration length = Clock::now() - start;
    ASSERT_EQ(whole.status, 0) << ReadFile(path("window.out"));
    ASSERT_EQ(restart("the whole session"), static_cast<int>(expected.size()) - 1)
        << "the window did not play the session as the headless runs did";

    const uint32_t seed = KillSeed();
    std::printf("kill moments from seed %u (set ZORVANE_KILL_SEED to replay them)\n", seed);
    std::mt19937 rng(seed);
    // Anywhere from the start to the end of a whole run: opening the store, the moves, closing.
    const auto lengthMs = std::chrono::duration_cast<std::chrono::milliseconds>(length).count();
    std::uniform_int_distribution<long long> moment(0, lengthMs);
    std::string seen;
    for (int kill = 1; kill <= KILLS; ++kill) {
      const std::chrono::milliseconds at(moment(rng));
      const std::string what = "kill " + std::to_string(kill) + " at " + std::to_string(at.count()) + " ms, seed " +
                               std::to_string(seed);
      const Ended run = RunGame(session, path("window.out"), at);
      EXPECT_TRUE(run.killed || run.status == 0) << what << ":\n" << ReadFile(path("window.out"));
      EXPECT_EQ(Complaints(path("window.out")), std::vector<std::string>{}) << what;
      seen += " " + std::to_string(restart(what));
      if (::testing::Test::HasFailure()) break;
    }
    std::printf("moves completed before each kill:%s\n", seen.c_str());
    for (const auto& entry : fs::directory_iterator(root))
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

}  // namespace
}  // namespace zorvane
