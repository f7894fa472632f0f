// When components are created: after their scene's builder has wired them,
// before anything of the scene starts, once each, and for scenes loaded in
// the background only when they replace the active scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

using Log = std::vector<std::string>;

// Logs its life; its Created reports the peer the builder wired to it, and
// may run a hook of the test's.
class Probe final : public Component {
 public:
  Probe(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  Probe* Peer = nullptr;
  std::function<void(Probe&)> OnCreated;
  std::function<void(Probe&)> OnStart;

  void Created() override {
    log_->push_back(name_ + ".created" + (Peer ? "(peer " + Peer->Name() + ")" : ""));
    if (OnCreated) OnCreated(*this);
  }
  void Start() override {
    log_->push_back(name_ + ".start");
    if (OnStart) OnStart(*this);
  }
  void Update() override { log_->push_back(name_ + ".update"); }
  void OnDestroy() override { log_->push_back(name_ + ".destroy"); }

 private:
  Log* log_;
  std::string name_;
};

class CreatedTest : public ::testing::Test {
 public:
  Runtime& rt() { return platform.GetRuntime(); }
  SceneManager& scenes() { return rt().Scenes(); }
  Probe& Add(Scene& s, const std::string& name, SceneObject* parent = nullptr) {
    return s.CreateObject(name, parent).AddComponent<Probe>(&log, name);
  }
  // The lines of the log that start with `prefix`, in order.
  Log Lines(const std::string& prefix) const {
    Log out;
    for (const auto& line : log)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  size_t IndexOf(const std::string& line) const {
    return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
  }

  Log log;  // before the platform: the scene's components write to it as they go
  HeadlessPlatform platform;
};

TEST_F(CreatedTest, RunsInOrderAfterTheBuilderHasWiredTheSceneAndBeforeAnyStart) {
  scenes().Register("S", [this](Scene& s) {
    Probe& a = Add(s, "a");
    Probe& b = Add(s, "b");
    SceneObject& off = s.CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Probe>(&log, "off");
    Probe& disabled = Add(s, "disabled");
    disabled.SetEnabled(false);
    // Wired after both exist, as a builder does: Created must see it.
    a.Peer = &b;
    b.Peer = &a;
    EXPECT_FALSE(a.WasCreated());
  });
  scenes().LoadScene("S");
  rt().RunFrame();
  // Creation is not starting: inactive and disabled components are created too.
  EXPECT_EQ(log, (Log{"a.created(peer b)", "b.created(peer a)", "off.created", "disabled.created"}));
  log.clear();
  rt().RunFrame();
  EXPECT_EQ(log, (Log{"a.start", "b.start", "a.update", "b.update"}));

  log.clear();
  Scene& scene = *scenes().ActiveScene();
  scene.Find("off")->SetActive(true);
  scene.Find("disabled")->GetComponent<Probe>()->SetEnabled(true);
  rt().RunFor(0.1);
  EXPECT_TRUE(Lines("off.created").empty());
  EXPECT_TRUE(Lines("disabled.created").empty());
  EXPECT_EQ(Lines("off.start"), Log{"off.start"});
  EXPECT_EQ(Lines("disabled.start"), Log{"disabled.start"});
}

TEST_F(CreatedTest, ComponentsAddedLaterAreCreatedOnceAndBeforeTheyStart) {
  struct Case {
    const char* name;
    // Adds "late" to the scene at some point of its life.
    std::function<void(CreatedTest&, Probe& host)> arrange;
    bool startsLater;  // "late" starts after it is created (its object is active)
    bool beforeAnyStart;  // ... and is created with the scene, before anything starts
  };
  const Case cases[] = {
      {"by another's Created",
       [](CreatedTest& t, Probe& host) {
         host.OnCreated = [&t](Probe& p) { t.Add(p.Owner().GetScene(), "late"); };
       },
       true, true},
      {"by another's Start",
       [](CreatedTest& t, Probe& host) {
         host.OnStart = [&t](Probe& p) { t.Add(p.Owner().GetScene(), "late"); };
       },
       true, false},
      {"during play, on an inactive object",
       [](CreatedTest& t, Probe& host) {
         host.OnStart = [&t](Probe& p) {
           SceneObject& off = p.Owner().GetScene().CreateObject("off");
           off.SetActive(false);
           t.Add(p.Owner().GetScene(), "late", &off);
         };
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform fresh;
    log.clear();
    SceneManager& sm = fresh.GetRuntime().Scenes();
    sm.Register("S", [this, &c](Scene& s) { c.arrange(*this, Add(s, "host")); });
    sm.LoadScene("S");
    for (int i = 0; i < 4; ++i) fresh.GetRuntime().RunFrame();
    ASSERT_EQ(Lines("late.created"), Log{"late.created"});
    EXPECT_LT(IndexOf("host.created"), IndexOf("late.created"));
    if (c.startsLater) {
      EXPECT_LT(IndexOf("late.created"), IndexOf("late.start"));
    } else {
      EXPECT_TRUE(Lines("late.start").empty());
    }
    if (c.beforeAnyStart) {
      EXPECT_LT(IndexOf("late.created"), IndexOf("host.start"));
    }
    sm.UnloadAll();
  }
}

TEST_F(CreatedTest, AComponentAddedBetweenFramesIsCreatedAtTheNextFrameThenStarts) {
  scenes().Register("S", [this](Scene& s) { Add(s, "host"); });
  scenes().LoadScene("S");
  rt().RunFrame();
  rt().RunFrame();
  log.clear();
  Probe& late = Add(*scenes().ActiveScene(), "late");
  Probe& peer = Add(*scenes().ActiveScene(), "peer");
  late.Peer = &peer;  // set after AddComponent, as a caller does
  EXPECT_FALSE(late.WasCreated());
  rt().RunFrame();
  EXPECT_EQ(log, (Log{"late.created(peer peer)", "peer.created", "late.start", "peer.start", "host.update",
                      "late.update", "peer.update"}));
  EXPECT_TRUE(late.WasCreated());
}

Sequence AllowAfter(std::shared_ptr<SceneLoad> load, double seconds) {
  co_await WaitSeconds(seconds);
  load->allowSceneActivation = true;
}

TEST_F(CreatedTest, AHeldBackLoadIsCreatedWhenItReplacesTheActiveSceneNotWhenBuilt) {
  bool built = false;
  scenes().Register("Intro", [this](Scene& s) { Add(s, "intro"); });
  scenes().Register("Next", [this, &built](Scene& s) {
    Probe& a = Add(s, "next");
    a.Peer = &Add(s, "other");
    built = true;
  });
  scenes().LoadScene("Intro");
  rt().RunFrame();
  rt().RunFrame();
  auto load = scenes().LoadSceneAsync("Next");
  ASSERT_NE(load, nullptr);
  load->allowSceneActivation = false;
  scenes().ActiveScene()->Find("intro")->StartSequence(AllowAfter(load, 0.5));
  rt().RunFor(0.25);
  ASSERT_TRUE(built);
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
  EXPECT_TRUE(Lines("next").empty()) << "nothing of a held-back scene runs while another plays";

  while (!load->IsDone()) rt().RunFrame();
  // The old scene's last act comes before the new one's first; the new scene
  // is created before its first frame.
  EXPECT_EQ(Lines("next"), (Log{"next.created(peer other)"}));
  EXPECT_LT(IndexOf("intro.destroy"), IndexOf("next.created(peer other)"));
  rt().RunFrame();
  EXPECT_EQ(Lines("next"), (Log{"next.created(peer other)", "next.start", "next.update"}));
}

TEST_F(CreatedTest, AHeldBackSceneThatNeverActivatesIsNeitherCreatedNorDestroyed) {
  scenes().Register("Intro", [this](Scene& s) { Add(s, "intro"); });
  scenes().Register("Next", [this](Scene& s) { Add(s, "next"); });
  scenes().LoadScene("Intro");
  rt().RunFrame();
  auto load = scenes().LoadSceneAsync("Next");
  load->allowSceneActivation = false;
  rt().RunFrame();
  rt().RunFrame();
  // A plain load wins and drops the scene that waited in the background.
  scenes().LoadScene("Intro");
  rt().RunFrame();
  rt().RunFrame();
  EXPECT_FALSE(load->IsDone());
  load.reset();  // the last hold on the dropped scene
  EXPECT_TRUE(Lines("next").empty());
  EXPECT_EQ(Lines("intro.created"), (Log{"intro.created", "intro.created"}));
}

TEST_F(CreatedTest, AComponentThatDestroysItsObjectInCreatedLeavesTheRestOfTheSceneRunning) {
  scenes().Register("S", [this](Scene& s) {
    Probe& doomed = Add(s, "doomed");
    doomed.OnCreated = [](Probe& p) { p.Owner().Destroy(); };
    SceneObject& doomedObject = doomed.Owner();
    doomedObject.AddComponent<Probe>(&log, "sibling");
    Add(s, "child", &doomedObject);
    Add(s, "other");
  });
  scenes().LoadScene("S");
  rt().RunFrame();
  // Whatever was on the destroyed object and under it is never created.
  EXPECT_EQ(log, (Log{"doomed.created", "other.created"}));
  log.clear();
  rt().RunFrame();
  // It goes at the end of the scene's first frame; of its components only the
  // one that was created is told.
  EXPECT_EQ(log, (Log{"other.start", "other.update", "doomed.destroy"}));
  EXPECT_EQ(scenes().ActiveScene()->Find("doomed"), nullptr);
  EXPECT_EQ(scenes().ActiveScene()->Find("child"), nullptr);
}

}  // namespace
}  // namespace zorvane
