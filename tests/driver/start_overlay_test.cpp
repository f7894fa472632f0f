// The start overlay through the game binary: the start button is tapped
// where the layout dump's `ui` list puts it, and the state dump tells what
// the press started: the full solve effect on a solved board, the pulse
// alone with its own sound on a scrambled one, and the overlay's fade.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "tests/driver/json_reader.h"
#include "tests/support/process.h"

namespace zorvane {
namespace {

using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using testing::Json;
using testing::JsonReader;

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

const Json& Field(const Json& object, const char* key) {
  const Json* value = object.Find(key);
  if (!value) Fail(std::string("dump without '") + key + "'");
  return *value;
}

const Json& UiEntry(const Json& dump, const std::string& name) {
  for (const Json& e : Field(dump, "ui").Array())
    if (Field(e, "name").Str() == name) return e;
  Fail("the ui list has no " + name);
}

std::vector<std::string> SoundNames(const Json& state) {
  std::vector<std::string> out;
  for (const Json& s : Field(state, "sounds").Array()) out.push_back(Field(s, "sfx").Str());
  return out;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& n : names)
    if (n == name) return true;
  return false;
}

constexpr double PRESS_DOWN = 0.3;
constexpr double PRESS_UP = 0.35;  // the click, and the start

class StartOverlayRun : public ::testing::Test {
 protected:
  std::string Path(const std::string& file) const { return (root_ / file).string(); }

  // A headless run of the easy board in regular play, on a fresh store.
  void Run(double seconds, std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--scene", "EasyScene", "--set", "v1.0-tutorial=1", "--seconds",
                               std::to_string(seconds), "--dump-state", Path("state.json"), "--dump-layout",
                               Path("layout.json")});
    std::string command = ::zorvane::testing::OwnHome(root_) + ShellQuote(ZORVANE_BINARY);
    for (const std::string& a : ::zorvane::testing::OnBoard(args)) command += " " + ShellQuote(a);
    command += " >" + ShellQuote(Path("stdout")) + " 2>" + ShellQuote(Path("stderr")) + " </dev/null";
    const int raw = std::system(command.c_str());
    if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) Fail("the run failed: " + ReadFile(Path("stderr")));
    state_ = Parse(ReadFile(Path("state.json")));
    layout_ = Parse(ReadFile(Path("layout.json")));
  }
  static Json Parse(const std::string& text) {
    auto json = JsonReader::Parse(text);
    if (!json) Fail("a dump that is not JSON: " + text.substr(0, 200));
    return std::move(*json);
  }

  // The start button's centre, in the top-left pixels replays take, from the
  // layout dump (written as the scene has started).
  glm::vec2 StartButtonCentre() {
    Run(0.2, {});
    const Json& button = UiEntry(layout_, "StartButton");
    const auto& r = Field(button, "rect").Array();
    return {static_cast<float>(r.at(0).Number() + r.at(2).Number() / 2),
            static_cast<float>(r.at(1).Number() + r.at(3).Number() / 2)};
  }
  std::string TapReplay(glm::vec2 at) {
    char text[128];
    std::snprintf(text, sizeof text, "%.3f down %.1f %.1f\n%.3f up %.1f %.1f\n", PRESS_DOWN, at.x, at.y, PRESS_UP,
                  at.x, at.y);
    std::ofstream(Path("tap.txt")) << text;
    return Path("tap.txt");
  }
  // The solved arrangement with two slots of different colours swapped.
  std::string Scrambled() {
    std::vector<int> colors;
    for (const Json& s : Field(layout_, "slots").Array())
      colors.push_back(static_cast<int>(Field(s, "default").Number()));
    for (size_t i = 1; i < colors.size(); ++i) {
      if (colors[i] == colors[0]) continue;
      std::swap(colors[0], colors[i]);
      break;
    }
    std::string text;
    for (size_t i = 0; i < colors.size(); ++i) text += (i ? "-" : "") + std::to_string(colors[i]);
    return text;
  }

  // The glow at that moment of a run nobody touches: the scene opens with a
  // flash of its own, which a press's flash comes on top of.
  double UntouchedBloom(double seconds) {
    Run(seconds, {});
    return Field(Field(state_, "render"), "bloom").Number();
  }

  Json state_, layout_;

 private:
  ::zorvane::testing::TestFolder root_;
};

TEST_F(StartOverlayRun, TheButtonIsLargeInTheMiddleAndCoversTheBoardUntilPressed) {
  StartButtonCentre();
  const Json& button = UiEntry(layout_, "StartButton");
  EXPECT_TRUE(Field(button, "active").Bool());
  EXPECT_TRUE(Field(button, "reachable").Bool());
  EXPECT_TRUE(Field(button, "interactable").Bool());
  EXPECT_EQ(Field(button, "alpha").Number(), 1.0);
  const auto& r = Field(button, "rect").Array();
  // 1080 pixels across the canvas's 1080 units: over 48 dp is over ~126 units.
  EXPECT_GE(r.at(2).Number(), 200);
  EXPECT_GE(r.at(3).Number(), 200);
  EXPECT_NEAR(r.at(0).Number() + r.at(2).Number() / 2, 540, 1);
  EXPECT_NEAR(r.at(1).Number() + r.at(3).Number() / 2, 960, 1);

  // A drag across the board's middle while the overlay shows moves nothing.
  std::ofstream(Path("drag.txt")) << "0.3 down 340 1100\n0.4 move 440 1100\n0.5 move 540 1100\n0.6 move 640 1100\n"
                                     "0.7 move 740 1100\n0.8 up 740 1100\n";
  Run(1.0, {"--replay", Path("drag.txt")});
  EXPECT_EQ(Field(state_, "undo").Number(), 0);
  EXPECT_EQ(Field(state_, "prefs").Find("v1.0Easy"), nullptr) << "the covered board saved a touch";
  EXPECT_TRUE(SoundNames(state_).empty());
}

TEST_F(StartOverlayRun, OnASolvedBoardThePressPlaysTheFullSolveEffect) {
  const std::string tap = TapReplay(StartButtonCentre());
  const double untouched = UntouchedBloom(PRESS_UP + 0.1);
  Run(PRESS_UP + 0.1, {"--replay", tap});
  const std::vector<std::string> sounds = SoundNames(state_);
  EXPECT_TRUE(Has(sounds, "SolvePulse"));
  EXPECT_FALSE(Has(sounds, "StartUnsolved"));
  EXPECT_GT(Field(Field(state_, "render"), "bloom").Number(), untouched + 1) << "no bloom flash";
  EXPECT_GE(Field(state_, "haptics").Number(), 1);
}

TEST_F(StartOverlayRun, OnAScrambledBoardThePressPlaysItsOwnSoundWithoutTheFlash) {
  const std::string tap = TapReplay(StartButtonCentre());
  const std::string scrambled = Scrambled();
  const double untouched = UntouchedBloom(PRESS_UP + 0.1);
  Run(PRESS_UP + 0.1, {"--replay", tap, "--set-text", "v1.0Easy=" + scrambled});
  ASSERT_FALSE(Field(Field(state_, "board"), "solved").Bool());
  const std::vector<std::string> sounds = SoundNames(state_);
  EXPECT_TRUE(Has(sounds, "StartUnsolved"));
  EXPECT_FALSE(Has(sounds, "SolvePulse"));
  // The pulse alone: no flash of the glow.
  EXPECT_NEAR(Field(Field(state_, "render"), "bloom").Number(), untouched, 1e-4);
  EXPECT_GE(Field(state_, "haptics").Number(), 1);
}

TEST_F(StartOverlayRun, TheOverlayStopsTakingTouchesAtOnceAndFadesOutOverASecond) {
  const std::string tap = TapReplay(StartButtonCentre());
  double lastAlpha = 1;
  for (const double after : {0.05, 0.2, 0.5}) {
    SCOPED_TRACE(std::to_string(after) + " s after the press");
    Run(PRESS_UP + after, {"--replay", tap});
    const Json& button = UiEntry(state_, "StartButton");
    EXPECT_TRUE(Field(button, "active").Bool());
    EXPECT_FALSE(Field(button, "reachable").Bool());
    EXPECT_FALSE(Field(button, "interactable").Bool());
    const double alpha = Field(button, "alpha").Number();
    EXPECT_LT(alpha, lastAlpha);
    EXPECT_GT(alpha, 0);
    lastAlpha = alpha;
  }
  Run(PRESS_UP + 1.1, {"--replay", tap});
  EXPECT_FALSE(Field(UiEntry(state_, "StartButton"), "active").Bool());
}

}  // namespace
}  // namespace zorvane
