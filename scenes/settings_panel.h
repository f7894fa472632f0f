// The board scene's settings panel, as the editor would lay it out: a dimmed
// cover, a card with the switches, the close button and the two rarely
// used commands under them. Hidden until the board shows it.
#pragma once

#include "platform/core/renderers.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "presentation/sound_player.h"

namespace zorvane {

class ArmedButtonScript;
class MenuScript;
class ScalerScript;
class UiButton;

struct SettingsPanel {
  MenuScript* menu = nullptr;
  UiButton* solveButton = nullptr;
  ArmedButtonScript* resetButton = nullptr;
};

// Builds the panel on `canvas` and wires its menu to what the switches govern.
SettingsPanel BuildSettingsPanel(Scene& scene, SceneObject& canvas, ScalerScript& scaler, SoundPlayer& audio,
                                 PostProcessLayer& postProcessing);

}  // namespace zorvane
