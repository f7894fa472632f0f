// Opening the page's audio and keeping its queue fed.
#include "platform/web/web_audio.h"

#include <cmath>

#include "platform/core/audio_clip.h"
#include "platform/core/audio_source.h"
#include "platform/core/log.h"

extern "C" {
// The page's side, in web_audio.js. Open answers the context's sample rate, 0 for none.
int zorvane_web_audio_open();
int zorvane_web_audio_queued();
void zorvane_web_audio_push(const float* interleavedStereo, int frames);
int zorvane_web_audio_running();
int zorvane_web_audio_gaps();
}

namespace zorvane {
namespace {
constexpr int CHANNELS = 2;
// Rates a browser may run its context at; anything else is taken for a fault.
constexpr int MIN_RATE = 8000;
constexpr int MAX_RATE = 384000;
}  // namespace

WebAudioDevice::WebAudioDevice() : previous_(&AudioOutput::Instance()) {
  AudioOutput::SetInstance(this);
  const int rate = zorvane_web_audio_open();
  if (rate < MIN_RATE || rate > MAX_RATE) {
    LogWarn("audio: the browser gives no Web Audio; the game runs silent");
    return;
  }
  // The mixer runs at the context's own rate, so the browser resamples nothing.
  mixer_.emplace(rate);
  LogInfo("audio: Web Audio at ", rate, " Hz; silent until the first tap");
}

WebAudioDevice::~WebAudioDevice() {
  if (&AudioOutput::Instance() == this) AudioOutput::SetInstance(previous_ == this ? nullptr : previous_);
}

bool WebAudioDevice::Running() const { return mixer_ && zorvane_web_audio_running() != 0; }

int WebAudioDevice::Gaps() const { return mixer_ ? zorvane_web_audio_gaps() : 0; }

void WebAudioDevice::Pump() {
  if (!mixer_) return;
  TopUp();
  // The clips are made a step a frame from the second frame on, so the
  // first frame waits for none of them and the music is ready long before a
  // board fades it in; one played sooner is made as it is first mixed.
  if (pumps_++ > 0) MakeNextDeferredClipStep();
}

void WebAudioDevice::TopUp() {
  const int lead = static_cast<int>(std::lround(LEAD_SECONDS * mixer_->SampleRate()));
  const int queued = zorvane_web_audio_queued();
  if (queued >= lead) return;
  const int frames = lead - queued;
  buffer_.resize(static_cast<size_t>(frames) * CHANNELS);
  mixer_->Mix(AudioSource::LiveChannels(), std::span<float>(buffer_));
  zorvane_web_audio_push(buffer_.data(), frames);
}

void WebAudioDevice::Record(const AudioEvent& event) {
  if (previous_ && previous_ != this) previous_->Record(event);
}

}  // namespace zorvane
