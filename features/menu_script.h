// The settings panel of a board scene: a toggle row per setting, each
// applied to what it governs the moment it changes, and the panel's fade.
// The board hears the panel open and close, the hint switch, the
// frame-rate limit and the pieces' glyphs through the four events.
#pragma once

#include <memory>
#include <string>

#include "features/menu_item_script.h"
#include "features/settings.h"
#include "platform/core/event.h"
#include "platform/core/renderers.h"
#include "platform/core/scene_object.h"
#include "platform/core/ui.h"
#include "presentation/sound_player.h"

namespace zorvane {

class ScalerScript;
class TimerScript;

class MenuScript final : public Component {
 public:
  static constexpr float FADE_RATE = 12.0f;  // per second
  // How much nearer the board comes while the panel is open.
  static constexpr float OPEN_ZOOM = 2.5f;

  // ---- set in the scene -------------------------------------------------
  UiGroup* CanvasGroup = nullptr;  // the panel: alpha, interactable, blocks input
  MenuItemScript* BgmMenuItem = nullptr;
  MenuItemScript* SfxMenuItem = nullptr;
  MenuItemScript* TimerMenuItem = nullptr;
  MenuItemScript* HintMenuItem = nullptr;
  MenuItemScript* VfxMenuItem = nullptr;
  MenuItemScript* FpsMenuItem = nullptr;
  MenuItemScript* SymbolsMenuItem = nullptr;
  UiButton* CloseButton = nullptr;
  zorvane::ScalerScript* ScalerScript = nullptr;
  SoundPlayer* AudioScript = nullptr;
  zorvane::PostProcessLayer* PostProcessLayer = nullptr;  // the camera's; switched as a whole
  zorvane::TimerScript* TimerScript = nullptr;  // shown or hidden by the timer row

  Event<> OnRefreshFramerate;  // the frame-rate limit changed
  Event<bool> OnChange;        // the panel opened (true) or closed (false)
  Event<bool> OnHintChange;    // the hint switch is now on (true) or off
  Event<bool> OnSymbolsChange;  // the pieces' glyphs are now shown (true) or hidden

  // Called once by the board at start-up, after it has subscribed: reads
  // the stored settings and applies every one (quietly: no toggle sound or
  // haptic), then hooks up the rows and the close button.
  void Init(const std::string& versionKey);
  void Show();
  void Hide();

  void LateUpdate() override;

  // ---- read-outs ----------------------------------------------------------
  // nullptr before Init.
  const zorvane::Settings* GetSettings() const { return settings.get(); }
  float TargetAlpha() const { return targetAlpha; }

 private:
  void BgmValueUpdated();
  void SfxValueUpdated();
  void TimerValueUpdated();
  void HintValueUpdated();
  void VfxValueUpdated();
  void FpsValueUpdated();
  void SymbolsValueUpdated();
  void ValueChanged(MenuItemScript* item, bool value);
  void PlayToggleFeedback(bool value);
  void HapticVibrate();
  void SetOpen(bool open);

  std::unique_ptr<zorvane::Settings> settings;
  float targetAlpha = 0;
  bool playFeedback = false;
};

}  // namespace zorvane
