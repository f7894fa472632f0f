// The desktop's sound: SDL's audio device, topped up from the main thread
// once a frame with what our mixer makes of every live source.
//
// No device, or one that will not open: the game runs silent, with one log
// line. Either way starts and stops still reach the output that was current
// before, so recordings and dumps go on working.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/audio_output.h"
#include "platform/core/mixer.h"

namespace zorvane {

class SdlAudioDevice final : public AudioOutput {
 public:
  // How far ahead of the device the queue is kept: enough to ride over a
  // slow frame, short enough that a snap still lands with its step.
  static constexpr double LEAD_SECONDS = 0.05;

  // Opens the default device (48 kHz, stereo, 16-bit) and becomes the
  // current output.
  SdlAudioDevice();
  // Closes the device and puts the previous output back.
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool IsOpen() const { return device_ != 0; }
  // Output frames queued and not yet taken by the device.
  uint32_t QueuedFrames() const;
  // Mixes and queues enough to keep LEAD_SECONDS queued, then does a step of
  // the deferred clips still to make; call once a frame.
  void Pump();
  void Record(const AudioEvent& event) override;

 private:
  void TopUp();

  uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  AudioOutput* previous_;
  int pumps_ = 0;
  Mixer mixer_;
  std::vector<int16_t> buffer_;
};

}  // namespace zorvane
