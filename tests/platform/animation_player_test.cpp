// The animation player: events in time order and once each, whatever the
// frame rate; tracks; the end; triggers while playing; a destroyed or
// inactive owner; names nothing is bound to; repairs of authored times.
#include "platform/core/animation_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/scene.h"
#include "platform/headless/headless_platform.h"

namespace zorvane {
namespace {

// An operation's name and the clip time it was called at, or "ended:" and
// the clip's name with the time since its trigger.
using Call = std::pair<std::string, double>;
using Calls = std::vector<Call>;

// Frame times at rates such as 3 a second are whole nanoseconds, a hair off
// the thirds they stand for.
::testing::AssertionResult SameCalls(const Calls& got, const Calls& want) {
  bool same = got.size() == want.size();
  for (size_t i = 0; same && i < got.size(); ++i)
    same = got[i].first == want[i].first && std::fabs(got[i].second - want[i].second) < 1e-6;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(got) << "\n want "
                                       << ::testing::PrintToString(want);
}

HeadlessOptions AtFps(int fps) {
  HeadlessOptions o;
  o.framesPerSecond = fps;
  return o;
}

AnimationClip Clip(std::string name, double duration, std::vector<AnimationEvent> events) {
  AnimationClip c;
  c.name = std::move(name);
  c.duration = duration;
  c.events = std::move(events);
  return c;
}

class AnimationPlayerTest : public ::testing::Test {
 protected:
  explicit AnimationPlayerTest(int fps = 10) : platform(AtFps(fps)) {
    rt().Scenes().Register("Stage", [this](Scene& s) {
      SceneObject& o = s.CreateObject("Animator");
      player = &o.AddComponent<AnimationPlayer>();
      for (const char* name : {"A", "B", "B2", "C", "D"})
        player->BindOperation(name, [this, name] { calls.emplace_back(name, player->ClipTime()); });
      player->OnClipEnded.Subscribe([this](const std::string& clip) {
        calls.emplace_back("ended:" + clip, NanosToSeconds(rt().Time().now - triggeredAt));
      });
      player->BindProperty("x", [this](float v) {
        x = v;
        ++sets;
      });
    });
    rt().Scenes().LoadScene("Stage");
    rt().RunFrame();  // loads
    rt().RunFrame();  // starts
  }
  Runtime& rt() { return platform.GetRuntime(); }
  SceneObject& owner() { return player->Owner(); }

  // Sets the trigger inside the next frame, after its update pass, the way
  // a sequence or a delayed call does.
  void TriggerNextFrame(std::string trigger) {
    owner().Invoke("trigger", 0, [this, trigger] {
      triggeredAt = rt().Time().now;
      EXPECT_TRUE(player->SetTrigger(trigger));
    });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt().RunFrame();
  }

  HeadlessPlatform platform;
  AnimationPlayer* player = nullptr;
  Calls calls;
  Nanos triggeredAt = 0;
  float x = -1;
  int sets = 0;
};

// Authored out of order; B and B2 share a time and keep their authored order.
AnimationClip FourEvents() {
  return Clip("Four", 0.9, {{0.5, "C"}, {0.0, "A"}, {0.25, "B"}, {0.25, "B2"}, {0.9, "D"}});
}

struct FpsCase {
  int fps;
  Calls calls;
};

class EventTiming : public AnimationPlayerTest, public ::testing::WithParamInterface<FpsCase> {
 protected:
  EventTiming() : AnimationPlayerTest(GetParam().fps) {}
};

TEST_P(EventTiming, EachEventIsCalledOnceInTimeOrderOnTheFirstFrameAtOrAfterIt) {
  player->AddClip(FourEvents());
  ASSERT_TRUE(player->BindTrigger("Go", "Four"));
  TriggerNextFrame("Go");
  Frames(3 * GetParam().fps);
  EXPECT_TRUE(SameCalls(calls, GetParam().calls));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->PlayingClip(), "");
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, EventTiming,
    ::testing::Values(
        // Time-0 events come on the trigger's own frame; B waits for 0.3;
        // D, at the very end, comes with the end.
        FpsCase{10, {{"A", 0}, {"B", 0.3}, {"B2", 0.3}, {"C", 0.5}, {"D", 0.9}, {"ended:Four", 0.9}}},
        // One frame skips past B, B2 and C together: each once, in order;
        // the frame that overshoots the end still calls what is left.
        FpsCase{2, {{"A", 0}, {"B", 0.5}, {"B2", 0.5}, {"C", 0.5}, {"D", 1.0}, {"ended:Four", 1.0}}},
        FpsCase{3, {{"A", 0}, {"B", 1.0 / 3}, {"B2", 1.0 / 3}, {"C", 2.0 / 3}, {"D", 1.0}, {"ended:Four", 1.0}}}),
    [](const auto& p) { return "Fps" + std::to_string(p.param.fps); });

TEST_F(AnimationPlayerTest, AClipOfLengthZeroDoesEverythingOnItsFirstTick) {
  player->AddClip(Clip("Blink", 0, {{0, "A"}, {0, "B"}}));
  player->BindTrigger("Go", "Blink");
  TriggerNextFrame("Go");
  Frames(1);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0}, {"B", 0}, {"ended:Blink", 0}}));
  Frames(3);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(AnimationPlayerTest, ATriggerSetBetweenFramesStartsCountingFromTheFrameItWasSetIn) {
  // Outside the frame loop the last frame run is the trigger's frame, so the
  // first tick is one frame in.
  player->AddClip(Clip("Short", 0.2, {{0, "A"}}));
  player->BindTrigger("Go", "Short");
  triggeredAt = rt().Time().now;
  ASSERT_TRUE(player->SetTrigger("Go"));
  EXPECT_TRUE(calls.empty()) << "SetTrigger itself calls nothing";
  Frames(2);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0.1}, {"ended:Short", 0.2}}));
}

TEST_F(AnimationPlayerTest, TracksFollowTheirCurvesAndKeepTheirEndValues) {
  AnimationClip clip = Clip("Grow", 1.0, {});
  clip.tracks.push_back({"x", AnimationCurve::Linear(0, 0, 1, 10)});
  player->AddClip(clip);
  player->BindTrigger("Go", "Grow");
  TriggerNextFrame("Go");
  Frames(1);
  EXPECT_FLOAT_EQ(x, 0);
  Frames(5);
  EXPECT_FLOAT_EQ(x, 5);
  Frames(5);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FALSE(player->IsPlaying());
  // Idle, the player sets nothing: whatever else moves the value keeps it.
  const int setsAtEnd = sets;
  x = 3;
  Frames(5);
  EXPECT_EQ(sets, setsAtEnd);
  EXPECT_FLOAT_EQ(x, 3);
}

TEST_F(AnimationPlayerTest, ATriggerWhilePlayingCutsTheClipAndStartsItsOwnFromZero) {
  player->AddClip(Clip("One", 1.0, {{0.2, "A"}, {0.6, "B"}}));
  player->AddClip(Clip("Two", 0.3, {{0, "C"}, {0.3, "D"}}));
  player->BindTrigger("One", "One");
  player->BindTrigger("Two", "Two");
  TriggerNextFrame("One");
  Frames(4);  // clip time 0.3: A has been called
  TriggerNextFrame("Two");
  Frames(10);
  // B never comes and One never ends.
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0.2}, {"C", 0}, {"D", 0.3}, {"ended:Two", 0.3}}));

  // The same trigger again restarts its clip from the start.
  calls.clear();
  TriggerNextFrame("One");
  Frames(4);
  TriggerNextFrame("One");
  Frames(12);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0.2}, {"A", 0.2}, {"B", 0.6}, {"ended:One", 1.0}}));
}

TEST_F(AnimationPlayerTest, AnOperationThatSetsATriggerEndsTheOldClipsTick) {
  player->AddClip(Clip("One", 1.0, {{0, "A"}, {0, "B"}}));
  player->AddClip(Clip("Two", 0.5, {{0, "C"}}));
  player->BindTrigger("One", "One");
  player->BindTrigger("Two", "Two");
  player->BindOperation("A", [this] {
    calls.emplace_back("A", player->ClipTime());
    player->SetTrigger("Two");
  });
  TriggerNextFrame("One");
  Frames(1);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0}}));
  Frames(1);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0}, {"C", 0.1}}));
}

TEST_F(AnimationPlayerTest, NothingIsCalledOnceTheOwnerIsDestroyed) {
  player->AddClip(Clip("Long", 1.0, {{0.2, "A"}, {0.5, "B"}}));
  player->BindTrigger("Go", "Long");
  TriggerNextFrame("Go");
  Frames(3);
  ASSERT_EQ(calls, (Calls{{"A", 0.2}}));
  // Destroyed between frames: the object lives to the end of the next
  // frame, and its player is silent from now on.
  owner().Destroy();
  EXPECT_FALSE(player->SetTrigger("Go"));
  player = nullptr;
  Frames(10);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0.2}}));
}

TEST_F(AnimationPlayerTest, AnOperationThatDestroysTheOwnerEndsTheTick) {
  player->AddClip(Clip("Doom", 0.5, {{0, "A"}, {0, "B"}, {0.3, "C"}}));
  player->BindTrigger("Go", "Doom");
  player->BindOperation("A", [this] {
    calls.emplace_back("A", 0);
    owner().Destroy();
  });
  TriggerNextFrame("Go");
  Frames(1);
  player = nullptr;  // gone at the end of that frame
  Frames(10);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0}}));
}

TEST_F(AnimationPlayerTest, AClipHoldsWhileItsObjectIsInactive) {
  player->AddClip(Clip("Hold", 1.0, {{0.5, "A"}}));
  player->BindTrigger("Go", "Hold");
  TriggerNextFrame("Go");
  Frames(3);  // clip time 0.2
  owner().SetActive(false);
  Frames(20);
  EXPECT_TRUE(calls.empty());
  EXPECT_DOUBLE_EQ(player->ClipTime(), 0.2);
  owner().SetActive(true);
  Frames(2);
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0.5}}));
}

TEST_F(AnimationPlayerTest, NamesNothingIsBoundToAreRefusedOrSkipped) {
  player->AddClip(Clip("Gaps", 0.2, {{0, "Unbound"}, {0.1, "A"}}));
  player->AddClip(Clip("Other", 0.2, {{0, "B"}}));
  EXPECT_FALSE(player->BindTrigger("Go", "Nowhere"));
  ASSERT_TRUE(player->BindTrigger("Go", "Gaps"));
  TriggerNextFrame("Go");
  Frames(1);
  // An unknown trigger changes nothing: the clip playing plays on.
  EXPECT_FALSE(player->SetTrigger("Other"));
  EXPECT_EQ(player->PlayingClip(), "Gaps");
  Frames(3);
  EXPECT_TRUE(SameCalls(calls, Calls{{"A", 0.1}, {"ended:Gaps", 0.2}}));
}

TEST_F(AnimationPlayerTest, ReplacingThePlayingClipStopsIt) {
  player->AddClip(Clip("Same", 1.0, {{0.5, "A"}}));
  player->BindTrigger("Go", "Same");
  TriggerNextFrame("Go");
  Frames(2);
  player->AddClip(Clip("Same", 0.1, {{0, "B"}}));
  EXPECT_FALSE(player->IsPlaying());
  Frames(10);
  EXPECT_TRUE(calls.empty());
  TriggerNextFrame("Go");
  Frames(2);
  EXPECT_TRUE(SameCalls(calls, Calls{{"B", 0}, {"ended:Same", 0.1}}));
}

TEST(PrepareClip, BadTimesAreRepairedSoEveryEventFiresOnceInsideTheClip) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double duration;
    std::vector<AnimationEvent> events;
    Nanos length;
    std::vector<std::pair<Nanos, std::string>> prepared;
  };
  const Case cases[] = {
      {1.0,
       {{0.5, "b"}, {-2, "a"}, {3, "c"}, {1.0, "d"}},
       1'000'000'000,
       {{0, "a"}, {500'000'000, "b"}, {1'000'000'000, "c"}, {1'000'000'000, "d"}}},
      {1.0, {{kNaN, "gone"}, {0.2, ""}, {0.2, "kept"}}, 1'000'000'000, {{200'000'000, "kept"}}},
      {kNaN, {{0.5, "a"}}, 0, {{0, "a"}}},
      {-1, {{0.5, "a"}}, 0, {{0, "a"}}},
      {kInf, {{kInf, "a"}}, 0, {{0, "a"}}},
      // Longer than a day: cut to a day, and what lay past it comes at the end.
      {1e6,
       {{5e5, "a"}, {10, "b"}},
       86'400 * NANOS_PER_SECOND,
       {{10 * NANOS_PER_SECOND, "b"}, {86'400 * NANOS_PER_SECOND, "a"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration);
    const PreparedClip p = PrepareClip(Clip("Bad", c.duration, c.events));
    EXPECT_EQ(p.duration, c.length);
    std::vector<std::pair<Nanos, std::string>> got;
    for (const auto& e : p.events) got.emplace_back(e.at, e.operation);
    EXPECT_EQ(got, c.prepared);
  }
}

}  // namespace
}  // namespace zorvane
