// The state dump's sounds: a drag replayed through the game binary leaves a
// snap for every step it made, at the time of the step, and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/start_tap.h"
#include "tests/driver/json_reader.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::zorvane::testing::TestFolder;
using testing::Json;
using testing::JsonArray;
using testing::JsonReader;

glm::vec2 Point(const Json& j) {
  return {static_cast<float>(j.Array().at(0).Number()), static_cast<float>(j.Array().at(1).Number())};
}

// A horizontal row as the layout dump places it on screen: its slots'
// screen points, first to last (clockwise).
struct Row {
  std::vector<glm::vec2> slots;
  glm::vec2 along() const { return glm::normalize(slots.back() - slots.front()); }
  float spacing() const { return glm::length(slots.back() - slots.front()) / static_cast<float>(slots.size() - 1); }
};

struct Sound {
  double time;
  std::string sfx;
};

class SoundDump : public ::testing::TestWithParam<const char*> {
 protected:
  // Runs the binary headless on the regular board (the tutorial done).
  Json Run(std::vector<std::string> args, const char* dumpFlag) {
    const fs::path dump = dir_ / "dump.json";
    std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam() +
                          " --set v1.0-tutorial=1 " + dumpFlag + " " + ShellQuote(dump.string());
    for (const std::string& a : args) command += " " + ShellQuote(a);
    command += " >/dev/null 2>" + ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }

  // The shortest horizontal row of five slots or more, so a drag from its
  // middle can make two steps without running off its end.
  Row PlayRow() {
    const Json layout = Run({"--seconds", "0.2"}, "--dump-layout");
    std::vector<glm::vec2> screen;
    for (const Json& s : layout.Find("slots")->Array()) screen.push_back(Point(*s.Find("screen")));
    Row best;
    for (const Json& c : layout.Find("chains")->Array()) {
      if (c.Find("type")->Str() != "LeftRight") continue;
      const JsonArray& ring = c.Find("ring")->Array();
      if (ring.size() < 5 || (!best.slots.empty() && ring.size() >= best.slots.size())) continue;
      best.slots.clear();
      for (const Json& id : ring) best.slots.push_back(screen.at(static_cast<size_t>(id.Number())));
    }
    EXPECT_FALSE(best.slots.empty()) << "no horizontal row of five slots";
    return best;
  }

  std::string WriteReplay(const std::string& text) {
    const fs::path path = dir_ / "replay.txt";
    std::ofstream(path) << text;
    return path.string();
  }

  static std::vector<Sound> Sounds(const Json& state) {
    std::vector<Sound> out;
    for (const Json& s : state.Find("sounds")->Array()) {
      EXPECT_EQ(s.Keys(), (std::vector<std::string>{"time", "sfx"}));
      out.push_back({s.Find("time")->Number(), s.Find("sfx")->Str()});
    }
    return out;
  }

 private:
  TestFolder dir_;
};

// From the middle slot along the row for `spacings` slot spacings in
// samples a fifth of a spacing apart, 0.05 s each, then lifted. A step
// comes every 1.2 spacings, and a release past half a spacing with no step
// yet makes one.
std::string Drag(const Row& row, float spacings, double start, double* end) {
  const glm::vec2 from = row.slots[row.slots.size() / 2];
  const glm::vec2 to = from + row.along() * (spacings * row.spacing());
  const int samples = static_cast<int>(std::ceil(spacings / 0.2f));
  std::string text;
  char line[96];
  double t = start;
  std::snprintf(line, sizeof line, "%.3f down %.2f %.2f\n", t, from.x, from.y);
  text += line;
  for (int i = 1; i <= samples; ++i) {
    t += 0.05;
    const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples));
    std::snprintf(line, sizeof line, "%.3f move %.2f %.2f\n", t, p.x, p.y);
    text += line;
  }
  t += 0.05;
  std::snprintf(line, sizeof line, "%.3f up %.2f %.2f\n", t, to.x, to.y);
  text += line;
  *end = t;
  return text;
}

TEST_P(SoundDump, AReplayedDragRecordsASnapAtEachStep) {
  const Row row = PlayRow();
  ASSERT_FALSE(row.slots.empty());
  struct Case {
    float spacings;
    size_t steps;
  };
  // Short of half a spacing no step; past it the release steps once.
  for (const Case c : {Case{0.3f, 0}, Case{0.7f, 1}, Case{1.6f, 1}, Case{2.6f, 2}}) {
    SCOPED_TRACE(std::to_string(c.spacings) + " spacings");
    const double start = 0.5;
    double end = 0;
    // The start press on the solved board plays the solve pulse's sound before the drag.
    const std::string replay =
        WriteReplay(::zorvane::testing::StartTapReplay(1080, 1920) + Drag(row, c.spacings, start, &end));
    const Json state = Run({"--replay", replay}, "--dump-state");
    std::vector<Sound> sounds = Sounds(state);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front().sfx, "SolvePulse");
    EXPECT_LT(sounds.front().time, start);
    sounds.erase(sounds.begin());
    // A release that leaves the board solved (a first run shows it solved) plays the solve pulse's sound.
    const auto pulse = std::find_if(sounds.begin(), sounds.end(), [](const Sound& s) { return s.sfx == "SolvePulse"; });
    EXPECT_EQ(pulse != sounds.end(), c.steps == 0);
    if (pulse != sounds.end()) {
      EXPECT_GE(pulse->time, end - 1e-6);  // at the release
      sounds.erase(pulse);
    }
    ASSERT_EQ(sounds.size(), c.steps);
    for (size_t i = 0; i < sounds.size(); ++i) {
      EXPECT_EQ(sounds[i].sfx, "MoveSnap");
      // Heard while the finger was down, in step order.
      EXPECT_GT(sounds[i].time, start);
      EXPECT_LE(sounds[i].time, end);
      if (i > 0) {
        EXPECT_GT(sounds[i].time, sounds[i - 1].time);
      }
    }
    // The drag was one move of that many steps, recorded for undo.
    EXPECT_EQ(state.Find("undo")->Number(), c.steps ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(BothBoards, SoundDump, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane
