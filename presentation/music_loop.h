// The background music: a calm loop whose end runs straight into its start.
#pragma once

#include <memory>

#include "platform/core/audio_clip.h"

namespace zorvane {

// The loop holds little above two kilohertz and nothing above four, so it
// is made at a quarter of the mixer's rate, which keeps start-up quick; the
// mixer resamples it.
inline constexpr int MUSIC_SAMPLE_RATE = AUDIO_SAMPLE_RATE / 4;
inline constexpr double MUSIC_BEATS_PER_MINUTE = 60.0;
inline constexpr int MUSIC_BARS = 8;  // of four beats: 32 s

// Declares the loop; its samples are made on first need (see AudioClip::Deferred).
std::shared_ptr<const AudioClip> MakeMusicLoop();

}  // namespace zorvane
