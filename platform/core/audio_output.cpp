// The current audio output and the recorder.
#include "platform/core/audio_output.h"

#include "platform/core/log.h"

namespace zorvane {
namespace {
// Routes audio events to one process-wide output, falling back to a shared recorder while this
// pointer is null.
AudioOutput* gInstance = nullptr;
}  // namespace

std::string_view AudioEventKindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play: return "Play";
    case AudioEventKind::OneShot: return "OneShot";
    case AudioEventKind::Stop: return "Stop";
  }
  return "Unknown";
}

RecordingAudioOutput& StandInAudioRecorder() {
  // Built on first use, so it is ready even for a call made during static initialization.
  static RecordingAudioOutput recorder;
  return recorder;
}

AudioOutput& AudioOutput::Instance() { return gInstance ? *gInstance : StandInAudioRecorder(); }
void AudioOutput::SetInstance(AudioOutput* output) { gInstance = output; }

void RecordingAudioOutput::Record(const AudioEvent& event) {
  // Room is made before adding, so the count stays at most 65536.
  if (events_.size() >= MAX_EVENTS) {
    if (!warned_) {
      warned_ = true;
      LogWarn("audio: more than ", MAX_EVENTS, " sounds recorded; the oldest are dropped from now on");
    }
    events_.pop_front();
  }
  events_.push_back(event);
}

std::vector<AudioEvent> RecordingAudioOutput::EventsOf(uint64_t sourceId) const {
  std::vector<AudioEvent> out;
  for (const AudioEvent& e : events_)
    if (e.sourceId == sourceId) out.push_back(e);
  return out;
}

// Saves the old pointer first; null is kept too and brings the recorder back. Scopes must end in
// reverse order of creation.
ScopedAudioOutput::ScopedAudioOutput(AudioOutput& output) : previous_(gInstance) { gInstance = &output; }
ScopedAudioOutput::~ScopedAudioOutput() { gInstance = previous_; }

}  // namespace zorvane
