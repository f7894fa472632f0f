// The UI toolkit: canvas sizing and anchors, groups, hit testing, and how one
// pointer becomes down, drag and up events on the elements.
#include "platform/core/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/rotation.h"
#include "platform/core/scene.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

void ExpectNear(const glm::vec2& a, const glm::vec2& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

// One pointer event as an element heard it.
struct Heard {
  std::string what;  // "a.down", "a.begin", "a.drag", "a.up", "a.click"
  PointerData data;
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    rt().Scenes().Register("Ui", [this](Scene& s) {
      canvasObject = &s.CreateObject("Canvas");
      canvasObject->AddComponent<UiCanvas>();
      canvasRect = &canvasObject->AddComponent<UiRect>();
    });
    rt().Scenes().LoadScene("Ui");
    rt().RunFrame();
    scene = rt().Scenes().ActiveScene();
    Layout(1080, 1920);
  }

  Runtime& rt() { return platform.GetRuntime(); }

  void Layout(int w, int h) {
    width = w;
    height = h;
    events.LayoutCanvases(*scene, w, h);
  }

  // An element with an image, its pivot at its centre, at `position` in its
  // parent's space (the canvas by default).
  SceneObject& Element(const std::string& name, glm::vec2 position, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = scene->CreateObject(name, parent ? parent : canvasObject);
    o.AddComponent<UiRect>().size = size;
    o.AddComponent<UiImage>();
    o.SetLocalPosition({position, 0});
    return o;
  }

  SceneObject& Canvas(const std::string& name, int order) {
    SceneObject& o = scene->CreateObject(name);
    o.AddComponent<UiCanvas>().sortingOrder = order;
    o.AddComponent<UiRect>();
    events.LayoutCanvases(*scene, width, height);
    return o;
  }

  // A trigger that logs every pointer event under the object's name.
  UiEventTrigger& Listen(SceneObject& o) {
    auto& trigger = o.AddComponent<UiEventTrigger>();
    const std::string name = o.Name();
    auto note = [this, name](const char* what) {
      return [this, name, what](const PointerData& d) { heard.push_back({name + "." + what, d}); };
    };
    trigger.Add(UiEventType::PointerDown, note("down"));
    trigger.Add(UiEventType::BeginDrag, note("begin"));
    trigger.Add(UiEventType::Drag, note("drag"));
    trigger.Add(UiEventType::PointerUp, note("up"));
    return trigger;
  }

  UiButton& Button(SceneObject& o) {
    auto& button = o.AddComponent<UiButton>();
    const std::string name = o.Name();
    button.onClick.Subscribe([this, name] { heard.push_back({name + ".click", {}}); });
    return button;
  }

  std::string Hit(glm::vec2 canvasPoint) {
    SceneObject* hit = UiEventSystem::HitTest(*scene, canvasPoint);
    return hit ? hit->Name() : "none";
  }

  void Down(glm::vec2 p) { events.PointerDown(*scene, p, width, height); }
  void Move(glm::vec2 p) { events.PointerMove(*scene, p, width, height); }
  void Up(glm::vec2 p) { events.PointerUp(*scene, p, width, height); }

  std::vector<std::string> Got() const {
    std::vector<std::string> names;
    for (const Heard& h : heard) names.push_back(h.what);
    return names;
  }

  std::vector<Heard> heard;  // before the platform: the scene's handlers write to it
  HeadlessPlatform platform;
  Scene* scene = nullptr;
  SceneObject* canvasObject = nullptr;
  UiRect* canvasRect = nullptr;
  UiEventSystem events;
  int width = 0;
  int height = 0;
};

using Names = std::vector<std::string>;

// ---- canvas and layout ------------------------------------------------------

TEST_F(UiTest, CanvasIsTheReferenceWidthAcrossAndFollowsTheAspect) {
  struct Case {
    int w, h;
    glm::vec2 size;
  };
  const Case cases[] = {{1080, 1920, {1080, 1920}}, {1440, 2560, {1080, 1920}}, {1920, 1080, {1080, 607.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // Whatever was authored, the canvas is put back on the screen.
    canvasObject->SetLocalPosition({5, 6, 7});
    canvasObject->SetLocalScale({2, 2, 2});
    canvasObject->SetLocalRotation(EulerRotation(0, 0, 30));
    canvasRect->pivot = {0.5f, 0.5f};
    Layout(c.w, c.h);
    ExpectNear(canvasRect->size, c.size);
    ExpectNear(UiEventSystem::CanvasSize(c.w, c.h), c.size);
    ExpectNear(canvasRect->pivot, {0, 0});
    EXPECT_EQ(canvasObject->LocalPosition(), glm::vec3(0));
    EXPECT_EQ(canvasObject->LocalScale(), glm::vec3(1));
    // The screen's corners land on the canvas's corners.
    ExpectNear(UiEventSystem::ScreenToCanvas({0, 0}, c.w, c.h), {0, 0});
    ExpectNear(UiEventSystem::ScreenToCanvas({float(c.w), float(c.h)}, c.w, c.h), c.size);
    ExpectNear(UiEventSystem::ScreenToCanvas({float(c.w) / 4, float(c.h) / 2}, c.w, c.h), {270, c.size.y / 2});
    glm::vec3 corners[4];
    canvasRect->WorldCorners(corners);
    ExpectNear(glm::vec2(corners[2]), c.size);
  }
}

TEST_F(UiTest, AScreenWithoutPixelsKeepsTheLastLayout) {
  SetLogLevel(LogLevel::Off);
  events.LayoutCanvases(*scene, 0, 1920);
  events.LayoutCanvases(*scene, 1080, -5);
  SetLogLevel(LogLevel::Info);
  ExpectNear(canvasRect->size, {1080, 1920});
  // The pure conversions fall back to one pixel rather than dividing by zero.
  ExpectNear(UiEventSystem::CanvasSize(0, 0), {1080, 1080});
  ExpectNear(UiEventSystem::ScreenToCanvas({1, 1}, 0, 0), {1080, 1080});
}

TEST_F(UiTest, AnchoredElementsKeepTheirCornerAcrossAResize) {
  SceneObject& close = Element("close", {0, 0}, {80, 80});
  close.GetComponent<UiRect>()->SetAnchored({1, 1}, {-60, -60});
  SceneObject& panel = Element("panel", {0, 0}, {400, 200});
  panel.GetComponent<UiRect>()->SetAnchored({0.5f, 0}, {0, 150});
  SceneObject& tab = Element("tab", {0, 0}, {50, 50}, &panel);
  tab.GetComponent<UiRect>()->SetAnchored({1, 1}, {-25, -25});
  tab.SetLocalPosition({0, 0, 3});  // undone by the next layout, apart from z
  SceneObject& loose = Element("loose", {300, 400}, {10, 10});
  ExpectNear(glm::vec2(close.Position()), {1020, 1860});

  struct Case {
    int w, h;
    glm::vec2 close, panel;
  };
  const Case cases[] = {{1920, 1080, {1020, 547.5f}, {540, 150}}, {1440, 2560, {1020, 1860}, {540, 150}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Layout(c.w, c.h);
    ExpectNear(glm::vec2(close.Position()), c.close);
    ExpectNear(glm::vec2(panel.Position()), c.panel);
    ExpectNear(glm::vec2(tab.Position()), c.panel + glm::vec2(175, 75));
    EXPECT_FLOAT_EQ(tab.LocalPosition().z, 3);
    ExpectNear(glm::vec2(loose.Position()), {300, 400});
    EXPECT_EQ(Hit(c.close), "close");
  }

  // An element that is not under a rectangle has nothing to anchor to.
  SceneObject& bare = scene->CreateObject("bare");
  auto& rect = bare.AddComponent<UiRect>();
  bare.SetLocalPosition({7, 8, 9});
  rect.SetAnchored({1, 1}, {-60, -60});
  EXPECT_EQ(bare.LocalPosition(), glm::vec3(7, 8, 9));
  EXPECT_TRUE(rect.HasAnchor());
}

// ---- groups ----------------------------------------------------------------------

TEST_F(UiTest, GroupsAddUpThroughTheAncestors) {
  SceneObject& outer = Element("outer", {540, 960}, {600, 600});
  SceneObject& inner = Element("inner", {0, 0}, {400, 400}, &outer);
  SceneObject& leaf = Element("leaf", {0, 0}, {200, 200}, &inner);
  auto& outerGroup = outer.AddComponent<UiGroup>();
  auto& innerGroup = inner.AddComponent<UiGroup>();
  outerGroup.alpha = 0.5f;
  innerGroup.alpha = 0.4f;

  EXPECT_FLOAT_EQ(EffectiveGroup(leaf).alpha, 0.2f);
  EXPECT_FLOAT_EQ(EffectiveGroup(outer).alpha, 0.5f);
  EXPECT_FLOAT_EQ(EffectiveGroup(*canvasObject).alpha, 1);
  EXPECT_TRUE(EffectiveGroup(leaf).interactable);

  outerGroup.interactable = false;
  EXPECT_FALSE(EffectiveGroup(leaf).interactable);
  EXPECT_TRUE(EffectiveGroup(leaf).blocksRaycasts);
  // A disabled group counts for nothing.
  outerGroup.SetEnabled(false);
  EXPECT_TRUE(EffectiveGroup(leaf).interactable);
  EXPECT_FLOAT_EQ(EffectiveGroup(leaf).alpha, 0.4f);

  EXPECT_EQ(Hit({540, 960}), "leaf");
  innerGroup.blocksRaycasts = false;
  EXPECT_FALSE(EffectiveGroup(leaf).blocksRaycasts);
  EXPECT_EQ(Hit({540, 960}), "outer");  // inner and everything under it let the pointer through
}

TEST_F(UiTest, AGroupThatIsNotInteractableStopsClicksButNotTriggers) {
  SceneObject& panel = Element("panel", {540, 960}, {600, 600});
  SceneObject& ok = Element("ok", {0, 0}, {200, 100}, &panel);
  Button(ok);
  auto& group = panel.AddComponent<UiGroup>();
  group.interactable = false;
  Listen(panel);

  // With the button out of play the press goes on to the panel's trigger.
  Down({540, 960});
  Up({540, 960});
  EXPECT_EQ(Got(), (Names{"panel.down", "panel.up"}));

  heard.clear();
  group.interactable = true;
  Down({540, 960});
  Up({540, 960});
  EXPECT_EQ(Got(), (Names{"ok.click"}));

  // Turned off between press and release: no click.
  heard.clear();
  Down({540, 960});
  group.interactable = false;
  Up({540, 960});
  EXPECT_TRUE(heard.empty());
}

// ---- hit testing ----------------------------------------------------------------------

TEST_F(UiTest, HitTestFindsTheTopmostElementThatTakesInput) {
  SceneObject& a = Element("a", {300, 1000}, {400, 400});  // x 100..500
  Element("c", {-100, 0}, {100, 100}, &a);                  // child of a, x 150..250
  Element("b", {500, 1000}, {400, 400});                    // later sibling, x 300..700
  Element("hidden", {300, 1400}, {100, 100}).SetActive(false);
  Element("glass", {300, 1400}, {100, 100}).GetComponent<UiImage>()->raycastTarget = false;
  SceneObject& label = scene->CreateObject("label", canvasObject);
  label.AddComponent<UiRect>().size = {100, 100};
  label.AddComponent<UiText>().raycastTarget = true;
  label.SetLocalPosition({800, 1400, 0});
  SceneObject& off = Element("off", {800, 200}, {100, 100});
  off.GetComponent<UiImage>()->SetEnabled(false);
  // A thin bar turned 45° and a small child of a parent scaled up.
  SceneObject& bar = Element("bar", {540, 500}, {300, 20});
  bar.SetLocalRotation(EulerRotation(0, 0, 45));
  SceneObject& big = scene->CreateObject("big", canvasObject);
  big.AddComponent<UiRect>().size = {1, 1};
  big.SetLocalPosition({200, 200, 0});
  big.SetLocalScale({3, 3, 1});
  Element("scaled", {0, 0}, {50, 50}, &big);  // 150 across on the canvas: x 125..275

  struct Case {
    glm::vec2 point;
    const char* hit;
  };
  const Case cases[] = {
      {{200, 1000}, "c"},      // child over parent
      {{400, 1000}, "b"},      // later sibling over earlier
      {{120, 1000}, "a"},      //
      {{100, 800}, "a"},       // edges count
      {{800, 1000}, "none"},   //
      {{300, 1400}, "none"},   // inactive, then raycastTarget off
      {{800, 1400}, "label"},  // a text that takes raycasts
      {{800, 200}, "none"},    // a disabled image
      {{590, 550}, "bar"},     // along the turned bar
      {{640, 500}, "none"},    // inside the bar as it would lie unturned
      {{265, 265}, "scaled"},  //
      {{285, 200}, "none"},    // outside even the scaled child
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    EXPECT_EQ(Hit(c.point), c.hit);
  }
}

// A turn about y to edge-on leaves the rectangle a few hundred-thousandths of
// a unit wide after rounding: no tap lands on it, not even one at its exact
// centre, and none on one scaled nearly flat. Turned a little back, or small
// but whole, it takes taps again.
TEST_F(UiTest, AnElementTurnedEdgeOnOrScaledFlatTakesNoTap) {
  SceneObject& choice = Element("choice", {540, 960}, {300, 100});
  Button(choice);
  struct Case {
    const char* name;
    glm::quat rotation;
    glm::vec3 scale;
    bool taps;
  };
  const Case cases[] = {
      {"EdgeOn", AngleAxis(90, {0, 1, 0}), {1, 1, 1}, false},
      {"EdgeOnTheOtherWay", AngleAxis(-90, {0, 1, 0}), {1, 1, 1}, false},
      {"EdgeOnAboutX", AngleAxis(90, {1, 0, 0}), {1, 1, 1}, false},
      {"ScaledFlat", {1, 0, 0, 0}, {1, 0.001f, 1}, false},
      {"APixelWide", AngleAxis(89.8f, {0, 1, 0}), {1, 1, 1}, true},  // 300 x cos 89.8 = 1 unit
      {"TurningBack", AngleAxis(78, {0, 1, 0}), {1, 1, 1}, true},
      {"SmallButWhole", {1, 0, 0, 0}, {0.01f, 0.01f, 1}, true},  // 3 x 1 units
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    choice.SetLocalRotation(c.rotation);
    choice.SetLocalScale(c.scale);
    EXPECT_EQ(Hit({540, 960}), c.taps ? "choice" : "none");
    heard.clear();
    Down({540, 960});
    Up({540, 960});
    EXPECT_EQ(Got(), c.taps ? (Names{"choice.click"}) : (Names{}));
  }
}

TEST_F(UiTest, HigherCanvasOrdersLieOverLowerWhateverTheirAge) {
  Element("base", {540, 960}, {200, 200});
  SceneObject& under = Canvas("under", -1);
  Element("low", {540, 960}, {200, 200}, &under);
  EXPECT_EQ(Hit({540, 960}), "base");

  SceneObject& over = Canvas("over", 1);
  Element("high", {540, 960}, {200, 200}, &over);
  EXPECT_EQ(Hit({540, 960}), "high");

  // Same order: the later canvas is on top.
  SceneObject& twin = Canvas("twin", 1);
  Element("later", {540, 960}, {200, 200}, &twin);
  EXPECT_EQ(Hit({540, 960}), "later");

  twin.GetComponent<UiCanvas>()->SetEnabled(false);
  over.SetActive(false);
  EXPECT_EQ(Hit({540, 960}), "base");
}

// ---- pointer routing ---------------------------------------------------------------

TEST_F(UiTest, ATouchIsDownThenDragsThenUpOnTheElementThatGotTheDown) {
  SceneObject& pad = Element("pad", {540, 960}, {200, 200});
  Listen(pad);
  Listen(Element("other", {100, 100}, {150, 150}));

  Down({500, 960});
  Move({505, 960});   // within the threshold (10.8 px on this screen)
  Move({520, 960});   // past it
  Move({900, 960});   // off the pad: still the pad's drag
  Up({100, 100});     // released over another element
  EXPECT_EQ(Got(), (Names{"pad.down", "pad.begin", "pad.drag", "pad.drag", "pad.up"}));
  EXPECT_FALSE(events.PointerIsDown());

  const glm::vec2 press{500, 960};
  for (const Heard& h : heard) ExpectNear(h.data.pressPosition, press);
  ExpectNear(heard[0].data.position, press);
  ExpectNear(heard[0].data.delta, {0, 0});
  ExpectNear(heard[1].data.position, {520, 960});
  ExpectNear(heard[1].data.delta, {15, 0});  // since the last pointer report, which no one heard
  ExpectNear(heard[2].data.position, {520, 960});
  ExpectNear(heard[3].data.delta, {380, 0});
  ExpectNear(heard[4].data.position, {100, 100});
  ExpectNear(heard[4].data.delta, {-800, -860});
}

TEST_F(UiTest, DownAndDragGoToTheNearestElementThatHearsThem) {
  // The board: a drag surface whose cells hear downs and ups only.
  SceneObject& board = Element("board", {540, 960}, {600, 600});
  auto& boardTrigger = board.AddComponent<UiEventTrigger>();
  boardTrigger.Add(UiEventType::BeginDrag, [this](const PointerData&) { heard.push_back({"board.begin", {}}); });
  boardTrigger.Add(UiEventType::Drag, [this](const PointerData&) { heard.push_back({"board.drag", {}}); });
  SceneObject& cell = Element("cell", {0, 0}, {100, 100}, &board);
  auto& cellTrigger = cell.AddComponent<UiEventTrigger>();
  cellTrigger.Add(UiEventType::PointerDown, [this](const PointerData&) { heard.push_back({"cell.down", {}}); });
  cellTrigger.Add(UiEventType::PointerUp, [this](const PointerData&) { heard.push_back({"cell.up", {}}); });
  Element("mark", {0, 0}, {20, 20}, &cell);  // an image with no listener of its own

  Down({540, 960});
  Move({600, 960});
  Up({600, 960});
  EXPECT_EQ(Got(), (Names{"cell.down", "board.begin", "board.drag", "cell.up"}));

  // A disabled trigger hears nothing and passes the press on.
  heard.clear();
  cellTrigger.SetEnabled(false);
  Down({540, 960});
  Up({540, 960});
  EXPECT_TRUE(heard.empty());
}

TEST_F(UiTest, ATapWithinTheThresholdHasNoDrag) {
  Listen(Element("pad", {540, 960}, {200, 200}));
  Down({540, 960});
  Move({547, 967});  // 9.9 px away
  Move({540, 960});
  Up({552, 967});    // past the threshold only at the release
  EXPECT_EQ(Got(), (Names{"pad.down", "pad.up"}));
}

TEST_F(UiTest, TheDragThresholdScalesWithTheScreen) {
  struct Case {
    int w, h;
    float under, over;  // pixels moved
  };
  const Case cases[] = {{1080, 1920, 10.7f, 10.9f}, {1440, 2560, 14.3f, 14.5f}, {2560, 1440, 14.3f, 14.5f},
                        {720, 1280, 7.1f, 7.3f}};
  Listen(Element("pad", {540, 960}, {5000, 5000}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Layout(c.w, c.h);
    const glm::vec2 press{float(c.w) / 2, float(c.h) / 2};
    for (float moved : {c.under, c.over}) {
      heard.clear();
      Down(press);
      Move(press + glm::vec2(0, moved));
      Up(press);
      const bool dragged = moved == c.over;
      EXPECT_EQ(Got(), dragged ? (Names{"pad.down", "pad.begin", "pad.drag", "pad.up"}) : (Names{"pad.down", "pad.up"}))
          << moved << " px";
    }
  }
}

TEST_F(UiTest, AButtonClicksOnlyWhenReleasedOverIt) {
  SceneObject& ok = Element("ok", {540, 960}, {200, 100});
  UiButton& button = Button(ok);
  Element("icon", {80, 0}, {60, 60}, &ok);  // reaches past the button's right edge
  Element("backdrop", {540, 1400}, {1080, 400});
  struct Case {
    std::vector<glm::vec2> path;  // moves, then the last point is the release
    bool clicks;
  };
  const Case cases[] = {
      {{{540, 960}}, true},
      {{{900, 960}, {560, 970}}, true},  // away and back
      {{{900, 960}}, false},
      {{{645, 960}}, true},               // on the icon, outside the button's own rectangle
      {{{540, 960}, {540, 1500}}, false}, // slid off onto the backdrop
      {{{540, 100}}, false},              // off onto nothing
  };
  for (const Case& c : cases) {
    heard.clear();
    Down({540, 960});
    EXPECT_TRUE(button.Pressed());
    for (size_t i = 0; i + 1 < c.path.size(); ++i) Move(c.path[i]);
    Up(c.path.back());
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(Got(), c.clicks ? (Names{"ok.click"}) : (Names{}));
  }

  // A press that began elsewhere does not click on release over the button.
  heard.clear();
  Down({100, 100});
  Move({540, 960});
  Up({540, 960});
  EXPECT_TRUE(heard.empty());
  button.interactable = false;
  Down({540, 960});
  EXPECT_FALSE(button.Pressed());
  Up({540, 960});
  EXPECT_TRUE(heard.empty());
}

// ---- odd input ------------------------------------------------------------------------

TEST_F(UiTest, MovesAndUpsWithoutADownAreIgnored) {
  Listen(Element("pad", {540, 960}, {200, 200}));
  Button(*scene->Find("pad"));
  Move({540, 960});
  Move({600, 960});
  Up({540, 960});
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(events.PointerIsDown());
  // A touch after them starts clean.
  Down({540, 960});
  Move({545, 960});
  Up({540, 960});
  EXPECT_EQ(Got(), (Names{"pad.down", "pad.up", "pad.click"}));
  Up({540, 960});
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UiTest, ASecondDownFirstEndsTheTouchWhereItWas) {
  Listen(Element("a", {300, 960}, {200, 200}));
  Listen(Element("b", {800, 960}, {200, 200}));
  Down({300, 960});
  Move({340, 960});
  Down({800, 960});
  Up({800, 960});
  EXPECT_EQ(Got(), (Names{"a.down", "a.begin", "a.drag", "a.up", "b.down", "b.up"}));
  ExpectNear(heard[3].data.position, {340, 960});
  ExpectNear(heard[4].data.pressPosition, {800, 960});
}

TEST_F(UiTest, AnElementDestroyedMidTouchHearsNothingMore) {
  struct Case {
    const char* doomed;  // the element, or its parent
    bool removed;        // the frame ended and the object went
  };
  const Case cases[] = {{"pad", false}, {"pad", true}, {"holder", false}, {"holder", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.doomed) + (c.removed ? " removed" : " marked"));
    heard.clear();
    SceneObject& holder = Element("holder", {540, 960}, {400, 400});
    SceneObject& pad = Element("pad", {0, 0}, {200, 200}, &holder);
    Listen(pad);
    Button(pad);
    Down({540, 960});
    Move({600, 960});
    scene->Find(c.doomed)->Destroy();
    if (c.removed) {
      rt().RunFrame();
      // Something new may take the freed place; it never heard the down.
      Listen(Element("pad", {540, 960}, {200, 200}));
    }
    Move({700, 960});
    Up({540, 960});
    EXPECT_EQ(Got(), (Names{"pad.down", "pad.begin", "pad.drag"}));
    EXPECT_FALSE(events.PointerIsDown());
    for (auto& o : scene->Objects())
      if (o.get() != canvasObject) o->Destroy();
    rt().RunFrame();
  }
}

TEST_F(UiTest, HandlersMayChangeTheUiWhileTheyAreHeard) {
  SceneObject& pad = Element("pad", {540, 960}, {200, 200});
  auto& trigger = Listen(pad);
  // Hidden by its own down: no drags while hidden, but it still hears the up.
  trigger.Add(UiEventType::PointerDown, [&pad](const PointerData&) { pad.SetActive(false); });
  Down({540, 960});
  Move({600, 960});
  Up({600, 960});
  EXPECT_EQ(Got(), (Names{"pad.down", "pad.up"}));

  // Destroyed by its own begin drag: the first drag does not follow.
  heard.clear();
  SceneObject& knob = Element("knob", {300, 300}, {100, 100});
  auto& knobTrigger = Listen(knob);
  knobTrigger.Add(UiEventType::BeginDrag, [&knob](const PointerData&) { knob.Destroy(); });
  Down({300, 300});
  Move({350, 300});
  Move({400, 300});
  Up({400, 300});
  EXPECT_EQ(Got(), (Names{"knob.down", "knob.begin"}));

  // A click that tears down its whole panel, and a trigger that adds to
  // itself and cancels the touch from inside.
  heard.clear();
  SceneObject& panel = Element("panel", {800, 1500}, {300, 300});
  SceneObject& close = Element("close", {0, 0}, {100, 100}, &panel);
  Button(close).onClick.Subscribe([&panel] { panel.Destroy(); });
  Down({800, 1500});
  Up({800, 1500});
  EXPECT_EQ(Got(), (Names{"close.click"}));
  EXPECT_TRUE(panel.Destroyed());

  heard.clear();
  SceneObject& greedy = Element("greedy", {800, 300}, {100, 100});
  auto& greedyTrigger = Listen(greedy);
  greedyTrigger.Add(UiEventType::PointerDown, [this, &greedyTrigger](const PointerData&) {
    greedyTrigger.Add(UiEventType::PointerDown, [this](const PointerData&) { heard.push_back({"late", {}}); });
    events.Cancel();
  });
  Down({800, 300});
  Move({900, 300});
  Up({900, 300});
  EXPECT_EQ(Got(), (Names{"greedy.down"}));
  EXPECT_FALSE(events.PointerIsDown());
  rt().RunFrame();
}

TEST_F(UiTest, CancelForgetsTheTouch) {
  SceneObject& ok = Element("ok", {540, 960}, {200, 100});
  Listen(ok);
  UiButton& button = Button(ok);
  Down({540, 960});
  events.Cancel();
  EXPECT_FALSE(events.PointerIsDown());
  Move({600, 960});
  Up({540, 960});
  EXPECT_EQ(Got(), (Names{"ok.down"}));
  // The button is let go at the next input that comes with its scene.
  Move({0, 0});
  EXPECT_FALSE(button.Pressed());
}

}  // namespace
}  // namespace zorvane
