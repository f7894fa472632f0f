// Cost of sound: mixing one second of output with eight overlapping voices,
// as a device would ask for it in blocks, and making or declaring the clips.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/audio_channel.h"
#include "platform/core/mixer.h"
#include "presentation/music_loop.h"
#include "presentation/sound_bank.h"

namespace zorvane {
namespace {

constexpr size_t DEVICE_BLOCK_FRAMES = 512;

void BM_MixOneSecondEightVoices(benchmark::State& state) {
  const SoundBank& bank = GameSoundBank();
  // The music (resampled from its own rate) under seven looping effects,
  // so all eight voices sound for the whole second.
  std::vector<std::shared_ptr<const AudioClip>> clips = {bank.music};
  for (int i = 0; i < 7; ++i) clips.push_back(bank.effects[static_cast<size_t>(i * 2)]);
  for (const auto& clip : clips) clip->Samples();
  std::vector<AudioChannel> channels(clips.size());
  std::vector<AudioChannel*> live;
  for (size_t i = 0; i < clips.size(); ++i) {
    channels[i].SetLoop(true);
    channels[i].SetVolume(0.5f);
    channels[i].Play(clips[i]);
    live.push_back(&channels[i]);
  }
  Mixer mixer;
  std::vector<int16_t> block(DEVICE_BLOCK_FRAMES * 2);
  const size_t blocks = (AUDIO_SAMPLE_RATE + DEVICE_BLOCK_FRAMES - 1) / DEVICE_BLOCK_FRAMES;
  for (auto _ : state) {
    for (size_t b = 0; b < blocks; ++b) mixer.Mix(live, std::span<int16_t>(block));
    benchmark::DoNotOptimize(block.data());
  }
  state.SetLabel("1 s of 48 kHz stereo int16, 512-frame blocks");
}
BENCHMARK(BM_MixOneSecondEightVoices)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank = SynthesizeSoundBank();
    benchmark::DoNotOptimize(bank.music.get());
  }
}
BENCHMARK(BM_SynthesizeSoundBank)->Unit(benchmark::kMillisecond);

// The bulk of the bank, on its own.
void BM_SynthesizeMusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeMusicLoop()->Samples().data());
}
BENCHMARK(BM_SynthesizeMusicLoop)->Unit(benchmark::kMillisecond);

// What start-up itself pays for the bank now: declaring the clips, none made.
void BM_DeclareSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank = MakeSoundBank();
    benchmark::DoNotOptimize(bank.music.get());
  }
}
BENCHMARK(BM_DeclareSoundBank)->Unit(benchmark::kMicrosecond);

// The whole bank made a step at a time, as a device does over its first
// frames; "steps" is how many frames that takes.
void BM_MakeBankStepByStep(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SoundBank bank = MakeSoundBank();
    state.ResumeTiming();
    size_t steps = 0;
    while (MakeNextDeferredClipStep()) ++steps;
    benchmark::DoNotOptimize(bank.music.get());
    state.counters["steps"] = static_cast<double>(steps);
  }
}
BENCHMARK(BM_MakeBankStepByStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvane
