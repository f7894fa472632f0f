// The effects' names, as recordings and the scene's source objects show them.
#include "presentation/sound_player.h"

namespace zorvane {

// Maps each sound effect to its enumerator's spelling through a switch; the views returned point
// at string literals, so they stay valid for the whole run.
std::string_view SfxTypeName(SfxType type) {
  switch (type) {
    case SfxType::ReferenceOpen: return "ReferenceOpen";
    case SfxType::ReferenceClose: return "ReferenceClose";
    case SfxType::SettingsOpen: return "SettingsOpen";
    case SfxType::SettingsClose: return "SettingsClose";
    case SfxType::SettingsItemOn: return "SettingsItemOn";
    case SfxType::SettingsItemOff: return "SettingsItemOff";
    case SfxType::Undo: return "Undo";
    case SfxType::Redo: return "Redo";
    case SfxType::ShuffleClick: return "ShuffleClick";
    case SfxType::ShuffleCharge: return "ShuffleCharge";
    case SfxType::SolvePulse: return "SolvePulse";
    case SfxType::MenuHide: return "MenuHide";
    case SfxType::MenuShow: return "MenuShow";
    case SfxType::Scan: return "Scan";
    case SfxType::StartUnsolved: return "StartUnsolved";
  }
  // Reached by a value such as 0 or 16 cast to the type. With no default label above, a compiler's
  // switch warning can point out a new enumerator that lacks a name.
  return "Unknown";
}

}  // namespace zorvane
