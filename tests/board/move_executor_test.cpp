// The move executor: step pacing at any frame rate, the finished callback, and what its steps leave alone.
#include "board/move_executor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

// Names each case of a table after its `name`, in test names and in failures.
struct ByName {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};
template <typename T>
  requires requires(const T& c) { std::string(c.name); }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

// A ring with every step and the end of one playback written down by frame.
class Playback {
 public:
  explicit Playback(int fps = 60, int n = 7) : ring(n, fps), executor(ring.rt()), n_(n) {
    ring.chain().OnStepMade.Subscribe([this] {
      stepFrames.push_back(ring.rt().FrameCount());
      stepTimes.push_back(ring.rt().Now());
    });
    ring.chain().OnMoveMade.Subscribe([this](const Move&) { ++movesReported; });
  }

  MoveExecutor::FinishedCallback Finished() {
    return [this] { finishedFrame = ring.rt().FrameCount(); };
  }
  void Start(int count, float time, bool isTimeTotal, float speed = MoveExecutor::DEFAULT_MOVE_SPEED,
             bool tutorialAutoMove = false) {
    ring.chain().Owner().StartSequence(executor.ExecuteMove({&ring.chain(), count}, time, Finished(), isTimeTotal,
                                                            speed, tutorialAutoMove));
  }
  // Frames until the callback came, at most ten seconds of them.
  void RunToEnd() {
    const double end = ring.rt().Now() + 10;
    while (!finishedFrame && ring.rt().Now() < end) ring.Tick();
    ASSERT_TRUE(finishedFrame) << "the playback never finished";
  }
  std::vector<int> ColorsAfter(int net) const {
    std::vector<int> out;
    for (int i = 0; i < n_; ++i) out.push_back(((i - net) % n_ + n_) % n_ % 7);
    return out;
  }

  Ring ring;
  MoveExecutor executor;
  std::vector<uint64_t> stepFrames;
  std::vector<double> stepTimes;
  std::optional<uint64_t> finishedFrame;
  int movesReported = 0;

 private:
  int n_;
};

// ---- pacing ---------------------------------------------------------------------

struct PaceCase {
  const char* name;
  int fps;
  float time;
  bool isTimeTotal;
  int count;
  double interval;  // seconds between steps; at most one step a frame whatever this says
};

class MoveExecutorPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(MoveExecutorPace, MakesEveryStepAtMostOnePerFrame) {
  const PaceCase& c = GetParam();
  Playback p(c.fps);
  p.Start(c.count, c.time, c.isTimeTotal);
  p.RunToEnd();

  ASSERT_EQ(p.stepFrames.size(), static_cast<size_t>(std::abs(c.count)));
  EXPECT_EQ(p.ring.Colors(), p.ColorsAfter(c.count));
  const double frame = 1.0 / c.fps;
  for (size_t i = 1; i < p.stepFrames.size(); ++i) {
    if (c.interval <= frame) {
      EXPECT_EQ(p.stepFrames[i], p.stepFrames[i - 1] + 1) << "step " << i;
    } else {
      EXPECT_GT(p.stepFrames[i], p.stepFrames[i - 1]) << "step " << i;
      EXPECT_NEAR(p.stepTimes[i] - p.stepTimes[i - 1], c.interval, frame + 1e-6) << "step " << i;
    }
  }
  if (c.interval > frame) {
    EXPECT_NEAR(p.stepTimes.back() - p.stepTimes.front(), c.interval * (std::abs(c.count) - 1), frame + 1e-6);
  }
  EXPECT_EQ(*p.finishedFrame, p.stepFrames.back() + 1);
  EXPECT_EQ(p.movesReported, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveExecutorPace,
                         ::testing::Values(PaceCase{"TenFpsStillOneStepPerFrame", 10, 0.05f, false, 4, 0.05},
                                           PaceCase{"SixtyFps", 60, 0.05f, false, 3, 0.05},
                                           PaceCase{"SixtyFpsCounterClockwise", 60, 0.05f, false, -3, 0.05},
                                           // 2.4 frames a step: the excess carries over, so the steps keep time.
                                           PaceCase{"StepTimeBetweenFrames", 60, 0.04f, false, 10, 0.04},
                                           PaceCase{"ThirtyFpsSlowSteps", 30, 0.1f, false, -2, 0.1},
                                           PaceCase{"TotalTimeSharedOut", 60, 1.0f, true, -4, 0.25},
                                           PaceCase{"TotalTimeAtTenFps", 10, 1.0f, true, 5, 0.2},
                                           PaceCase{"OneStepTotal", 60, 0.5f, true, 1, 0.5},
                                           // No time at all: as fast as frames come.
                                           PaceCase{"ZeroTime", 60, 0.0f, false, 3, 0.0}),
                         ByName{});

TEST(MoveExecutor, TotalTimeSpreadsTheStepsOverThatTime) {
  Playback p;
  const double start = p.ring.rt().Now();
  p.Start(-4, 1.0f, true);
  p.RunToEnd();
  ASSERT_EQ(p.stepTimes.size(), 4u);
  EXPECT_NEAR(p.stepTimes.back() - start, 1.0, 1.0 / 60 + 1e-6);
}

TEST(MoveExecutor, NoStepMeansTheCallbackAtOnce) {
  Playback p;
  const uint64_t frame = p.ring.rt().FrameCount();
  p.Start(0, 0.05f, false);
  ASSERT_TRUE(p.finishedFrame);
  EXPECT_EQ(*p.finishedFrame, frame);
  EXPECT_TRUE(p.stepFrames.empty());
  EXPECT_EQ(p.ring.rt().Sequences().RunningCount(), 0u);
  p.ring.Tick();
  EXPECT_TRUE(p.stepFrames.empty());
}

TEST(MoveExecutor, NothingHappensUntilTheSequenceIsStarted) {
  Playback p;
  {
    // Made and dropped without being started.
    Sequence dropped = p.executor.ExecuteMove({&p.ring.chain(), 2}, 0.05f, p.Finished(), false, 7.3f, false);
  }
  Sequence s = p.executor.ExecuteMove({&p.ring.chain(), 2}, 0.05f, p.Finished(), false, 7.3f, false);
  for (int i = 0; i < 30; ++i) p.ring.Tick();
  EXPECT_TRUE(p.stepFrames.empty());
  EXPECT_FALSE(p.finishedFrame);
  EXPECT_EQ(p.ring.Colors(), p.ColorsAfter(0));

  p.ring.chain().Owner().StartSequence(std::move(s));
  p.RunToEnd();
  EXPECT_EQ(p.stepFrames.size(), 2u);
  EXPECT_EQ(p.ring.Colors(), p.ColorsAfter(2));
}

TEST(MoveExecutor, PlaysWithoutACallback) {
  Playback p;
  p.ring.chain().Owner().StartSequence(p.executor.ExecuteMove({&p.ring.chain(), -2}, 0.05f, {}, false, 7.3f, false));
  for (int i = 0; i < 30; ++i) p.ring.Tick();
  EXPECT_EQ(p.stepFrames.size(), 2u);
  EXPECT_EQ(p.ring.rt().Sequences().RunningCount(), 0u);
}

// ---- what each step carries --------------------------------------------------------------

struct CarryCase {
  const char* name;
  float speed;
  bool tutorialAutoMove;
  double effectsDelay;  // seconds from a step to its haptic request
};

class MoveExecutorCarry : public ::testing::TestWithParam<CarryCase> {};

TEST_P(MoveExecutorCarry, StepsRollAtTheGivenSpeedAndDelayEffectsForDemonstrations) {
  const CarryCase& c = GetParam();
  Playback p;
  p.ring.platform().Haptic().Clear();
  p.Start(2, 0.2f, false, c.speed, c.tutorialAutoMove);
  ASSERT_NO_FATAL_FAILURE(p.RunToEnd());
  for (int i = 0; i < 12; ++i) p.ring.Tick();  // let delayed effects come in

  for (const SlotScript* s : p.ring.slots()) EXPECT_EQ(s->Speed(), c.speed);
  const auto& haptics = p.ring.platform().Haptic().Entries();
  ASSERT_EQ(haptics.size(), p.stepTimes.size());
  for (size_t i = 0; i < haptics.size(); ++i) {
    EXPECT_EQ(haptics[i].kind, HapticKind::Vibrate);
    EXPECT_NEAR(haptics[i].time - p.stepTimes[i], c.effectsDelay, 1.0 / 60 + 1e-6);
    EXPECT_GE(haptics[i].time - p.stepTimes[i], c.effectsDelay - 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveExecutorCarry,
                         ::testing::Values(CarryCase{"UndoAndShuffle", MoveExecutor::DEFAULT_MOVE_SPEED, false, 0.0},
                                           CarryCase{"TutorialDemonstration", 3.0f, true, 0.1}),
                         ByName{});

// ---- the drag is not the executor's --------------------------------------------------------

TEST(MoveExecutor, StepsRaiseOnlyOnStepMadeAndLeaveTheDragAlone) {
  Playback p;
  ChainScript& chain = p.ring.chain();
  for (int i = 0; i < 60; ++i) p.ring.Tick();  // past the lean pause that counts from time 0
  const glm::vec3 anchor = chain.GetFinalSlotPosition(&p.ring.slot(3));
  const glm::vec3 toNext = chain.GetFinalSlotPosition(&p.ring.slot(4)) - anchor;
  chain.InitMove(anchor);

  p.Start(2, 0.05f, false);
  p.RunToEnd();
  ASSERT_EQ(p.stepFrames.size(), 2u);
  EXPECT_EQ(chain.CurrentSlot(), &p.ring.slot(3));
  EXPECT_EQ(chain.CurrentMove().Count, 0);

  // Were these drag steps, the lean pause would hide this lean, and the
  // cooldown (still running: the playback took under 0.15 s) would refuse the step.
  EXPECT_FALSE(chain.ProcessMove(anchor + 0.4f * toNext, 40, false));
  for (const SlotScript* s : p.ring.slots())
    EXPECT_NEAR(s->TargetAnimTime(), 0.4f / ChainScript::MOVE_THRESHOLD * ChainScript::PARTIAL_MOVE_FACTOR, 1e-6);
  EXPECT_TRUE(chain.ProcessMove(anchor + 1.2f * toNext, 120, false));

  Move reported;
  chain.OnMoveMade.Subscribe([&reported](const Move& m) { reported = m; });
  chain.ResetMove();
  EXPECT_EQ(reported.Count, 1);  // the drag's own step, not the playback's two
  EXPECT_EQ(p.ring.Colors(), p.ColorsAfter(3));
}

}  // namespace
}  // namespace zorvane::testing
