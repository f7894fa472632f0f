// Sequences: when they run, when they resume, nesting, and how they end.
#include "platform/core/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// A scene with one object, at a given frame rate; frame 1 has run.
class SequenceTest : public ::testing::Test {
 public:
  void Boot(int fps) {
    HeadlessOptions o;
    o.framesPerSecond = fps;
    platform = std::make_unique<HeadlessPlatform>(o);
    rt().Scenes().Register("Test", [this](Scene& s) { obj = &s.CreateObject("holder"); });
    rt().Scenes().LoadScene(0);
    rt().RunFrame();
  }
  Runtime& rt() { return platform->GetRuntime(); }
  void Log(std::string what) { log.push_back(what + "@" + std::to_string(rt().FrameCount())); }

  std::unique_ptr<HeadlessPlatform> platform;
  SceneObject* obj = nullptr;
  std::vector<std::string> log;
};

Sequence WaitThenLog(SequenceTest* t, double seconds) {
  t->log.push_back("start");
  co_await WaitSeconds(seconds);
  t->log.push_back("after@" + std::to_string(t->platform->GetRuntime().FrameCount()));
}

TEST_F(SequenceTest, StepsBeforeTheFirstWaitRunInsideStart) {
  Boot(60);
  obj->StartSequence(WaitThenLog(this, 1));
  EXPECT_EQ(log, std::vector<std::string>{"start"});
}

// A wait of s seconds ends at the first frame at or after its end time.
struct WaitCase {
  int fps;
  double seconds;
  uint64_t framesLater;
};
class WaitSecondsTest : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsTest, EndsAtTheFirstFrameAtOrAfterItsEndTime) {
  const WaitCase c = GetParam();
  Boot(c.fps);
  const uint64_t startFrame = rt().FrameCount();
  obj->StartSequence(WaitThenLog(this, c.seconds));
  for (int i = 0; i < 200 && log.size() < 2; ++i) rt().RunFrame();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "after@" + std::to_string(startFrame + c.framesLater));
}

INSTANTIATE_TEST_SUITE_P(FrameGranularity, WaitSecondsTest,
                         ::testing::Values(WaitCase{10, 0.1, 1},   // exactly one frame at 10 fps
                                           WaitCase{10, 0.05, 1},  // shorter than a frame: the next one
                                           WaitCase{10, 0.15, 2},  // between frames: rounds up
                                           WaitCase{10, 1.0, 10},  // ten frames, no drift
                                           WaitCase{60, 1.0, 60},
                                           WaitCase{60, 0.0, 1},   // never the frame it began in
                                           WaitCase{30, -5.0, 1}));

Sequence FrameCounter(SequenceTest* t, int frames) {
  for (int i = 0; i < frames; ++i) {
    t->Log("tick");
    co_await WaitFrame{};
  }
  t->Log("done");
}

TEST_F(SequenceTest, WaitFrameResumesOncePerFrame) {
  Boot(60);
  obj->StartSequence(FrameCounter(this, 2));
  rt().RunFrame();
  rt().RunFrame();
  rt().RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"tick@1", "tick@2", "done@3"}));
}

Sequence EndOfFrameLoop(SequenceTest* t, std::vector<std::string>* order) {
  for (int i = 0; i < 3; ++i) {
    order->push_back("seq" + std::to_string(t->platform->GetRuntime().FrameCount()));
    co_await WaitEndOfFrame{};
  }
}

class LateRecorder final : public Component {
 public:
  explicit LateRecorder(std::vector<std::string>* order) : order_(order) {}
  void LateUpdate() override { order_->push_back("late" + std::to_string(GetRuntime().FrameCount())); }

 private:
  std::vector<std::string>* order_;
};

TEST_F(SequenceTest, WaitEndOfFrameResumesAfterTheLatePassOncePerFrame) {
  Boot(60);
  std::vector<std::string> order;
  obj->AddComponent<LateRecorder>(&order);
  rt().RunFrame();  // the recorder starts
  order.clear();
  // Started between frames (as from an input handler): its first wait ends
  // at the end of the next frame, after the late pass; the wait it makes from
  // inside the end-of-frame pass ends a frame later, not in the same pass.
  obj->StartSequence(EndOfFrameLoop(this, &order));
  rt().RunFrame();
  rt().RunFrame();
  rt().RunFrame();
  EXPECT_EQ(order, (std::vector<std::string>{"seq2", "late3", "seq3", "late4", "seq4", "late5"}));
}

Sequence Child(SequenceTest* t, std::string name, int frames) {
  t->Log(name + "-begin");
  for (int i = 0; i < frames; ++i) co_await WaitFrame{};
  t->Log(name + "-end");
}

Sequence Parent(SequenceTest* t) {
  t->Log("parent-begin");
  co_await Child(t, "a", 2);
  t->Log("between");
  co_await Child(t, "b", 0);  // finishes at once: no frame is lost
  t->Log("parent-end");
}

TEST_F(SequenceTest, NestedSequenceStartsAtOnceAndParentResumesWhenItEnds) {
  Boot(60);
  obj->StartSequence(Parent(this));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-begin@1", "a-begin@1"}));
  rt().RunFrame();
  rt().RunFrame();
  rt().RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"parent-begin@1", "a-begin@1", "a-end@3", "between@3", "b-begin@3",
                                           "b-end@3", "parent-end@3"}));
  EXPECT_EQ(rt().Sequences().RunningCount(), 0u);
}

Sequence Grandparent(SequenceTest* t) {
  co_await Parent(t);
  t->Log("grandparent-end");
}

TEST_F(SequenceTest, NestingGoesDeeperThanOneLevel) {
  Boot(60);
  obj->StartSequence(Grandparent(this));
  for (int i = 0; i < 5; ++i) rt().RunFrame();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "grandparent-end@3");
}

struct Tracker {
  explicit Tracker(int* alive) : alive_(alive) { ++*alive_; }
  ~Tracker() { --*alive_; }
  int* alive_;
};

Sequence Forever(int* alive, int* ticks) {
  Tracker t(alive);
  for (;;) {
    ++*ticks;
    co_await WaitFrame{};
  }
}

Sequence ParentOfForever(int* alive, int* ticks) {
  Tracker t(alive);
  co_await Forever(alive, ticks);
}

TEST_F(SequenceTest, DestroyingTheObjectEndsItsSequencesAndFreesTheirFrames) {
  Boot(60);
  int alive = 0, ticks = 0;
  obj->StartSequence(ParentOfForever(&alive, &ticks));
  rt().RunFrame();
  EXPECT_EQ(alive, 2);
  obj->Destroy();
  rt().RunFrame();  // still resumes this frame: the object goes at its end
  const int ticksAtDestroy = ticks;
  rt().RunFrame();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(ticks, ticksAtDestroy);
}

Sequence StopsItself(SequenceTest* t, SceneObject* o, SequenceId* self) {
  t->Log("one");
  co_await WaitFrame{};
  o->StopSequence(*self);
  t->Log("two");  // the rest of this step still runs
  co_await WaitFrame{};
  t->Log("never");
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
  Boot(60);
  SequenceId id;
  id = obj->StartSequence(StopsItself(this, obj, &id));
  for (int i = 0; i < 3; ++i) rt().RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"one@1", "two@2"}));
  EXPECT_FALSE(rt().Sequences().IsRunning(id));
}

Sequence Immediate(SequenceTest* t) {
  t->Log("ran");
  co_return;
}

TEST_F(SequenceTest, ASequenceWithoutWaitsFinishesInsideStart) {
  Boot(60);
  const SequenceId id = obj->StartSequence(Immediate(this));
  EXPECT_FALSE(id);
  EXPECT_EQ(log, std::vector<std::string>{"ran@1"});
  EXPECT_EQ(rt().Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, AnUnstartedSequenceDoesNothing) {
  Boot(60);
  { Sequence s = Immediate(this); }
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace zorvane
