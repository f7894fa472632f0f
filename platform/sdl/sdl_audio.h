// The desktop's sound: SDL's audio device, topped up from the main thread
// once a frame with what our mixer makes of every live source.
//
// No device, or one that will not open: the game runs silent, with one log
// line. Either way starts and stops still reach the output that was current
// before, so recordings and dumps go on working.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/audio_output.h"
#include "platform/core/mixer.h"

namespace zorvane {

class SdlAudioDevice final : public AudioOutput {
 public:
  // How far ahead of the device the queue is kept: enough to ride over a
  // slow frame, short enough that a snap still lands with its step.
  static constexpr double LEAD_SECONDS = 0.05;
  // A frame slower than the lead lets the queue run dry, and the device
  // plays silence until the next top-up. The voices then skip what the
  // device played as silence, so a sound keeps to the game's time instead of
  // being spread over the stall; a sound still playing three seconds after
  // its press would run into the next one. No more than this is skipped at
  // once: longer than any one-shot, and a debugger's pause costs no work.
  static constexpr double MAX_SKIP_SECONDS = 2.0;

  // Opens the default device (48 kHz, stereo, 16-bit) and becomes the
  // current output. `seconds` tells the time the device plays by (a steady
  // clock unless a test gives one).
  explicit SdlAudioDevice(std::function<double()> seconds = {});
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
  // Frames the voices skipped over underruns, in all.
  uint64_t SkippedFrames() const { return skipped_; }
  // How often the queue ran dry while a sound played, so the device cut it
  // with silence of its own, and for how long at the longest: a stretch of
  // quiet no longer than that may be the machine's, not the game's.
  int SoundGaps() const { return soundGaps_; }
  double LongestSoundGapSeconds() const { return longestSoundGap_; }

 private:
  void TopUp();

  uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  AudioOutput* previous_;
  int pumps_ = 0;
  Mixer mixer_;
  std::vector<int16_t> buffer_;
  std::function<double()> seconds_;
  // When the queue was last topped up, and how many frames it held then.
  std::optional<double> toppedUpAt_;
  uint32_t framesAtTopUp_ = 0;
  uint64_t skipped_ = 0;
  int soundGaps_ = 0;
  double longestSoundGap_ = 0;
};

}  // namespace zorvane
