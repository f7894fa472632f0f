// Applying the settings, and opening and closing the panel.
#include "features/menu_script.h"

#include "features/game_settings.h"
#include "features/timer_script.h"
#include "platform/core/ease.h"
#include "platform/core/haptics.h"
#include "platform/core/runtime.h"
#include "presentation/scaler_script.h"

namespace zorvane {

// Ties each menu row to one stored setting and pushes its value to the part of the game it
// governs. A press runs the lambda bound here: it inverts the setting, then calls the matching
// ValueUpdated method, which reads the value back, applies it and ends in ValueChanged to repaint
// the row. Init also runs each of those methods once, so listeners subscribed beforehand get the
// stored values. Show and Hide share SetOpen, which sets a target alpha that LateUpdate then
// approaches frame by frame.
void MenuScript::Init(const std::string& /*versionKey*/) {
  settings = std::make_unique<zorvane::Settings>(GetRuntime().Prefs());
  // Each row inverts its setting, which stores it, and applies the new value.
  auto bind = [this](MenuItemScript* item, bool (zorvane::Settings::*get)() const, void (zorvane::Settings::*set)(bool),
                     void (MenuScript::*updated)()) {
    // A row left unset in the scene gets no press handler, yet its stored setting is still applied
    // below.
    if (!item) return;
    item->OnPressed.Subscribe([this, get, set, updated] {
      (settings.get()->*set)(!(settings.get()->*get)());
      (this->*updated)();
    });
  };
  using S = zorvane::Settings;
  // Getter and setter share one name; bind's parameter types pick the const overload for get and
  // the bool one for set.
  bind(BgmMenuItem, &S::Bgm, &S::Bgm, &MenuScript::BgmValueUpdated);
  bind(SfxMenuItem, &S::Sfx, &S::Sfx, &MenuScript::SfxValueUpdated);
  bind(TimerMenuItem, &S::Timer, &S::Timer, &MenuScript::TimerValueUpdated);
  bind(HintMenuItem, &S::Hint, &S::Hint, &MenuScript::HintValueUpdated);
  bind(VfxMenuItem, &S::Vfx, &S::Vfx, &MenuScript::VfxValueUpdated);
  bind(FpsMenuItem, &S::Fps, &S::Fps, &MenuScript::FpsValueUpdated);
  bind(SymbolsMenuItem, &S::Symbols, &S::Symbols, &MenuScript::SymbolsValueUpdated);
  // The stored values take effect; playFeedback is still false, so this is silent.
  BgmValueUpdated();
  SfxValueUpdated();
  TimerValueUpdated();
  HintValueUpdated();
  VfxValueUpdated();
  FpsValueUpdated();
  SymbolsValueUpdated();
  if (CloseButton) CloseButton->onClick.Subscribe([this] { Hide(); });
  playFeedback = true;
}

void MenuScript::BgmValueUpdated() {
  if (AudioScript) AudioScript->ToggleBgm(settings->Bgm());
  ValueChanged(BgmMenuItem, settings->Bgm());
}

void MenuScript::SfxValueUpdated() {
  // The switch reaches the audio before ValueChanged requests the toggle sound, so that request
  // falls under the new setting.
  if (AudioScript) AudioScript->ToggleSfx(settings->Sfx());
  ValueChanged(SfxMenuItem, settings->Sfx());
}

void MenuScript::TimerValueUpdated() {
  if (TimerScript) TimerScript->ToggleTimer(settings->Timer());
  ValueChanged(TimerMenuItem, settings->Timer());
}

void MenuScript::HintValueUpdated() {
  OnHintChange.Raise(settings->Hint());
  ValueChanged(HintMenuItem, settings->Hint());
}

void MenuScript::VfxValueUpdated() {
  if (PostProcessLayer) PostProcessLayer->SetEnabled(settings->Vfx());
  ValueChanged(VfxMenuItem, settings->Vfx());
}

void MenuScript::FpsValueUpdated() {
  // The setting is a limiter: on gives 30, off gives 60. The cap is written before the event, so a
  // listener reading it sees the new value.
  GameSettings::ACTIVE_MAX_FRAME_RATE = settings->Fps() ? GameSettings::LIMIT_FRAME_RATE : GameSettings::MAX_FRAME_RATE;
  OnRefreshFramerate.Raise();
  ValueChanged(FpsMenuItem, settings->Fps());
}

void MenuScript::SymbolsValueUpdated() {
  OnSymbolsChange.Raise(settings->Symbols());
  ValueChanged(SymbolsMenuItem, settings->Symbols());
}

void MenuScript::ValueChanged(MenuItemScript* item, bool value) {
  if (item) item->UpdateValue(value);
  if (playFeedback) PlayToggleFeedback(value);
}

void MenuScript::PlayToggleFeedback(bool value) {
  if (AudioScript) AudioScript->PlaySfx(value ? SfxType::SettingsItemOn : SfxType::SettingsItemOff);
  HapticVibrate();
}

void MenuScript::HapticVibrate() { Haptics::Instance().Request(HapticKind::Selection); }

void MenuScript::SetOpen(bool open) {
  // The current state is not checked: a second Show in a row plays the sound and raises OnChange
  // again.
  targetAlpha = open ? 1.0f : 0.0f;
  if (CanvasGroup) {
    CanvasGroup->interactable = open;
    CanvasGroup->blocksRaycasts = open;
  }
  if (ScalerScript) ScalerScript->SetZoom(open ? OPEN_ZOOM : 1.0f);
  if (AudioScript) AudioScript->PlaySfx(open ? SfxType::SettingsOpen : SfxType::SettingsClose);
  OnChange.Raise(open);
}

void MenuScript::Show() { SetOpen(true); }
void MenuScript::Hide() { SetOpen(false); }

void MenuScript::LateUpdate() {
  // Only the alpha fades; the flags changed at once.
  if (CanvasGroup) CanvasGroup->alpha = Ease(CanvasGroup->alpha, targetAlpha, GetRuntime().DeltaTime(), FADE_RATE);
}

}  // namespace zorvane
