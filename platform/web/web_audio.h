// The browser's sound: Web Audio, topped up from the main thread once a frame
// with what our mixer makes of every live source, as on the desktop.
//
// The browser keeps it silent until the first tap; a page with no Web Audio
// at all runs silent, with one log line. Either way starts and stops still
// reach the output that was current before, so dumps go on working.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/audio_output.h"
#include "platform/core/mixer.h"

namespace zorvane {

class WebAudioDevice final : public AudioOutput {
 public:
  // How far ahead of the speaker the queue is kept: a frame at the resting
  // 30 frames a second and some to spare, short enough that a snap still
  // lands with its step. Below about 35 ms the queue runs dry between frames
  // at that rate.
  static constexpr double LEAD_SECONDS = 0.05;

  // Opens the page's audio context (it starts suspended) and becomes the
  // current output.
  WebAudioDevice();
  // The context stays with the page; the previous output comes back.
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  bool IsOpen() const { return mixer_.has_value(); }
  // Whether the player has unlocked the sound and it is playing.
  bool Running() const;
  // How often the queue ran dry while playing.
  int Gaps() const;
  // Mixes and hands over enough to keep LEAD_SECONDS queued, then does a step
  // of the deferred clips still to make; call once a frame.
  void Pump();
  void Record(const AudioEvent& event) override;

 private:
  void TopUp();

  AudioOutput* previous_;
  int pumps_ = 0;
  std::optional<Mixer> mixer_;
  std::vector<float> buffer_;
};

}  // namespace zorvane
