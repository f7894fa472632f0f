// The persistent switches of the settings menu, each kept in the preference
// store as 1 (on) or 0 (off).
#pragma once

#include "platform/core/prefs.h"

namespace zorvane {

class Settings {
 public:
  static constexpr const char* BGM_KEY = "v1.0-bgm";
  static constexpr const char* SFX_KEY = "v1.0-sfx";
  static constexpr const char* VFX_KEY = "v1.0-vfx";
  static constexpr const char* FPS_KEY = "v1.0-fps";
  static constexpr const char* HINT_KEY = "v1.0-hint";
  static constexpr const char* TIMER_KEY = "v1.0-timer";
  // A glyph on every piece, one shape per colour, for players who cannot tell the colours apart.
  static constexpr const char* SYMBOLS_KEY = "v1.0-symbols";

  // Reads the keys, each with its default, and writes every value back,
  // so a first run stores them all and a damaged value is stored cleanly.
  // The store must outlive the settings.
  explicit Settings(PreferenceStore& prefs);

  bool Bgm() const { return bgm; }
  bool Sfx() const { return sfx; }
  bool Vfx() const { return vfx; }
  bool Fps() const { return fps; }
  bool Hint() const { return hint; }
  bool Timer() const { return timer; }
  bool Symbols() const { return symbols; }
  // Each setter stores its key at once; the store is not flushed.
  void Bgm(bool value) { Store(bgm, BGM_KEY, value); }
  void Sfx(bool value) { Store(sfx, SFX_KEY, value); }
  void Vfx(bool value) { Store(vfx, VFX_KEY, value); }
  void Fps(bool value) { Store(fps, FPS_KEY, value); }
  void Hint(bool value) { Store(hint, HINT_KEY, value); }
  void Timer(bool value) { Store(timer, TIMER_KEY, value); }
  void Symbols(bool value) { Store(symbols, SYMBOLS_KEY, value); }

 private:
  void Store(bool& field, const char* key, bool value);
  bool Read(const char* key, bool defaultValue) const;

  PreferenceStore& prefs_;
  bool bgm = true;
  bool sfx = true;
  bool vfx = true;
  bool fps = false;
  bool hint = true;
  bool timer = false;
  bool symbols = false;
};

}  // namespace zorvane
