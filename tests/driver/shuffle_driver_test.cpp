// Hold-to-shuffle through the game binary, by holding the shuffle button
// where the dumps' `ui` list puts it once the fan is out: a short press makes
// no move and silences the charge, a long one scrambles and saves the board
// and clears the history, a release just before the full charge still
// shuffles, and the gauge fills and fades as the finger holds and lets go.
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
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::Json;
using testing::JsonReader;
using ::zorvane::testing::OwnHome;
using ::zorvane::testing::ReadFile;
using ::zorvane::testing::ShellQuote;
using ::zorvane::testing::StartTapReplay;
using ::zorvane::testing::TestFolder;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double FRAME = 1.0 / 60;
// The start overlay is pressed away by then, and the fan is out by FAN_OUT.
constexpr double FAN_TAP = 0.5;
constexpr double FAN_OUT = 1.5;
constexpr int MOVES_AFTER_RELEASE = 50;

struct Gauge {
  float fill = -1, alpha = -1;
};

std::string Tap(double t, const glm::vec2& at) {
  std::ostringstream s;
  s << t << " down " << at.x << " " << at.y << "\n" << t + 0.05 << " up " << at.x << " " << at.y << "\n";
  return s.str();
}

class ShuffleDriver : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const Json layout = Run("", 0.1, "--dump-layout");
    reference_ = Centre(layout, "ReferenceButton");
    const Json open = Run(FanTap(), FAN_OUT);
    shuffleRect_ = Rect(open, "ShuffleButton");
    shuffle_ = {shuffleRect_.x + shuffleRect_.z / 2, shuffleRect_.y + shuffleRect_.w / 2};
    ASSERT_TRUE(Element(open, "ShuffleButton")->Find("reachable")->Bool());
  }

  // One headless run in regular play on the test's own files: the start
  // overlay pressed away, then `replay`, cut at `seconds`.
  Json Run(const std::string& replay, double seconds, const char* dumpFlag = "--dump-state",
           const std::string& more = "") {
    const fs::path dump = dir_ / "dump.json";
    const fs::path replayFile = dir_ / "replay.txt";
    std::ofstream(replayFile) << StartTapReplay(kWidth, kHeight, 0.1) << replay;
    std::ostringstream s;
    s.precision(17);
    s << seconds;
    const std::string command = OwnHome(dir_) + ShellQuote(ZORVANE_BINARY) + " --headless --scene " + GetParam() +
                                " --set v1.0-tutorial=1 " + more + " --replay " + ShellQuote(replayFile.string()) +
                                " --seconds " + s.str() + " " + dumpFlag + " " + ShellQuote(dump.string()) +
                                " >/dev/null 2>" + ShellQuote((dir_ / "stderr").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(dir_ / "stderr");
    const auto json = JsonReader::Parse(ReadFile(dump));
    EXPECT_TRUE(json) << ReadFile(dump);
    return json ? *json : Json{};
  }

  std::string FanTap() const { return Tap(FAN_TAP, reference_); }
  // The finger on the shuffle button from `at` for `seconds`.
  std::string Hold(double at, double seconds) const {
    std::ostringstream s;
    s.precision(17);
    s << at << " down " << shuffle_.x << " " << shuffle_.y << "\n"
      << at + seconds << " up " << shuffle_.x << " " << shuffle_.y << "\n";
    return s.str();
  }

  static const Json* Element(const Json& dump, const std::string& name) {
    for (const Json& e : dump.Find("ui")->Array())
      if (e.Find("name")->Str() == name) return &e;
    ADD_FAILURE() << "no element " << name << " in the dump";
    return nullptr;
  }
  static glm::vec4 Rect(const Json& dump, const std::string& name) {
    const Json* e = Element(dump, name);
    if (!e) return {};
    const auto& r = e->Find("rect")->Array();
    return {r.at(0).Number(), r.at(1).Number(), r.at(2).Number(), r.at(3).Number()};
  }
  static glm::vec2 Centre(const Json& dump, const std::string& name) {
    const glm::vec4 r = Rect(dump, name);
    return {r.x + r.z / 2, r.y + r.w / 2};
  }
  static Gauge GaugeOf(const Json& dump) {
    const Json* e = Element(dump, "HoldFill");
    if (!e || !e->Find("fill")) return {};
    return {static_cast<float>(e->Find("fill")->Number()), static_cast<float>(e->Find("alpha")->Number())};
  }
  static std::string ShuffleState(const Json& dump) { return dump.Find("shuffle")->Find("state")->Str(); }
  static int Moves(const Json& dump) { return static_cast<int>(dump.Find("shuffle")->Find("moves")->Number()); }
  static std::vector<int> Colors(const Json& state) {
    std::vector<int> out;
    for (const Json& s : state.Find("board")->Find("slots")->Array())
      out.push_back(static_cast<int>(s.Find("color")->Number()));
    return out;
  }
  // The arrangement text the board would store for these colours (slot order).
  static std::string ArrangementText(const std::vector<int>& colors) {
    std::string out;
    for (size_t i = 0; i < colors.size(); ++i) out += (i ? "-" : "") + std::to_string(colors[i]);
    return out;
  }
  const Json* Saved(const Json& state) const {
    return state.Find("prefs")->Find(std::string("v1.0") + (std::string(GetParam()) == "EasyScene" ? "Easy" : "Hard"));
  }
  // The charging sound's entry after `from`.
  static const Json* Charge(const Json& state, double from) {
    for (const Json& s : state.Find("sounds")->Array())
      if (s.Find("sfx")->Str() == "ShuffleCharge" && s.Find("time")->Number() >= from - 1e-9) return &s;
    return nullptr;
  }
  // One step along the middle of the longest row, lifted at `*end`.
  std::string Drag(double start, double* end) {
    return testing::LongestRowDrag(Run("", 0.1, "--dump-layout"), start, end);
  }

  glm::vec2 reference_{0}, shuffle_{0};
  glm::vec4 shuffleRect_{0};

 private:
  TestFolder dir_;
};

TEST_P(ShuffleDriver, TheShuffleButtonIsThumbSizedAndItsGaugeIsHiddenBesideItAtRest) {
  // 48 dp on a phone some 411 dp wide is 126 canvas units; the button is 144.
  EXPECT_GE(shuffleRect_.z, 144);
  EXPECT_GE(shuffleRect_.w, 144);
  const Json open = Run(FanTap(), FAN_OUT);
  const glm::vec4 gauge = Rect(open, "HoldFill");
  EXPECT_FLOAT_EQ(GaugeOf(open).alpha, 0);
  EXPECT_FALSE(Element(open, "HoldFill")->Find("reachable")->Bool()) << "the gauge takes no touches";
  // Just under the button, as wide as it.
  EXPECT_NEAR(gauge.x, shuffleRect_.x, 1);
  EXPECT_NEAR(gauge.z, shuffleRect_.z, 1);
  EXPECT_GT(gauge.y, shuffleRect_.y + shuffleRect_.w);
  EXPECT_LT(gauge.y, shuffleRect_.y + shuffleRect_.w + 40);
  EXPECT_EQ(ShuffleState(open), "Idle");
  EXPECT_EQ(Moves(open), 0);
}

TEST_P(ShuffleDriver, AHalfSecondPressMakesNoMoveSilencesTheChargeAndKeepsTheHistory) {
  double end = 0;
  const std::string drag = Drag(0.3, &end);
  const double press = end + 1.5;
  const std::string before = drag + Tap(end + 0.3, reference_);
  const Json dragged = Run(before, press + 2.5);
  ASSERT_EQ(dragged.Find("undo")->Number(), 1);

  const Json pressed = Run(before + Hold(press, 0.5), press + 2.5);
  EXPECT_EQ(ShuffleState(pressed), "Idle");
  EXPECT_EQ(Moves(pressed), 0);
  EXPECT_EQ(Colors(pressed), Colors(dragged));
  EXPECT_EQ(pressed.Find("undo")->Number(), 1);
  ASSERT_NE(Saved(pressed), nullptr);
  EXPECT_EQ(Saved(pressed)->Str(), Saved(dragged)->Str());
  const Json* charge = Charge(pressed, press);
  ASSERT_NE(charge, nullptr);
  EXPECT_NEAR(charge->Find("time")->Number(), press, FRAME);
  // Stopped at the first charging tick after the release; they come a few hundredths apart by then.
  ASSERT_NE(charge->Find("stopped"), nullptr) << "the charging sound plays on";
  EXPECT_GE(charge->Find("stopped")->Number(), press + 0.5 - 1e-9);
  EXPECT_LE(charge->Find("stopped")->Number(), press + 0.5 + 0.1);
  // Input is back: the history's undo is on offer.
  EXPECT_TRUE(Element(pressed, "UndoButton")->Find("interactable")->Bool());
}

TEST_P(ShuffleDriver, AThreeSecondPressScramblesSavesAndClearsTheHistoryInFiftyMovesOrMore) {
  double end = 0;
  const std::string drag = Drag(0.3, &end);
  const double press = end + 1.5;
  const std::string replay = drag + Tap(end + 0.3, reference_) + Hold(press, 3.0);
  const Json dragged = Run(drag + Tap(end + 0.3, reference_), press);
  ASSERT_EQ(dragged.Find("undo")->Number(), 1);

  const Json charging = Run(replay, press + 0.5);
  EXPECT_EQ(ShuffleState(charging), "Charging");
  EXPECT_EQ(charging.Find("undo")->Number(), 1);
  const Json shuffling = Run(replay, press + 2.0);
  EXPECT_EQ(ShuffleState(shuffling), "Shuffling");
  EXPECT_GT(Moves(shuffling), 0);
  EXPECT_EQ(shuffling.Find("undo")->Number(), 0);
  EXPECT_FALSE(Element(shuffling, "UndoButton")->Find("interactable")->Bool());

  const Json done = Run(replay, press + 7.0);
  EXPECT_EQ(ShuffleState(done), "Idle");
  EXPECT_GE(Moves(done), MOVES_AFTER_RELEASE);
  EXPECT_EQ(done.Find("undo")->Number(), 0);
  EXPECT_EQ(done.Find("redo")->Number(), 0);
  std::vector<int> before = Colors(dragged), after = Colors(done);
  EXPECT_NE(after, before);
  EXPECT_FALSE(done.Find("board")->Find("solved")->Bool());
  ASSERT_NE(Saved(done), nullptr);
  EXPECT_EQ(Saved(done)->Str(), ArrangementText(after));
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "the shuffle lost or made pieces";
  // A completed charge lets its sound play out.
  const Json* charge = Charge(done, press);
  ASSERT_NE(charge, nullptr);
  EXPECT_EQ(charge->Find("stopped"), nullptr);
  EXPECT_TRUE(Element(done, "ShuffleButton")->Find("interactable")->Bool());
}

// The charging ticks, as the game schedules them: each wait ends at the
// first frame at or after it, the first after 0.1 s and each next a tenth
// shorter. The haptic count of the dump shows where they fall.
TEST_P(ShuffleDriver, AReleaseBetweenTheLastTickBeforeTheFullSecondAndTheNextStillShuffles) {
  const double press = 1.5;  // on a frame
  std::vector<double> ticks;
  double at = press, wait = 0.1;
  for (;;) {
    at = std::ceil((at + wait) / FRAME - 1e-6) * FRAME;
    if (at - press >= 1.0 - 1e-9) break;
    ticks.push_back(at);
    wait = std::clamp(wait * 0.9, 0.02, 0.25);
  }
  const double last = ticks.back(), full = at;
  ASSERT_GT(full - last, 1.5 * FRAME);
  const std::string held = FanTap() + Hold(press, 3.0);
  const double before = Run(held, press - FRAME).Find("haptics")->Number();
  EXPECT_EQ(Run(held, last - FRAME).Find("haptics")->Number(), before + static_cast<double>(ticks.size()) - 1);
  EXPECT_EQ(Run(held, last).Find("haptics")->Number(), before + static_cast<double>(ticks.size()));
  EXPECT_EQ(Run(held, full).Find("haptics")->Number(), before + static_cast<double>(ticks.size()) + 1);

  // Let go half a frame after the last tick under a second.
  const Json released = Run(FanTap() + Hold(press, last + FRAME / 2 - press), press + 6.0);
  EXPECT_EQ(ShuffleState(released), "Idle");
  EXPECT_EQ(Moves(released), MOVES_AFTER_RELEASE);
  EXPECT_FALSE(released.Find("board")->Find("solved")->Bool());
  // Let go half a frame before it instead: that tick ends the charge.
  const Json early = Run(FanTap() + Hold(press, last - FRAME / 2 - press), press + 3.0);
  EXPECT_EQ(Moves(early), 0);
  EXPECT_TRUE(early.Find("board")->Find("solved")->Bool());
  const Json* charge = Charge(early, press);
  ASSERT_NE(charge, nullptr);
  ASSERT_NE(charge->Find("stopped"), nullptr);
  EXPECT_NEAR(charge->Find("stopped")->Number(), last, 1e-6);
}

TEST_P(ShuffleDriver, TheGaugeReadsHalfAfterHalfASecondAndKeepsItsFillAsItFades) {
  const double press = FAN_OUT;
  // Still held at half a second.
  const Gauge held = GaugeOf(Run(FanTap() + Hold(press, 3.0), press + 0.5));
  EXPECT_NEAR(held.fill, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(held.alpha, 1);
  const Gauge full = GaugeOf(Run(FanTap() + Hold(press, 3.0), press + 1.2));
  EXPECT_FLOAT_EQ(full.fill, 1);

  // Let go at half a second: the fill stays and the gauge fades away.
  const std::string released = FanTap() + Hold(press, 0.5);
  float alpha = 2;
  for (const double after : {0.5, 0.6, 0.8, 1.2}) {
    SCOPED_TRACE(after);
    const Gauge g = GaugeOf(Run(released, press + after));
    EXPECT_NEAR(g.fill, 0.5f, 0.02f);
    EXPECT_LT(g.alpha, alpha);
    alpha = g.alpha;
  }
  EXPECT_LT(alpha, 0.05f);
}

// With less motion asked for, a full shuffle leaves the board at the origin
// and at its own size in every frame, while it still scrambles the board;
// without, the same hold shakes it, so the check would see a shake.
TEST_P(ShuffleDriver, WithLessMotionAHeldShuffleLeavesTheBoardStillInEveryFrame) {
  const std::string replay = FanTap() + Hold(FAN_OUT + 0.5, 3.0);
  const double end = FAN_OUT + 0.5 + 6.0;
  struct Case {
    const char* flags;
    bool reduced;
  };
  for (const Case c : {Case{"--reduced-motion", true}, Case{"", false}}) {
    SCOPED_TRACE(c.reduced ? "reduced motion" : "full motion");
    const Json done = Run(replay, end, "--dump-state", c.flags);
    EXPECT_GE(Moves(done), MOVES_AFTER_RELEASE) << "the hold did not shuffle";
    const Json& motion = *done.Find("motion");
    EXPECT_EQ(motion.Find("reduced")->Bool(), c.reduced);
    for (const char* kind : {"shake", "grow", "scanLines", "bloom"})
      EXPECT_EQ(motion.Find("components")->Find(kind)->Bool(), c.reduced) << kind;
    if (c.reduced) {
      EXPECT_EQ(motion.Find("boardFarthest")->Number(), 0);
      EXPECT_EQ(motion.Find("boardScaleFarthest")->Number(), 0);
    } else {
      EXPECT_GT(motion.Find("boardFarthest")->Number(), 0.01);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, ShuffleDriver, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane
