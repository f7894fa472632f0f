// Every sound the game plays, made in code: one clip per effect, the snap
// variants, the intro's two snaps and its closing dong, and the background
// music loop. The clips are deferred: their samples are made when a device
// first mixes them or gets to them over its first frames, never before the
// first frame and never in a run that mixes nothing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/audio_clip.h"
#include "presentation/audio_script.h"

namespace zorvane {

struct SoundBank {
  // By effect: entry value - 1.
  std::array<std::shared_ptr<const AudioClip>, SFX_TYPE_COUNT> effects;
  // Interchangeable variants of the step snap.
  std::vector<std::shared_ptr<const AudioClip>> snaps;
  std::shared_ptr<const AudioClip> introSnap1;
  std::shared_ptr<const AudioClip> introSnap2;
  std::shared_ptr<const AudioClip> introDong;
  std::shared_ptr<const AudioClip> music;

  // Null for a value outside the enumeration.
  std::shared_ptr<const AudioClip> Effect(SfxType type) const;
  // Every clip once, effects first.
  std::vector<std::shared_ptr<const AudioClip>> All() const;
};

// Declares all the clips afresh, their samples still to make.
SoundBank MakeSoundBank();
// Makes all the clips afresh, samples and all (the benchmark times this).
SoundBank SynthesizeSoundBank();
// The process's bank: declared once, on first use, and shared by every
// scene, so loading a board again costs nothing.
const SoundBank& GameSoundBank();

}  // namespace zorvane
