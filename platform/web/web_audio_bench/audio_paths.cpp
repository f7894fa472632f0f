// The two ways the browser build could play the mixer's frames, side by side
// in one small page: the game's own Web Audio feed (web_audio.js), or the
// OpenAL that ships with the compiler, fed buffer by buffer. Built with -DPATH_OWN,
// -DPATH_OPENAL or neither (the same loop, mixing nothing: the baseline).
//
// Each animation frame the mixer makes what keeps `lead` milliseconds queued
// (?lead=N in the page's address; &every=2 pumps every other frame), with a looping tune and a snap four times
// a second; the page's tools read the figures from window.audioBench.
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/audio_channel.h"
#include "platform/core/mixer.h"

extern "C" {
int bench_lead_ms();
int bench_every();
void bench_report(double frames, double pumpMs, double meanQueuedMs, double underruns, int rate, double mixedFrames);
}

#if defined(PATH_OWN)
extern "C" {
int zorvane_web_audio_open();
int zorvane_web_audio_queued();
void zorvane_web_audio_push(const float* interleavedStereo, int frames);
int zorvane_web_audio_running();
int zorvane_web_audio_gaps();
}
#elif defined(PATH_OPENAL)
#include <AL/al.h>
#include <AL/alc.h>
// The float format of the AL_EXT_float32 extension, which the browser's OpenAL has; its header lacks the name.
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif

using namespace zorvane;

namespace {

std::shared_ptr<const AudioClip> Tone(const char* name, double seconds, double hz, double decay) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  const size_t n = static_cast<size_t>(seconds * AUDIO_SAMPLE_RATE);
  clip->samples.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / AUDIO_SAMPLE_RATE;
    clip->samples[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * hz * t) * std::exp(-decay * t));
  }
  return clip;
}

struct Bench {
  int rate = AUDIO_SAMPLE_RATE;
  int leadFrames = 0;
  Mixer* mixer = nullptr;
  AudioChannel music, snaps;
  std::shared_ptr<const AudioClip> snap;
  std::vector<float> buffer;
  double pumpMs = 0;
  long frames = 0;
  long mixedFrames = 0;
  double queuedSum = 0;
  long queuedCount = 0;
  long underruns = 0;
  double lastSnap = 0;
  int every = 1;
  long animationFrames = 0;
#if defined(PATH_OPENAL)
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ALuint source = 0;
  std::vector<ALuint> spare;
  int queuedFrames = 0;
  std::vector<int> bufferFrames;  // of the buffers queued, oldest first
#endif
};
Bench gBench;

int QueuedFrames(Bench& b) {
#if defined(PATH_OWN)
  (void)b;
  return zorvane_web_audio_queued();
#elif defined(PATH_OPENAL)
  ALint processed = 0;
  alGetSourcei(b.source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint done = 0;
    alSourceUnqueueBuffers(b.source, 1, &done);
    b.spare.push_back(done);
    b.queuedFrames -= b.bufferFrames.front();
    b.bufferFrames.erase(b.bufferFrames.begin());
  }
  ALint offset = 0;
  alGetSourcei(b.source, AL_SAMPLE_OFFSET, &offset);
  return b.queuedFrames - offset;
#else
  (void)b;
  return 0;
#endif
}

void Push(Bench& b, int frames) {
#if defined(PATH_OWN)
  zorvane_web_audio_push(b.buffer.data(), frames);
#elif defined(PATH_OPENAL)
  ALuint buf = 0;
  if (b.spare.empty()) {
    alGenBuffers(1, &buf);
  } else {
    buf = b.spare.back();
    b.spare.pop_back();
  }
  alBufferData(buf, AL_FORMAT_STEREO_FLOAT32, b.buffer.data(), frames * 2 * static_cast<int>(sizeof(float)), b.rate);
  alSourceQueueBuffers(b.source, 1, &buf);
  b.queuedFrames += frames;
  b.bufferFrames.push_back(frames);
  ALint state = 0;
  alGetSourcei(b.source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) {
    // Ran dry (or never started): a gap the player hears.
    if (b.frames > 10) ++b.underruns;
    alSourcePlay(b.source);
  }
#else
  (void)b;
  (void)frames;
#endif
}

EM_BOOL Frame(double nowMs, void*) {
  Bench& b = gBench;
  // Pumped on every n-th animation frame, as the game is when it paces itself to 30 frames a second.
  if (++b.animationFrames % b.every != 0) return EM_TRUE;
  const auto t0 = std::chrono::steady_clock::now();
  if (nowMs - b.lastSnap >= 250) {
    b.snaps.PlayOneShot(b.snap);
    b.lastSnap = nowMs;
  }
  const int queued = QueuedFrames(b);
  b.queuedSum += queued;
  ++b.queuedCount;
  if (queued < b.leadFrames) {
    const int frames = b.leadFrames - queued;
    b.buffer.resize(static_cast<size_t>(frames) * 2);
    AudioChannel* channels[] = {&b.music, &b.snaps};
    b.mixer->Mix(channels, std::span<float>(b.buffer));
    b.mixedFrames += frames;
    Push(b, frames);
  }
  b.pumpMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  ++b.frames;
#if defined(PATH_OWN)
  b.underruns = zorvane_web_audio_gaps();
#endif
  bench_report(static_cast<double>(b.frames), b.pumpMs,
               b.queuedCount ? 1000.0 * b.queuedSum / static_cast<double>(b.queuedCount) / b.rate : 0.0,
               static_cast<double>(b.underruns), b.rate, static_cast<double>(b.mixedFrames));
  return EM_TRUE;
}

}  // namespace

int main() {
  Bench& b = gBench;
  const int leadMs = bench_lead_ms();
  b.every = bench_every() > 1 ? bench_every() : 1;
#if defined(PATH_OWN)
  b.rate = zorvane_web_audio_open();
#elif defined(PATH_OPENAL)
  b.device = alcOpenDevice(nullptr);
  b.context = alcCreateContext(b.device, nullptr);
  alcMakeContextCurrent(b.context);
  alGenSources(1, &b.source);
#endif
  static Mixer mixer(b.rate);
  b.mixer = &mixer;
#if defined(PATH_OWN) || defined(PATH_OPENAL)
  b.leadFrames = leadMs * b.rate / 1000;
#else
  (void)leadMs;  // no sound: the loop alone, mixing nothing
#endif
  b.music.SetLoop(true);
  b.music.SetVolume(0.5f);
  b.music.Play(Tone("tune", 2.0, 220, 0.2));
  b.snap = Tone("snap", 0.12, 1200, 30);
  emscripten_request_animation_frame_loop(Frame, nullptr);
  return 0;
}
