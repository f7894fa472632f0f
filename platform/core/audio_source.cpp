// Sound sources: their channel, the live list and the reports to the output.
#include "platform/core/audio_source.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace zorvane {
namespace {

// Gives each source a process-wide id and lists its channel for as long as it lives, so a mixer
// can reach every one. Play, one-shot and stop calls first change the channel, then report the
// event with the game time. Ids count up from 1, leaving AudioEvent's default 0 for no source.
uint64_t gLastId = 0;

// Never destroyed: sources may outlive static destruction's order.
std::vector<AudioChannel*>& Live() {
  static auto* live = new std::vector<AudioChannel*>();
  return *live;
}

}  // namespace

AudioSource::AudioSource() : id_(++gLastId) { Live().push_back(&channel_); }

AudioSource::~AudioSource() { std::erase(Live(), &channel_); }

std::span<AudioChannel* const> AudioSource::LiveChannels() { return Live(); }

void AudioSource::Tell(AudioEventKind kind, const AudioClip* clip) {
  AudioEvent e;
  e.kind = kind;
  e.time = GetRuntime().Now();
  e.sourceId = id_;
  e.source = Owner().Name();
  if (clip) e.clip = clip->name;
  AudioOutput::Instance().Record(e);
}

void AudioSource::Play() {
  if (!Clip || Clip->Frames() == 0) {
    if (!warnedNoClip_) {
      warnedNoClip_ = true;
      LogWarn("audio: source '", Owner().Name(), "' has no clip to play");
    }
    // Returns before touching the channel, so a clip already playing goes on.
    return;
  }
  channel_.Play(Clip);
  Tell(AudioEventKind::Play, Clip.get());
}

void AudioSource::Play(std::shared_ptr<const AudioClip> clip) {
  Clip = std::move(clip);
  Play();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || clip->Frames() == 0) return;
  // clip is null after the move; the voice just added keeps the object alive for the report.
  const AudioClip* played = clip.get();
  channel_.PlayOneShot(std::move(clip), volumeScale);
  Tell(AudioEventKind::OneShot, played);
}

void AudioSource::Stop() {
  channel_.Stop();
  Tell(AudioEventKind::Stop, nullptr);
}

}  // namespace zorvane
