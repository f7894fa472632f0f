// The dumps' named UI elements, target frame rate and scene loads, read off
// scenes of the test's own through the headless driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/driver_run.h"
#include "app/ui_names.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/ui.h"
#include "tests/driver/json_reader.h"
#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::Json;
using testing::JsonArray;

// Runs `call` once, `seconds` after the component starts.
class Later final : public Component {
 public:
  Later(double seconds, std::function<void()> call) : seconds_(seconds), call_(std::move(call)) {}
  void Start() override { Owner().Invoke("Later", seconds_, call_); }

 private:
  double seconds_;
  std::function<void()> call_;
};

class SetFrameRate final : public Component {
 public:
  explicit SetFrameRate(int fps) : fps_(fps) {}
  void Start() override { GetRuntime().GetDisplay().SetTargetFrameRate(fps_); }

 private:
  int fps_;
};

SceneObject& Element(Scene& s, const char* name, SceneObject* parent, glm::vec2 at, glm::vec2 size) {
  SceneObject& o = s.CreateObject(name, parent);
  o.AddComponent<UiRect>().size = size;
  o.SetLocalPosition({at, 0});
  return o;
}

SceneObject& Button(Scene& s, const char* name, SceneObject* parent, glm::vec2 at, glm::vec2 size) {
  SceneObject& o = Element(s, name, parent, at, size);
  o.AddComponent<UiImage>();
  o.AddComponent<UiButton>();
  return o;
}

// A full-screen layer: its children's positions are canvas positions.
SceneObject& Layer(Scene& s, const char* name, SceneObject* parent) {
  SceneObject& o = Element(s, name, parent, {0, 0}, {CANVAS_REFERENCE_WIDTH, 1920});
  o.GetComponent<UiRect>()->pivot = {0, 0};
  return o;
}

// Canvas units, y up; on a 1080 x 1920 screen one unit is one pixel.
void BuildControls(Scene& s) {
  s.CreateObject("Rate").AddComponent<SetFrameRate>(30);
  SceneObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  canvas.AddComponent<UiRect>();

  // A strip along the bottom that hears taps through a trigger.
  SceneObject& hide = Element(s, "HideTrigger", &canvas, {540, 50}, {1080, 100});
  hide.AddComponent<UiImage>();
  hide.AddComponent<UiEventTrigger>().Add(UiEventType::PointerDown, [](const PointerData&) {});

  // Groups that halve the alpha, the outer one shutting off input.
  SceneObject& panel = Layer(s, "Panel", &canvas);
  UiGroup& panelGroup = panel.AddComponent<UiGroup>();
  panelGroup.alpha = 0.5f;
  panelGroup.interactable = false;
  SceneObject& undo = Button(s, "UndoButton", &panel, {200, 1700}, {200, 100});
  Element(s, "Icon", &undo, {0, 0}, {80, 80}).AddComponent<UiImage>();  // takes the tap at the centre for it
  SceneObject& inner = Layer(s, "Inner", &panel);
  inner.AddComponent<UiGroup>().alpha = 0.5f;
  Button(s, "RedoButton", &inner, {500, 1700}, {200, 100}).GetComponent<UiButton>()->interactable = false;

  // A button under a later sibling that draws over it.
  Button(s, "ShuffleButton", &canvas, {540, 1000}, {300, 120});
  SceneObject& cover = Element(s, "Cover", &canvas, {540, 1000}, {400, 200});
  cover.AddComponent<UiImage>();

  SceneObject& settings = Button(s, "SettingsButton", &canvas, {900, 1700}, {100, 100});
  settings.SetActive(false);

  SceneObject& elapsed = Element(s, "ElapsedTimeText", &canvas, {540, 1500}, {300, 60});
  UiText& elapsedText = elapsed.AddComponent<UiText>();
  elapsedText.text = "0:12.5";

  // 100 x 40, stretched to 200 wide and turned upright: 40 x 200 on the screen.
  SceneObject& hold = Element(s, "HoldFill", &canvas, {540, 500}, {100, 40});
  hold.SetLocalScale({2, 1, 1});
  hold.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  UiImage& holdImage = hold.AddComponent<UiImage>();
  holdImage.fillAmount = 0.25f;

  // On top and interactable, but in a group that lets the pointer through.
  Button(s, "StartButton", &canvas, {540, 750}, {200, 200}).AddComponent<UiGroup>().blocksRaycasts = false;
  // Left of the screen: no tap can land on it.
  Button(s, "ReferenceButton", &canvas, {-300, 300}, {100, 100});

  // A row that takes taps through its label; another whose centre is a child's own control.
  SceneObject& solve = Button(s, "SolveButton", &canvas, {540, 290}, {600, 100});
  solve.GetComponent<UiImage>()->raycastTarget = false;
  UiText& label = Element(s, "Label", &solve, {0, 0}, {600, 100}).AddComponent<UiText>();
  label.text = "Show solved board";
  label.raycastTarget = true;
  SceneObject& reset = Button(s, "ResetButton", &canvas, {540, 170}, {600, 100});
  SceneObject& confirm = Element(s, "Confirm", &reset, {0, 0}, {100, 100});
  confirm.AddComponent<UiImage>();
  confirm.AddComponent<UiEventTrigger>().Add(UiEventType::PointerUp, [](const PointerData&) {});

  // A switched-off group counts for nothing.
  SceneObject& fps = Button(s, "FpsMenuItem", &canvas, {540, 1300}, {300, 100});
  UiGroup& off = fps.AddComponent<UiGroup>();
  off.alpha = 0;
  off.interactable = false;
  off.SetEnabled(false);

  Button(s, "BackButton", &canvas, {150, 1300}, {100, 100});
  Button(s, "BackButton", &canvas, {930, 1300}, {100, 100});

  // Not reported: not under a canvas, no layout rectangle, not a listed name.
  s.CreateObject("CloseButton").AddComponent<UiRect>();
  s.CreateObject("TimerMenuItem", &canvas).AddComponent<UiImage>();

  canvas.AddComponent<Later>(0.5, [&elapsedText, &holdImage, &settings, &cover, &undo, &panelGroup] {
    elapsedText.text = "0:13.0";
    holdImage.fillAmount = 0.75f;
    settings.SetActive(true);
    cover.SetActive(false);
    undo.SetLocalPosition({300, 1700, 0});
    panelGroup.alpha = 1;
    panelGroup.interactable = true;
  });
}

struct Expected {
  std::string name;
  glm::vec4 rect;  // on the 1080 x 1920 screen
  bool active;
  float alpha;
  bool interactable;
  bool reachable;
  std::optional<std::string> text;
  std::optional<float> fill;
};

void ExpectElements(const Json& dump, const std::vector<Expected>& expected, float pixels) {
  const Json* ui = dump.Find("ui");
  ASSERT_TRUE(ui && ui->IsArray());
  const JsonArray& got = ui->Array();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const Expected& e = expected[i];
    const Json& g = got[i];
    SCOPED_TRACE(std::to_string(i) + " " + e.name);
    std::vector<std::string> keys = {"name", "rect", "active", "alpha", "interactable", "reachable"};
    if (e.text) keys.push_back("text");
    if (e.fill) keys.push_back("fill");
    ASSERT_EQ(g.Keys(), keys);
    EXPECT_EQ(g.Find("name")->Str(), e.name);
    const JsonArray& rect = g.Find("rect")->Array();
    ASSERT_EQ(rect.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(rect[k].Number(), e.rect[k] * pixels, 1e-3) << k;
    EXPECT_EQ(g.Find("active")->Bool(), e.active);
    EXPECT_FLOAT_EQ(static_cast<float>(g.Find("alpha")->Number()), e.alpha);
    EXPECT_EQ(g.Find("interactable")->Bool(), e.interactable);
    EXPECT_EQ(g.Find("reachable")->Bool(), e.reachable);
    if (e.text) {
      EXPECT_EQ(g.Find("text")->Str(), *e.text);
    }
    if (e.fill) {
      EXPECT_FLOAT_EQ(static_cast<float>(g.Find("fill")->Number()), *e.fill);
    }
  }
}

class UiDump : public ::testing::Test {
 protected:
  int Run(const std::function<void(SceneManager&)>& scenes, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--dump-layout", (dir_ / "layout.json").string(), "--dump-state",
                                     (dir_ / "state.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    const ParsedOptions parsed = ParseDriverOptions(argv);
    EXPECT_TRUE(parsed.options) << parsed.error;
    return parsed.options ? RunDriver(*parsed.options, scenes) : -1;
  }

  Json Dump(const char* file) {
    const auto json = testing::JsonReader::Parse(::zorvane::testing::ReadFile(dir_ / file));
    EXPECT_TRUE(json) << file;
    return json ? *json : Json{};
  }

  ::zorvane::testing::TestFolder dir_;
};

TEST_F(UiDump, NamedElementsReportWhereTheyAreAndWhetherATapReachesThem) {
  // One entry per named element, in the order the scene made them; the
  // layout after start-up, the state once a change has come at 0.5 s.
  const std::vector<Expected> atStart = {
      {"HideTrigger", {0, 1820, 1080, 100}, true, 1, true, true, {}, 1},
      {"UndoButton", {100, 170, 200, 100}, true, 0.5f, false, true, {}, 1},
      {"RedoButton", {400, 170, 200, 100}, true, 0.25f, false, true, {}, 1},
      {"ShuffleButton", {390, 860, 300, 120}, true, 1, true, false, {}, 1},
      {"SettingsButton", {850, 170, 100, 100}, false, 1, true, false, {}, 1},
      {"ElapsedTimeText", {390, 390, 300, 60}, true, 1, true, false, "0:12.5", {}},
      {"HoldFill", {520, 1320, 40, 200}, true, 1, true, true, {}, 0.25f},
      {"StartButton", {440, 1070, 200, 200}, true, 1, true, false, {}, 1},
      {"ReferenceButton", {-350, 1570, 100, 100}, true, 1, true, false, {}, 1},
      {"SolveButton", {240, 1580, 600, 100}, true, 1, true, true, {}, 1},
      {"ResetButton", {240, 1700, 600, 100}, true, 1, true, false, {}, 1},
      {"FpsMenuItem", {390, 570, 300, 100}, true, 1, true, true, {}, 1},
      {"BackButton", {100, 570, 100, 100}, true, 1, true, true, {}, 1},
      {"BackButton", {880, 570, 100, 100}, true, 1, true, true, {}, 1},
  };
  std::vector<Expected> atEnd = atStart;
  atEnd[1] = {"UndoButton", {200, 170, 200, 100}, true, 1, true, true, {}, 1};
  atEnd[2].alpha = 0.5f;  // the redo button's own flag still says no
  atEnd[3].reachable = true;
  atEnd[4].active = atEnd[4].reachable = true;
  atEnd[5].text = "0:13.0";
  atEnd[6].fill = 0.75f;

  struct Screen {
    const char* size;
    float pixels;  // screen pixels per canvas unit
  };
  for (const Screen screen : {Screen{"1080x1920", 1}, Screen{"540x960", 0.5f}}) {
    SCOPED_TRACE(screen.size);
    ASSERT_EQ(Run([](SceneManager& scenes) { scenes.Register("Controls", BuildControls); },
                  {"--screen", screen.size, "--seconds", "1"}),
              0);
    ExpectElements(Dump("layout.json"), atStart, screen.pixels);
    const Json state = Dump("state.json");
    ExpectElements(state, atEnd, screen.pixels);
    EXPECT_EQ(state.Find("frameRate")->Number(), 30);
    ASSERT_EQ(state.Find("sceneLoads")->Array().size(), 1u);
  }
}

// The state dump measures against the screen as it is at the end: a phone
// turned mid-run moves every rectangle with its canvas.
TEST_F(UiDump, RectsFollowTheScreenThroughAResize) {
  const fs::path replay = dir_ / "turn.txt";
  std::ofstream(replay) << "0.2 resize 960 540\n";
  ASSERT_EQ(Run([](SceneManager& scenes) { scenes.Register("Controls", BuildControls); },
                {"--replay", replay.string(), "--seconds", "0.4"}),
            0);
  auto hideTrigger = [](const Json& dump) {
    std::vector<double> rect;
    for (const Json& v : dump.Find("ui")->Array().at(0).Find("rect")->Array()) rect.push_back(v.Number());
    return rect;
  };
  EXPECT_EQ(hideTrigger(Dump("layout.json")), (std::vector<double>{0, 1820, 1080, 100}));
  // 960 pixels across the 1080-unit canvas: 8/9 of a pixel a unit, on a 540-pixel screen.
  const std::vector<double> turned = hideTrigger(Dump("state.json"));
  const std::vector<double> expected = {0, 540 - 100 * 8.0 / 9, 960, 100 * 8.0 / 9};
  ASSERT_EQ(turned.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(turned[k], expected[k], 1e-3) << k;
}

TEST_F(UiDump, TheNewFieldsComeAfterTheOldOnes) {
  ASSERT_EQ(Run([](SceneManager& scenes) { scenes.Register("Empty", [](Scene&) {}); }, {"--seconds", "0.1"}), 0);
  const Json layout = Dump("layout.json");
  EXPECT_EQ(layout.Keys(), (std::vector<std::string>{"scene", "screen", "canvas", "slots", "chains", "ui"}));
  EXPECT_TRUE(layout.Find("ui")->Array().empty());
  const Json state = Dump("state.json");
  EXPECT_EQ(state.Keys(), (std::vector<std::string>{"scene", "time", "frames", "board", "undo", "redo", "prefs",
                                                    "sounds", "haptics", "render", "locale", "ui", "frameRate",
                                                    "sceneLoads", "shuffle", "timer", "tutorial", "keys", "motion"}));
  EXPECT_TRUE(state.Find("ui")->Array().empty());
  // No board: no component holds the wish for less motion, and the board is followed at the origin.
  const Json& motion = *state.Find("motion");
  EXPECT_FALSE(motion.Find("reduced")->Bool());
  for (const char* kind : {"shake", "grow", "scanLines", "bloom"})
    EXPECT_TRUE(motion.Find("components")->Find(kind)->IsNull()) << kind;
  EXPECT_EQ(motion.Find("boardFarthest")->Number(), 0);
  // No board, so no shuffler, no timer and no tutorial.
  EXPECT_TRUE(state.Find("shuffle")->IsNull());
  EXPECT_TRUE(state.Find("timer")->IsNull());
  EXPECT_TRUE(state.Find("tutorial")->IsNull());
  // Nothing asked for a rate: as fast as the back end can.
  EXPECT_TRUE(state.Find("frameRate")->IsInt());
  EXPECT_LE(state.Find("frameRate")->Number(), 0);
}

TEST_F(UiDump, SceneLoadsListEveryActivationWithItsTime) {
  int secondBuilds = 0;
  auto registerScenes = [&secondBuilds](SceneManager& manager) {
    manager.Register("First", [](Scene& s) {
      SceneManager& scenes = s.GetRuntime().Scenes();
      s.CreateObject("Loader").AddComponent<Later>(0.5, [&scenes] { scenes.LoadScene("Second"); });
    });
    manager.Register("Second", [&secondBuilds](Scene& s) {
      // The first time only, it loads itself again in the background.
      SceneManager& scenes = s.GetRuntime().Scenes();
      if (++secondBuilds == 1)
        s.CreateObject("Loader").AddComponent<Later>(0.25, [&scenes] { scenes.LoadSceneAsync("Second"); });
    });
  };
  // Ten frames a second. "First" is active at the end of the first frame
  // (0 s) and starts at 0.1 s; its load comes at 0.6 s and replaces it that
  // frame. "Second" starts at 0.7 s and asks at 1.0 s; a background load is
  // built at the end of that frame and replaces the scene at the next.
  ASSERT_EQ(Run(registerScenes, {"--scene", "First", "--fps", "10", "--seconds", "2"}), 0);
  const Json state = Dump("state.json");
  EXPECT_EQ(state.Find("scene")->Str(), "Second");
  const JsonArray& loads = state.Find("sceneLoads")->Array();
  const std::vector<std::pair<double, std::string>> expected = {{0, "First"}, {0.6, "Second"}, {1.1, "Second"}};
  ASSERT_EQ(loads.size(), expected.size());
  for (size_t i = 0; i < loads.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loads[i].Keys(), (std::vector<std::string>{"time", "scene"}));
    EXPECT_DOUBLE_EQ(loads[i].Find("time")->Number(), expected[i].first);
    EXPECT_EQ(loads[i].Find("scene")->Str(), expected[i].second);
  }
}

TEST(UiNames, TheTableHoldsEachNameOnce) {
  const auto names = UiElementNames();
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size());
  for (const char* name : {"StartButton", "FpsMenuItem", "HoldFill", "BackButton"}) EXPECT_TRUE(IsUiElementName(name));
  for (const char* name : {"", "startbutton", "StartButton ", "Canvas"}) EXPECT_FALSE(IsUiElementName(name));
}

}  // namespace
}  // namespace zorvane
