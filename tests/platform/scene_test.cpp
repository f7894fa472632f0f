// Scenes and the frame loop: component passes, loading by name and position,
// asynchronous loads held back, unloading, and delayed calls.
#include "platform/core/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

using Log = std::vector<std::string>;

// Drives a headless runtime frame by frame and checks when scenes, components, sequences and
// delayed calls act. Recorder components append their name and callback to a shared Log, so a test
// can compare the whole order of events. A load that was asked for replaces the scene at the end
// of a frame, so a test runs one frame to switch and another to see the new components start.
// DelayedCallTest uses ten frames a second, which turns times into small frame counts.
class Recorder final : public Component {
 public:
  Recorder(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Start() override { log_->push_back(name_ + ".start"); }
  void Update() override { log_->push_back(name_ + ".update"); }
  void LateUpdate() override { log_->push_back(name_ + ".late"); }
  void OnDestroy() override { log_->push_back(name_ + ".destroy"); }

 private:
  // Borrowed, and still written from OnDestroy, so the log has to outlive the component.
  Log* log_;
  std::string name_;
};

class SceneTest : public ::testing::Test {
 protected:
  // The order of registration gives the positions used by the tests: Intro is 0 and Board is 1.
  SceneTest() {
    scenes().Register("Intro", [this](Scene& s) { s.CreateObject("intro").AddComponent<Recorder>(&log, "intro"); });
    scenes().Register("Board", [this](Scene& s) { s.CreateObject("board").AddComponent<Recorder>(&log, "board"); });
  }
  Runtime& rt() { return platform.GetRuntime(); }
  SceneManager& scenes() { return rt().Scenes(); }

  Log log;  // before the platform: the scene's components write to it as they go
  HeadlessPlatform platform;
};

TEST_F(SceneTest, ComponentsStartThenUpdateThenLateUpdate) {
  scenes().Register("Two", [this](Scene& s) {
    s.CreateObject("a").AddComponent<Recorder>(&log, "a");
    SceneObject& off = s.CreateObject("off");
    off.SetActive(false);
    off.AddComponent<Recorder>(&log, "off");
    s.CreateObject("b").AddComponent<Recorder>(&log, "b");
  });
  ASSERT_TRUE(scenes().LoadScene("Two"));
  rt().RunFrame();  // the load takes effect at the end of the frame
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scenes().ActiveSceneName(), "Two");
  rt().RunFrame();
  // The passes go across the scene, not object by object: both starts, then both updates, then
  // both late updates. The inactive object takes part in none.
  EXPECT_EQ(log, (Log{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
  log.clear();
  scenes().ActiveScene()->Find("off")->SetActive(true);
  rt().RunFrame();
  // The object switched on later starts now, once, and then takes its place by creation order,
  // between a and b.
  EXPECT_EQ(log, (Log{"off.start", "a.update", "off.update", "b.update", "a.late", "off.late", "b.late"}));
}

TEST_F(SceneTest, LoadingReplacesTheSceneByNameOrPosition) {
  scenes().LoadScene(0);
  rt().RunFrame();
  rt().RunFrame();
  EXPECT_EQ(scenes().ActiveSceneName(), "Intro");
  log.clear();
  ASSERT_TRUE(scenes().LoadScene(1));
  rt().RunFrame();
  // The old scene plays its whole frame before it is destroyed, and nothing of Board has started
  // yet.
  EXPECT_EQ(log, (Log{"intro.update", "intro.late", "intro.destroy"}));
  EXPECT_EQ(scenes().ActiveSceneName(), "Board");
}

TEST_F(SceneTest, UnknownScenesAreRefusedAndTheSceneStays) {
  scenes().LoadScene("Intro");
  rt().RunFrame();
  EXPECT_FALSE(scenes().LoadScene("Nowhere"));
  EXPECT_FALSE(scenes().LoadScene(7));
  EXPECT_FALSE(scenes().LoadScene(-1));
  EXPECT_EQ(scenes().LoadSceneAsync("Nowhere"), nullptr);
  // A refused load that had been queued after all would take effect in this frame.
  rt().RunFrame();
  EXPECT_EQ(scenes().ActiveSceneName(), "Intro");
  EXPECT_EQ(scenes().IndexOf("Board"), 1);
  EXPECT_EQ(scenes().NameAt(1), "Board");
}

// Each activation is heard once, with the scene already the active one and
// none of its components started; loads that never replace the scene are not heard.
TEST_F(SceneTest, EveryActivationIsAnnouncedOnce) {
  Log heard;
  scenes().OnSceneActivated.Subscribe([&](const std::string& name) {
    const Scene* scene = scenes().ActiveScene();
    const Component& c = *scene->Objects().front()->Components().front();
    // Anything out of order adds a suffix to the name, so a bare "Intro" in the list proves all
    // three conditions at once.
    heard.push_back(name + (scene->Name() == name ? "" : " (not active)") + (c.WasCreated() ? "" : " (not created)") +
                    (c.Started() ? " (started)" : ""));
  });
  scenes().LoadScene("Intro");
  rt().RunFrame();
  EXPECT_EQ(heard, Log{"Intro"});
  rt().RunFrame();

  // Asked twice in one frame: only the last replaces the scene.
  scenes().LoadScene("Board");
  scenes().LoadScene("Intro");
  // The refusal must not cancel the load of Intro already waiting.
  EXPECT_FALSE(scenes().LoadScene("Nowhere"));
  rt().RunFrame();
  // A reload of the scene that is active counts as well.
  scenes().LoadScene("Intro");
  rt().RunFrame();
  EXPECT_EQ(heard, (Log{"Intro", "Intro", "Intro"}));

  // A background load is heard when it replaces the scene, not when it is built.
  auto load = scenes().LoadSceneAsync("Board");
  ASSERT_NE(load, nullptr);
  load->allowSceneActivation = false;
  for (int i = 0; i < 5; ++i) rt().RunFrame();
  EXPECT_EQ(heard.size(), 3u);
  load->allowSceneActivation = true;
  rt().RunFrame();
  EXPECT_EQ(heard, (Log{"Intro", "Intro", "Intro", "Board"}));
}

// The load is taken by value, so the coroutine's own frame keeps it alive across the waits. The
// sequence belongs to an object of the old scene and ends with it, while waiting for the load.
Sequence HoldThenAllow(std::shared_ptr<SceneLoad> load, Log* log) {
  co_await WaitSeconds(0.5);
  log->push_back("allow");
  load->allowSceneActivation = true;
  co_await load;
  log->push_back("never: the scene it ran in is gone");
}

TEST_F(SceneTest, AsyncLoadWithActivationHeldBackLoadsInTheBackground) {
  scenes().LoadScene("Intro");
  rt().RunFrame();
  rt().RunFrame();
  log.clear();
  auto load = scenes().LoadSceneAsync(1);
  ASSERT_NE(load, nullptr);
  load->allowSceneActivation = false;
  scenes().ActiveScene()->Find("intro")->StartSequence(HoldThenAllow(load, &log));
  // Ten frames must stay short of the half second in HoldThenAllow, or the load would no longer be
  // held back.
  for (int i = 0; i < 10; ++i) rt().RunFrame();
  EXPECT_EQ(scenes().ActiveSceneName(), "Intro");
  EXPECT_FALSE(load->IsDone());
  EXPECT_FLOAT_EQ(load->Progress(), 0.9f);  // loaded, held back
  // The held-back scene's components neither start nor update.
  for (const auto& line : log) EXPECT_EQ(line.rfind("board", 0), std::string::npos) << line;

  // The bound makes a load that never finishes fail the test instead of hanging it.
  for (int i = 0; i < 30 && !load->IsDone(); ++i) rt().RunFrame();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(scenes().ActiveSceneName(), "Board");
  rt().RunFrame();
  EXPECT_EQ(log.back(), "board.late");
  EXPECT_EQ(std::count(log.begin(), log.end(), "allow"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "intro.destroy"), 1);
  EXPECT_EQ(rt().Sequences().RunningCount(), 0u);
}

// Never ends by itself, so a count that stands still means something else ended it.
Sequence Loop(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await WaitFrame{};
  }
}

TEST_F(SceneTest, UnloadingEndsTheSequencesAndDelayedCallsOfItsObjects) {
  scenes().LoadScene("Intro");
  rt().RunFrame();
  int ticks = 0, calls = 0;
  SceneObject* intro = scenes().ActiveScene()->Find("intro");
  intro->StartSequence(Loop(&ticks));
  intro->Invoke("Later", 5.0, [&] { ++calls; });
  scenes().LoadScene("Board");
  rt().RunFrame();
  // Taken after the frame that unloads Intro, since the sequence may still resume in that frame.
  const int ticksAtUnload = ticks;
  // Goes past the 5 seconds of "Later", so a call that survived the unloading would have run.
  rt().RunFor(6.0);
  EXPECT_EQ(ticks, ticksAtUnload);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(rt().Delayed().PendingCount(), 0u);
  EXPECT_EQ(rt().Sequences().RunningCount(), 0u);
}

// ---- delayed calls ------------------------------------------------------------

class DelayedCallTest : public ::testing::Test {
 protected:
  DelayedCallTest() {
    HeadlessOptions o;
    o.framesPerSecond = 10;
    platform = std::make_unique<HeadlessPlatform>(o);
    rt().Scenes().Register("S", [this](Scene& s) {
      // Set when the scene is built, so both pointers are usable only after the RunFrame below has
      // carried out the load.
      a = &s.CreateObject("a");
      b = &s.CreateObject("b");
    });
    rt().Scenes().LoadScene(0);
    rt().RunFrame();
  }
  Runtime& rt() { return platform->GetRuntime(); }
  std::unique_ptr<HeadlessPlatform> platform;
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  Log log;
};

TEST_F(DelayedCallTest, RunsOnceAtTheFirstFrameAtOrAfterItsTime) {
  const uint64_t f0 = rt().FrameCount();
  a->Invoke("LowerFrameRate", 0.5, [&] { log.push_back("lower@" + std::to_string(rt().FrameCount() - f0)); });
  EXPECT_TRUE(a->IsInvoking("LowerFrameRate"));
  rt().RunFor(2.0);
  // Half a second at ten frames a second is 5 frames. The run goes on to frame 20, where a
  // repeated call would show as a second line.
  EXPECT_EQ(log, Log{"lower@5"});
  EXPECT_FALSE(a->IsInvoking("LowerFrameRate"));
}

TEST_F(DelayedCallTest, CancelByNameTouchesOnlyThatNameOnThatObject) {
  a->Invoke("StopBgm", 1.0, [&] { log.push_back("a.stop"); });
  a->Invoke("StopBgm", 2.0, [&] { log.push_back("a.stop2"); });
  a->Invoke("Other", 1.0, [&] { log.push_back("a.other"); });
  b->Invoke("StopBgm", 1.0, [&] { log.push_back("b.stop"); });
  // Removes both pending calls of that name on a. The two left are due at the same time and run in
  // the order they were scheduled.
  a->CancelInvoke("StopBgm");
  EXPECT_FALSE(a->IsInvoking("StopBgm"));
  rt().RunFor(3.0);
  EXPECT_EQ(log, (Log{"a.other", "b.stop"}));
}

TEST_F(DelayedCallTest, ACallMayRescheduleItselfAndCancelOthers) {
  // The frame-rate pattern: cancel any pending call of the name, then schedule again.
  std::function<void()> refresh = [&] {
    a->CancelInvoke("Tick");
    a->Invoke("Tick", 0.2, [&] { log.push_back("tick"); });
  };
  refresh();
  rt().RunFrame();
  // One frame of the 0.2 seconds has passed; the new call starts the wait again, and only one tick
  // is logged.
  refresh();  // pushes the call back
  rt().RunFor(1.0);
  EXPECT_EQ(log, Log{"tick"});
  // Both calls are due in the same frame, so a cancel must still reach a call that is due but has
  // not run yet.
  b->Invoke("First", 0.1, [&] {
    log.push_back("first");
    b->CancelInvoke("Second");
  });
  b->Invoke("Second", 0.1, [&] { log.push_back("second"); });
  rt().RunFor(1.0);
  EXPECT_EQ(log, (Log{"tick", "first"}));
}

}  // namespace
}  // namespace zorvane
