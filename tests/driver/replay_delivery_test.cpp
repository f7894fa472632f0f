// Replayed pointer events reaching a scene: when, in what order, where, and never before start-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/driver_run.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"
#include "tests/support/test_folder.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;

struct Heard {
  UiEventType type;
  glm::vec2 position;
  double time;
  uint64_t frame;
  bool started;  // whether the scene's components had started
};

// Notes when the scene's components start.
class StartProbe final : public Component {
 public:
  explicit StartProbe(bool* started) : started_(started) {}
  void Start() override { *started_ = true; }

 private:
  bool* started_;
};

// A scene with one full-screen surface that hears every pointer event.
struct ProbeScene {
  std::vector<Heard> heard;
  bool started = false;

  void Build(Scene& s) {
    s.CreateObject("Probe").AddComponent<StartProbe>(&started);
    SceneObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>();
    canvas.AddComponent<UiRect>();
    SceneObject& surface = s.CreateObject("Surface", &canvas);
    UiRect& rect = surface.AddComponent<UiRect>();
    rect.pivot = {0, 0};
    rect.size = {1e5f, 1e5f};
    surface.AddComponent<UiImage>();
    UiEventTrigger& trigger = surface.AddComponent<UiEventTrigger>();
    Runtime& rt = s.GetRuntime();
    for (UiEventType type :
         {UiEventType::PointerDown, UiEventType::BeginDrag, UiEventType::Drag, UiEventType::PointerUp})
      trigger.Add(type, [this, type, &rt](const PointerData& d) {
        heard.push_back({type, d.position, rt.Now(), rt.FrameCount(), started});
      });
  }
};

class ReplayDelivery : public ::testing::Test {
 protected:
  int Run(const std::string& replay, std::vector<std::string> extra = {}) {
    std::ofstream(dir_ / "r.txt") << replay;
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "Probe",
                                     "--replay",
                                     (dir_ / "r.txt").string(),
                                     "--dump-layout",
                                     (dir_ / "layout.json").string(),
                                     "--dump-state",
                                     (dir_ / "state.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const ParsedOptions parsed = ParseDriverOptions(argv);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return RunDriver(*parsed.options,
                     [this](SceneManager& scenes) { scenes.Register("Probe", [this](Scene& s) { probe.Build(s); }); });
  }

  std::optional<testing::Json> Dump(const char* file) {
    std::ifstream in(dir_ / file, std::ios::binary);
    return testing::JsonReader::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  ProbeScene probe;
  testing::TestFolder dir_;
};

TEST_F(ReplayDelivery, EventsArriveAtTheFirstFrameAtOrPastTheirTime) {
  // 10 frames a second: frame n (from 1) runs at (n - 1) / 10 s; the scene
  // loads in frame 1 and starts in frame 2, at 0.1 s.
  ASSERT_EQ(Run("0.3 down 100 1900\n"   // exactly on frame 4
                "0.31 move 100 1800\n"  // between frames: frame 5, at 0.4
                "0.4 move 100 1700\n"   // frame 5 as well, after the one before it
                "0.95 up 100 1600\n",   // frame 11, at 1.0
                {"--fps", "10"}),
            0);
  const std::vector<Heard>& h = probe.heard;
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h[0].type, UiEventType::PointerDown);
  EXPECT_EQ(h[0].frame, 4u);
  EXPECT_DOUBLE_EQ(h[0].time, 0.3);
  EXPECT_EQ(h[0].position, glm::vec2(100, 20));  // y up from the bottom of the 1920-pixel screen
  EXPECT_EQ(h[1].type, UiEventType::BeginDrag);
  EXPECT_EQ(h[2].type, UiEventType::Drag);
  EXPECT_EQ(h[3].type, UiEventType::Drag);
  for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(h[i].frame, 5u) << i;
  EXPECT_EQ(h[2].position, glm::vec2(100, 120));
  EXPECT_EQ(h[3].position, glm::vec2(100, 220));
  EXPECT_EQ(h[4].type, UiEventType::PointerUp);
  EXPECT_EQ(h[4].frame, 11u);
  EXPECT_EQ(h[4].position, glm::vec2(100, 320));
}

TEST_F(ReplayDelivery, EventsTimedBeforeStartUpWaitForIt) {
  ASSERT_EQ(Run("0 down 10 10\n0.05 up 10 10\n", {"--fps", "10", "--screen", "540x960"}), 0);
  const std::vector<Heard>& h = probe.heard;
  ASSERT_EQ(h.size(), 2u);
  for (const Heard& e : h) {
    EXPECT_TRUE(e.started);
    // The first frame after the one the scene started in.
    EXPECT_EQ(e.frame, 3u);
  }
  EXPECT_EQ(h[0].position, glm::vec2(10, 950));
}

TEST_F(ReplayDelivery, EventsPastTheRunAreNotPlayedAndOneLineSaysSo) {
  struct Case {
    std::string replay;
    std::vector<std::string> flags;
    size_t heard;
    std::string warning;  // empty: none
  };
  const Case cases[] = {
      {"0.5 down 10 10\n5 up 10 10\n", {"--seconds", "1"}, 1,
       "r.txt': 1 event, on line 2, is past the end of the run (--seconds 1) and not played"},
      // The last frame runs at 1 s, past the end; an event after the end
      // is dropped all the same, one at the end is played.
      {"0.5 down 10 10\n0.95 up 10 10\n0.96 down 10 10\n0.97 up 10 10\n", {"--fps", "10", "--seconds", "0.95"}, 2,
       "2 events, from line 3 on, are past the end of the run (--seconds 0.95) and not played"},
      {"0.5 down 10 10\n1 up 10 10\n", {"--seconds", "1"}, 2, ""},
      {"0.5 down 10 10\n1 up 10 10\n", {}, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replay);
    probe.heard.clear();
    ::testing::internal::CaptureStderr();
    const int status = Run(c.replay, c.flags);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(probe.heard.size(), c.heard);
    EXPECT_EQ(probe.heard.at(0).type, UiEventType::PointerDown);
    const std::string late = "past the end of the run";
    if (c.warning.empty()) {
      EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr(late)));
    } else {
      EXPECT_THAT(log, ::testing::HasSubstr(c.warning));
      EXPECT_EQ(log.find(late), log.rfind(late)) << log;  // once
    }
  }
}

TEST_F(ReplayDelivery, ASceneWithoutABoardDumpsWhatItHas) {
  ASSERT_EQ(Run("", {"--screen", "540x960"}), 0);
  const auto layout = Dump("layout.json");
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Find("scene")->Str(), "Probe");
  // The canvas is read off the scene's "Canvas" object, as the event system laid it out.
  const testing::Json* canvas = layout->Find("canvas");
  ASSERT_TRUE(canvas && canvas->IsObject());
  EXPECT_EQ(canvas->Find("size")->Array()[0].Number(), 1080);
  EXPECT_EQ(canvas->Find("size")->Array()[1].Number(), 1920);
  EXPECT_EQ(canvas->Find("scale")->Array()[0].Number(), 1);
  EXPECT_TRUE(layout->Find("slots")->Array().empty());
  EXPECT_TRUE(layout->Find("chains")->Array().empty());

  const auto state = Dump("state.json");
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->Find("board")->IsNull());
  EXPECT_EQ(state->Find("undo")->Number(), 0);
  EXPECT_EQ(state->Find("redo")->Number(), 0);
  EXPECT_EQ(state->Find("haptics")->Number(), 0);
}

}  // namespace
}  // namespace zorvane
