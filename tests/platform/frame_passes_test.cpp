// The frame's passes visit only components with per-frame work, in the order
// they were added, and the active state they check is cached: switching an
// object or one above it, moving it to another parent, creating and
// destroying objects in the middle of a pass all show at the next look.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

using Log = std::vector<std::string>;

// What every hook of a component does: log its name, then run whatever the
// test hands it for that hook.
struct Hooks {
  Log* log = nullptr;
  std::string name;
  std::function<void()> onUpdate, onLate;
};

class Both final : public Component {
 public:
  explicit Both(Hooks h) : h_(std::move(h)) {}
  void Start() override { h_.log->push_back(h_.name + ".start"); }
  void Update() override {
    h_.log->push_back(h_.name + ".update");
    if (h_.onUpdate) h_.onUpdate();
  }
  void LateUpdate() override {
    h_.log->push_back(h_.name + ".late");
    if (h_.onLate) h_.onLate();
  }

 private:
  Hooks h_;
};

class OnlyLate final : public Component {
 public:
  explicit OnlyLate(Hooks h) : h_(std::move(h)) {}
  void LateUpdate() override { h_.log->push_back(h_.name + ".late"); }

 private:
  Hooks h_;
};

class OnlyStart final : public Component {
 public:
  explicit OnlyStart(Hooks h) : h_(std::move(h)) {}
  void Start() override { h_.log->push_back(h_.name + ".start"); }

 private:
  Hooks h_;
};

// The update comes from a class between the component and Component.
class UpdatingBase : public Component {
 public:
  explicit UpdatingBase(Hooks h) : h_(std::move(h)) {}
  void Update() override { h_.log->push_back(h_.name + ".update"); }

 protected:
  Hooks h_;
};
class Inheriting final : public UpdatingBase {
 public:
  using UpdatingBase::UpdatingBase;
};

class FramePasses : public ::testing::Test {
 protected:
  // Builds the scene, runs its first frame (the load) and clears the log.
  Scene& Load(std::function<void(Scene&)> build) {
    rt().Scenes().Register("S", std::move(build));
    rt().Scenes().LoadScene("S");
    rt().RunFrame();
    log.clear();
    return *rt().Scenes().ActiveScene();
  }
  Hooks H(std::string name, std::function<void()> onUpdate = {}, std::function<void()> onLate = {}) {
    return {&log, std::move(name), std::move(onUpdate), std::move(onLate)};
  }
  Runtime& rt() { return platform.GetRuntime(); }

  Log log;  // before the platform: the scene's components write to it as they go
  HeadlessPlatform platform;
};

TEST_F(FramePasses, EachHookRunsForTheComponentsThatHaveItInTheOrderTheyWereAdded) {
  Load([this](Scene& s) {
    s.CreateObject("a").AddComponent<OnlyLate>(H("a"));
    s.CreateObject("b").AddComponent<OnlyStart>(H("b"));
    SceneObject& c = s.CreateObject("c");
    c.AddComponent<Both>(H("c"));
    s.CreateObject("d").AddComponent<Inheriting>(H("d"));
    c.AddComponent<OnlyLate>(H("c2"));
  });
  rt().RunFrame();
  EXPECT_EQ(log, (Log{"b.start", "c.start", "c.update", "d.update", "a.late", "c.late", "c2.late"}));
  log.clear();
  rt().RunFrame();
  EXPECT_EQ(log, (Log{"c.update", "d.update", "a.late", "c.late", "c2.late"}));
}

TEST_F(FramePasses, ComponentsAddedLaterStartNextFrameAndTakeTheirPlaceAfterTheOthers) {
  SceneObject* later = nullptr;
  Load([&](Scene& s) {
    later = &s.CreateObject("later");
    s.CreateObject("a").AddComponent<Both>(H("a", [&] {
      if (rt().FrameCount() == 2) {
        later->AddComponent<Both>(H("new"));
        rt().Scenes().ActiveScene()->CreateObject("made").AddComponent<OnlyLate>(H("made"));
      }
    }));
    s.CreateObject("b").AddComponent<OnlyLate>(H("b"));
  });
  rt().RunFrame();
  EXPECT_EQ(log, (Log{"a.start", "a.update", "a.late", "b.late"}));
  log.clear();
  rt().RunFrame();
  EXPECT_EQ(log, (Log{"new.start", "a.update", "new.update", "a.late", "b.late", "new.late", "made.late"}));
}

// Each case switches something during the update pass; "t" is the target
// under parent "p", whose hooks come after the switcher's.
TEST(FramePassSwitches, ASwitchInThePassShowsAtTheNextComponentsTurn) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> inUpdate, inLate;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"the parent off, then on in the late pass", [](Scene& s) { s.Find("p")->SetActive(false); },
       [](Scene& s) { s.Find("p")->SetActive(true); }, Log{"s.update", "s.late", "t.late"}},
      {"the grandparent off", [](Scene& s) { s.Find("g")->SetActive(false); }, {}, Log{"s.update", "s.late"}},
      {"the target itself off", [](Scene& s) { s.Find("t")->SetActive(false); }, {}, Log{"s.update", "s.late"}},
      {"moved under a switched-off object", [](Scene& s) { s.Find("t")->SetParent(s.Find("off")); }, {},
       Log{"s.update", "s.late"}},
      {"the parent moved under a switched-off object", [](Scene& s) { s.Find("p")->SetParent(s.Find("off")); },
       [](Scene& s) { s.Find("p")->SetParent(s.Find("g")); }, Log{"s.update", "s.late", "t.late"}},
      {"disabled, enabled again in the late pass",
       [](Scene& s) { s.Find("t")->Components().front()->SetEnabled(false); },
       [](Scene& s) { s.Find("t")->Components().front()->SetEnabled(true); }, Log{"s.update", "s.late", "t.late"}},
      {"destroyed", [](Scene& s) { s.Find("p")->Destroy(); }, {}, Log{"s.update", "s.late"}},
      {"nothing", {}, {}, Log{"s.update", "t.update", "s.late", "t.late"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform own;
    Log caseLog;
    Scene* scene = nullptr;
    bool armed = false;  // the switches happen in the measured frame only
    own.GetRuntime().Scenes().Register("S", [&](Scene& s) {
      scene = &s;
      s.CreateObject("off").SetActive(false);
      s.CreateObject("switcher").AddComponent<Both>(Hooks{&caseLog, "s",
                                                          [&] {
                                                            if (armed && c.inUpdate) c.inUpdate(*scene);
                                                          },
                                                          [&] {
                                                            if (armed && c.inLate) c.inLate(*scene);
                                                          }});
      SceneObject& g = s.CreateObject("g");
      SceneObject& p = s.CreateObject("p", &g);
      s.CreateObject("t", &p).AddComponent<Both>(Hooks{&caseLog, "t", {}, {}});
    });
    own.GetRuntime().Scenes().LoadScene("S");
    own.GetRuntime().RunFrame();
    own.GetRuntime().RunFrame();  // both start and run once
    caseLog.clear();
    armed = true;
    own.GetRuntime().RunFrame();
    EXPECT_EQ(caseLog, c.expected);
  }
}

TEST_F(FramePasses, AComponentWaitingOnASwitchedOffParentStartsOnceItIsOn) {
  Scene& scene = Load([this](Scene& s) {
    SceneObject& p = s.CreateObject("p");
    p.SetActive(false);
    s.CreateObject("t", &p).AddComponent<Both>(H("t"));
  });
  for (int i = 0; i < 3; ++i) rt().RunFrame();
  EXPECT_TRUE(log.empty());
  scene.Find("p")->SetActive(true);
  rt().RunFrame();
  rt().RunFrame();
  EXPECT_EQ(log, (Log{"t.start", "t.update", "t.late", "t.update", "t.late"}));
}

// The cache against a plain walk up the parents, over a long seeded run of
// switches, moves, new objects and looks at any object.
TEST(ActiveInHierarchyCache, AlwaysAgreesWithTheParentsFlags) {
  HeadlessPlatform platform;
  Runtime& rt = platform.GetRuntime();
  Scene* scene = nullptr;
  rt.Scenes().Register("S", [&](Scene& s) { scene = &s; });
  rt.Scenes().LoadScene("S");
  rt.RunFrame();
  ASSERT_NE(scene, nullptr);
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 6; ++i) objects.push_back(&scene->CreateObject("o" + std::to_string(i)));
  auto walked = [](const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->Parent())
      if (!p->ActiveSelf()) return false;
    return true;
  };
  std::mt19937 rng(17);
  auto any = [&]() -> SceneObject& { return *objects[rng() % objects.size()]; };
  for (int step = 0; step < 3000; ++step) {
    switch (rng() % 5) {
      case 0: any().SetActive(rng() % 3 != 0); break;
      case 1: {
        SceneObject& o = any();
        SceneObject* parent = rng() % 4 == 0 ? nullptr : &any();
        // A parent at or below the object would be refused (and logged).
        bool below = false;
        for (const SceneObject* p = parent; p && !below; p = p->Parent()) below = p == &o;
        if (!below) {
          ASSERT_TRUE(o.SetParent(parent, rng() % 2 == 0));
        }
        break;
      }
      case 2:
        if (objects.size() < 24) objects.push_back(&scene->CreateObject("n" + std::to_string(step), &any()));
        break;
      default: {
        SceneObject& o = any();
        ASSERT_EQ(o.ActiveInHierarchy(), walked(o)) << "step " << step << ", " << o.Name();
      }
    }
  }
  for (SceneObject* o : objects) EXPECT_EQ(o->ActiveInHierarchy(), walked(*o)) << o->Name();
}

}  // namespace
}  // namespace zorvane
