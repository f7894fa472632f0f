// Reading and storing the settings.
#include "features/settings.h"

namespace zorvane {

Settings::Settings(PreferenceStore& prefs) : prefs_(prefs) {
  Bgm(Read(BGM_KEY, true));
  Sfx(Read(SFX_KEY, true));
  Vfx(Read(VFX_KEY, true));
  Fps(Read(FPS_KEY, false));
  Hint(Read(HINT_KEY, true));
  Timer(Read(TIMER_KEY, false));
  Symbols(Read(SYMBOLS_KEY, false));
}

bool Settings::Read(const char* key, bool defaultValue) const {
  // Any non-zero integer is on; a key that holds text reads as its default.
  return prefs_.GetInt(key, defaultValue ? 1 : 0) != 0;
}

void Settings::Store(bool& field, const char* key, bool value) {
  field = value;
  prefs_.SetInt(key, value ? 1 : 0);
}

}  // namespace zorvane
