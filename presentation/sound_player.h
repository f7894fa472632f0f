// The named sound effects and the few calls through which the rest of the
// game plays sounds. The board reaches the sound player only through this
// header, so it does not depend on the player's sources and clips.
#pragma once

#include <cstdint>
#include <string_view>

namespace zorvane {

class Component;

// There is no value 0.
enum class SfxType : int32_t {
  ReferenceOpen = 1,
  ReferenceClose = 2,
  SettingsOpen = 3,
  SettingsClose = 4,
  SettingsItemOn = 5,
  SettingsItemOff = 6,
  Undo = 7,
  Redo = 8,
  ShuffleClick = 9,
  ShuffleCharge = 10,
  SolvePulse = 11,
  MenuHide = 12,
  MenuShow = 13,
  Scan = 14,
  StartUnsolved = 15,
};
inline constexpr int32_t SFX_TYPE_COUNT = 15;

// "Undo", "Scan", ...; "Unknown" for a value outside the enumeration.
std::string_view SfxTypeName(SfxType type);

class SoundPlayer {
 public:
  virtual void PlaySfx(SfxType sfxType) = 0;
  virtual void StopSfx(SfxType sfxType) = 0;
  // The snap of one chain step.
  virtual void PlaySnap() = 0;
  // The effects and music switches.
  virtual void ToggleSfx(bool enabled) = 0;
  virtual void ToggleBgm(bool enabled) = 0;
  // The music fade, from the board's frame tick.
  virtual void ExplicitLateUpdate() = 0;
  // The scene component behind this, for the state dumps to read as its own
  // class (ComponentAs); a stand-in that is no component has none.
  virtual const Component* AsComponent() const { return nullptr; }

 protected:
  // Never deleted through this interface: the player is a scene component.
  ~SoundPlayer() = default;
};

}  // namespace zorvane
