// Where the game's sound goes: a device back end, or the recorder that
// headless runs and tests use to see what played and when.
//
// Sources tell the current output about every start and stop. Which output
// is current is process-wide, like the haptics service: a device back end
// installs itself; without one the recorder stands in, and the game is silent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane {

class RecordingAudioOutput;

enum class AudioEventKind { Play, OneShot, Stop };

std::string_view AudioEventKindName(AudioEventKind kind);

struct AudioEvent {
  AudioEventKind kind = AudioEventKind::Play;
  double time = 0;        // game time of the call
  uint64_t sourceId = 0;  // AudioSource::Id(): unique in the process, never reused
  std::string source;     // the name of the source's scene object
  std::string clip;       // empty for a stop
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Record(const AudioEvent& event) = 0;
  // The output as the recorder, or nullptr if it is a device.
  virtual const RecordingAudioOutput* AsRecorder() const { return nullptr; }

  static AudioOutput& Instance();
  // nullptr restores the stand-in recorder. The caller keeps ownership.
  static void SetInstance(AudioOutput* output);
};

// Keeps every event, oldest first. It holds at most MAX_EVENTS and then
// drops the oldest, so a long silent run cannot grow without bound.
class RecordingAudioOutput final : public AudioOutput {
 public:
  static constexpr size_t MAX_EVENTS = size_t{1} << 16;

  void Record(const AudioEvent& event) override;
  const RecordingAudioOutput* AsRecorder() const override { return this; }
  const std::deque<AudioEvent>& Events() const { return events_; }
  // The events of one source, oldest first.
  std::vector<AudioEvent> EventsOf(uint64_t sourceId) const;
  void Clear() { events_.clear(); }

 private:
  std::deque<AudioEvent> events_;
  bool warned_ = false;
};

// The recorder that stands in while no device back end is installed.
RecordingAudioOutput& StandInAudioRecorder();

// Makes `output` current for a scope, then restores the one before.
class ScopedAudioOutput {
 public:
  explicit ScopedAudioOutput(AudioOutput& output);
  ~ScopedAudioOutput();
  ScopedAudioOutput(const ScopedAudioOutput&) = delete;
  ScopedAudioOutput& operator=(const ScopedAudioOutput&) = delete;

 private:
  AudioOutput* previous_;
};

}  // namespace zorvane
