// Opening SDL's audio device and keeping its queue fed.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/core/audio_clip.h"
#include "platform/core/audio_source.h"
#include "platform/core/log.h"

namespace zorvane {
namespace {
constexpr int CHANNELS = 2;
constexpr int BYTES_PER_FRAME = CHANNELS * static_cast<int>(sizeof(int16_t));
}  // namespace

SdlAudioDevice::SdlAudioDevice(std::function<double()> seconds)
    : previous_(&AudioOutput::Instance()), mixer_(AUDIO_SAMPLE_RATE), seconds_(std::move(seconds)) {
  if (!seconds_)
    seconds_ = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  AudioOutput::SetInstance(this);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarn("audio: no sound device (", SDL_GetError(), "); the game runs silent");
    return;
  }
  subsystemStarted_ = true;
  SDL_AudioSpec want{};
  want.freq = AUDIO_SAMPLE_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = CHANNELS;
  want.samples = 1024;
  want.callback = nullptr;  // queued from the main thread: no audio thread of ours, no locks
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts for the hardware, so the mixer's format holds.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    LogWarn("audio: the sound device will not open (", SDL_GetError(), "); the game runs silent");
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (&AudioOutput::Instance() == this) AudioOutput::SetInstance(previous_ == this ? nullptr : previous_);
}

uint32_t SdlAudioDevice::QueuedFrames() const {
  return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_) / BYTES_PER_FRAME;
}

void SdlAudioDevice::Pump() {
  if (device_ == 0) return;
  TopUp();
  // The clips are made a step a frame from the second frame on, so the
  // first frame waits for none of them and the music is ready long before a
  // board fades it in; one played sooner is made as it is first mixed.
  if (pumps_++ > 0) MakeNextDeferredClipStep();
}

void SdlAudioDevice::TopUp() {
  const auto lead = static_cast<uint32_t>(LEAD_SECONDS * AUDIO_SAMPLE_RATE) * BYTES_PER_FRAME;
  const uint32_t queued = SDL_GetQueuedAudioSize(device_);
  const double now = seconds_();
  if (queued == 0 && toppedUpAt_) {
    // The device played what was left and then silence for the rest of the time since.
    const double played = (now - *toppedUpAt_) * AUDIO_SAMPLE_RATE;
    const double silence = played - framesAtTopUp_;
    if (silence >= 1) {
      const auto frames = static_cast<size_t>(std::min(silence, MAX_SKIP_SECONDS * AUDIO_SAMPLE_RATE));
      if (mixer_.Skip(AudioSource::LiveChannels(), frames)) {
        ++soundGaps_;
        longestSoundGap_ = std::max(longestSoundGap_, silence / AUDIO_SAMPLE_RATE);
      }
      skipped_ += frames;
    }
  }
  toppedUpAt_ = now;
  framesAtTopUp_ = queued / BYTES_PER_FRAME;
  if (queued >= lead) return;
  const uint32_t frames = (lead - queued) / BYTES_PER_FRAME;
  framesAtTopUp_ += frames;
  buffer_.resize(static_cast<size_t>(frames) * CHANNELS);
  mixer_.Mix(AudioSource::LiveChannels(), std::span<int16_t>(buffer_));
  if (SDL_QueueAudio(device_, buffer_.data(), frames * BYTES_PER_FRAME) != 0)
    LogDebug("audio: could not queue (", SDL_GetError(), ")");
}

void SdlAudioDevice::Record(const AudioEvent& event) {
  if (previous_ && previous_ != this) previous_->Record(event);
}

}  // namespace zorvane
