// Deferred clips: their length known before their samples, made whole on
// first need or a step at a time, oldest first, and never twice.
#include "platform/core/audio_clip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zorvane {
namespace {

using Steps = std::vector<AudioClip::MakeStep>;

// Steps that add 1, 2, 3 ... to sample k and count how often each ran.
Steps Counted(size_t count, std::vector<int>& runs) {
  // The steps hold runs by reference, so the caller's vector must outlive every clip built from
  // them. The counts are reset first because each step indexes runs without a bounds check.
  runs.assign(count, 0);
  Steps steps;
  for (size_t k = 0; k < count; ++k)
    steps.emplace_back([k, &runs](std::vector<float>& b) {
      ++runs[k];
      // Adding instead of assigning makes a repeat visible in the sound too: step 0 run twice
      // would leave 2 in sample 0. It also relies on a zeroed buffer of at least count samples
      // being there before the first step.
      b[k] += static_cast<float>(k + 1);
    });
  return steps;
}

TEST(DeferredClip, MakesNothingUntilAskedAndThenEveryStepOnce) {
  std::vector<int> runs;
  const auto clip = AudioClip::Deferred("Tone", 24000, 5, Counted(3, runs));
  EXPECT_FALSE(clip->Made());
  EXPECT_EQ(clip->Frames(), 5u);
  EXPECT_DOUBLE_EQ(clip->Seconds(), 5.0 / 24000);
  EXPECT_TRUE(clip->samples.empty());
  EXPECT_EQ(runs, (std::vector<int>{0, 0, 0}));

  // Three steps over five frames leave the last two samples at zero.
  EXPECT_EQ(clip->Samples(), (std::vector<float>{1, 2, 3, 0, 0}));
  EXPECT_TRUE(clip->Made());
  clip->Samples();
  EXPECT_FALSE(clip->MakeNextStep());
  EXPECT_EQ(runs, (std::vector<int>{1, 1, 1}));
}

TEST(DeferredClip, StepsOneAtATimeThenReportsItIsDone) {
  std::vector<int> runs;
  const auto clip = AudioClip::Deferred("Tone", AUDIO_SAMPLE_RATE, 3, Counted(3, runs));
  EXPECT_TRUE(clip->MakeNextStep());
  EXPECT_EQ(runs, (std::vector<int>{1, 0, 0}));
  EXPECT_FALSE(clip->Made());
  EXPECT_EQ(clip->Frames(), 3u);
  EXPECT_TRUE(clip->MakeNextStep());
  // The result says whether steps remain, not whether one ran: this third call runs the last step
  // and still returns false.
  EXPECT_FALSE(clip->MakeNextStep());
  EXPECT_TRUE(clip->Made());
  // Reads the field directly, since Samples() would finish the clip itself and hide a missing
  // step.
  EXPECT_EQ(clip->samples, (std::vector<float>{1, 2, 3}));
}

TEST(DeferredClip, TheLengthItPromisedHoldsWhateverTheStepsDo) {
  struct Case {
    const char* what;
    Steps steps;
    std::vector<float> made;
  };
  const Case cases[] = {
      {"no steps: silence", {}, {0, 0, 0}},
      {"a step that grows the buffer", {[](std::vector<float>& b) { b.assign(5, 1.0f); }}, {1, 1, 1}},
      {"a step that shrinks it", {[](std::vector<float>& b) { b.assign(1, 1.0f); }}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto clip = AudioClip::Deferred("Odd", AUDIO_SAMPLE_RATE, 3, c.steps);
    EXPECT_EQ(clip->Frames(), 3u);
    // The buffer is fitted to the promised 3 frames: five ones are cut to three, and a single one
    // is padded with zeros.
    EXPECT_EQ(clip->Samples(), c.made);
    EXPECT_EQ(clip->Frames(), 3u);
  }
}

TEST(DeferredClip, TheDevicesStepsGoOldestFirstAndSkipWhatIsMadeOrGone) {
  // The pending steps are shared by all deferred clips, so leftovers are run off first; they would
  // otherwise add to calls below.
  while (MakeNextDeferredClipStep()) {
  }
  std::vector<std::string> order;
  auto step = [&order](std::string tag) {
    return Steps{[&order, tag](std::vector<float>&) { order.push_back(tag); }};
  };
  const auto first = AudioClip::Deferred("First", AUDIO_SAMPLE_RATE, 1, step("first"));
  auto gone = AudioClip::Deferred("Gone", AUDIO_SAMPLE_RATE, 1, step("gone"));
  const auto made = AudioClip::Deferred("Made", AUDIO_SAMPLE_RATE, 1, step("made"));
  Steps two = step("last 1");
  two.push_back(step("last 2").front());
  const auto last = AudioClip::Deferred("Last", AUDIO_SAMPLE_RATE, 1, two);
  // Waiting for its turn must not keep a clip alive, so "gone" never reaches order.
  gone.reset();
  // Made whole out of turn, which puts "made" ahead of the older "first".
  made->Samples();

  int calls = 0;
  while (MakeNextDeferredClipStep()) ++calls;
  // Unlike MakeNextStep, this call returns true for the last step as well: "first", "last 1" and
  // "last 2" count 3, and the fourth call ends the loop.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(order, (std::vector<std::string>{"made", "first", "last 1", "last 2"}));
  EXPECT_TRUE(first->Made() && last->Made());
}

TEST(DeferredClip, ClipsDroppedByTheThousandLeaveTheLiveOnesInOrder) {
  while (MakeNextDeferredClipStep()) {
  }
  std::vector<int> made;
  auto tagged = [&made](int tag) {
    return AudioClip::Deferred("Kept", AUDIO_SAMPLE_RATE, 1, {[&made, tag](std::vector<float>&) { made.push_back(tag); }});
  };
  const auto first = tagged(1);
  // The dead clips sit between two live ones, so clearing them away must neither lose nor reorder
  // those; a -1 in made would betray a dropped clip's step.
  for (int i = 0; i < 5000; ++i) tagged(-1);  // each gone as soon as it is declared
  const auto second = tagged(2);
  while (MakeNextDeferredClipStep()) {
  }
  EXPECT_EQ(made, (std::vector<int>{1, 2}));
}

TEST(DeferredClip, AClipMadeOfSamplesIsMadeAlready) {
  AudioClip clip;
  clip.samples = {0.5f, -0.5f};
  EXPECT_TRUE(clip.Made());
  EXPECT_EQ(clip.Frames(), 2u);
  EXPECT_FALSE(clip.MakeNextStep());
  EXPECT_EQ(clip.Samples(), clip.samples);
}

}  // namespace
}  // namespace zorvane
