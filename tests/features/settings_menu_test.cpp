// The stored switches, and the settings panel on its own: what Init
// applies and reports, what a press on each row does, and the panel's fade,
// zoom, sounds and events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/game_settings.h"
#include "features/menu_script.h"
#include "features/settings.h"
#include "platform/core/camera.h"
#include "platform/core/ease.h"
#include "platform/core/renderers.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "presentation/scaler_script.h"
#include "presentation/sound_player.h"
#include "scenes/settings_panel.h"
#include "tests/support/ui_taps.h"

namespace zorvane::testing {
namespace {

// The order is shared: entry i pairs with want[i] in the first-run test and flipped[i] in the Init
// test, so a key added or moved here must be added or moved in both arrays.
constexpr const char* KEYS[] = {"v1.0-bgm",  "v1.0-sfx",   "v1.0-vfx",    "v1.0-fps",
                                "v1.0-hint", "v1.0-timer", "v1.0-symbols"};
// Bounds the loops over KEYS and is also the exact number of entries a first run may store, so an
// extra stored key fails the first-run test until it is listed above.
constexpr int KEY_COUNT = 7;

TEST(Settings, AFirstRunStoresEveryDefault) {
  auto prefs = MakeMemoryPreferenceStore();
  // Construction alone has to fill the store: the object is const and no setter is called before
  // the checks.
  const Settings s(*prefs);
  EXPECT_TRUE(s.Bgm());
  EXPECT_TRUE(s.Sfx());
  EXPECT_TRUE(s.Vfx());
  EXPECT_FALSE(s.Fps());
  EXPECT_TRUE(s.Hint());
  EXPECT_FALSE(s.Timer());
  EXPECT_FALSE(s.Symbols());
  const int want[] = {1, 1, 1, 0, 1, 0, 0};
  for (int i = 0; i < KEY_COUNT; ++i) {
    EXPECT_TRUE(prefs->HasKey(KEYS[i])) << KEYS[i];
    // The fallback of -1 is neither 0 nor 1, so a missing or unreadable entry cannot pass for a
    // stored "off".
    EXPECT_EQ(prefs->GetInt(KEYS[i], -1), want[i]) << KEYS[i];
  }
  EXPECT_EQ(prefs->Entries().size(), static_cast<size_t>(KEY_COUNT));
}

TEST(Settings, StoredValuesAreReadAndWrittenBackAsOneOrZero) {
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&, const char*)> store;
    bool on;  // for a key whose default is off
  };
  // Any nonzero integer counts as on and is normalised: 7 and -2 both come back as 1. Text is not
  // parsed, so even "1" falls back to the default, which is off for the two keys tried here, and
  // is replaced by the integer 0.
  const std::vector<Case> cases = {
      {"zero", [](PreferenceStore& p, const char* k) { p.SetInt(k, 0); }, false},
      {"one", [](PreferenceStore& p, const char* k) { p.SetInt(k, 1); }, true},
      {"another number", [](PreferenceStore& p, const char* k) { p.SetInt(k, 7); }, true},
      {"a negative number", [](PreferenceStore& p, const char* k) { p.SetInt(k, -2); }, true},
      {"text", [](PreferenceStore& p, const char* k) { p.SetString(k, "1"); }, false},
  };
  struct Key {
    const char* key;
    // The const, no-argument type selects the getter where the same name also has a setter taking
    // a bool, as Timer does.
    bool (Settings::*get)() const;
  };
  for (const Key k : {Key{Settings::FPS_KEY, &Settings::Fps}, Key{Settings::SYMBOLS_KEY, &Settings::Symbols}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(k.key) + ": " + c.name);
      auto prefs = MakeMemoryPreferenceStore();
      // The value must be in place before Settings is built, because the constructor does both the
      // reading and the writing back.
      c.store(*prefs, k.key);
      const Settings s(*prefs);
      EXPECT_EQ((s.*k.get)(), c.on);
      EXPECT_EQ(prefs->GetInt(k.key, -1), c.on ? 1 : 0);
    }
  }
}

TEST(Settings, ASetterStoresAtOnce) {
  auto prefs = MakeMemoryPreferenceStore();
  Settings s(*prefs);
  s.Timer(true);
  EXPECT_TRUE(s.Timer());
  // Reads the store rather than the object, so a setter that changed only its cached value would
  // fail.
  EXPECT_EQ(prefs->GetInt(Settings::TIMER_KEY), 1);
  s.Bgm(false);
  EXPECT_EQ(prefs->GetInt(Settings::BGM_KEY), 0);
}

// Records each request as text in one list. Comparing the whole list checks order and repeats as
// well as content, and makes an unexpected call fail the test.
class PlayerStandIn final : public SoundPlayer {
 public:
  void PlaySfx(SfxType type) override { calls.push_back("PlaySfx " + std::string(SfxTypeName(type))); }
  void StopSfx(SfxType type) override { calls.push_back("StopSfx " + std::string(SfxTypeName(type))); }
  void PlaySnap() override { calls.push_back("PlaySnap"); }
  void ToggleSfx(bool on) override { calls.push_back(on ? "ToggleSfx on" : "ToggleSfx off"); }
  void ToggleBgm(bool on) override { calls.push_back(on ? "ToggleBgm on" : "ToggleBgm off"); }
  // Leaves no entry, so a per-frame call would not disturb the exact lists the tests compare.
  void ExplicitLateUpdate() override {}
  std::vector<std::string> calls;
};

// The panel as the board scenes build it, with a camera, its scaler and its
// post-processing, but no board: the test subscribes and calls Init itself.
class Panel {
 public:
  static constexpr int WIDTH = 1080;
  static constexpr int HEIGHT = 1920;

  // The store is passed on as a raw pointer, so a caller that supplies one must keep it alive
  // longer than the panel; the Init test declares its store first for that reason.
  explicit Panel(PreferenceStore* prefs = nullptr) {
    // The active frame-rate cap is static and Init changes it, so it is reset before building and
    // again in the destructor; otherwise one case's cap would carry over into the next.
    GameSettings::ResetForTests();
    HeadlessOptions o;
    o.prefs = prefs;
    o.screenWidth = WIDTH;
    o.screenHeight = HEIGHT;
    platform_ = std::make_unique<HeadlessPlatform>(o);
    // The builder runs when the scene loads, not here. It fills the raw pointers below, which
    // point at components belonging to the scene, so they are null until the first frame has run.
    rt().Scenes().Register("Panel", [this](Scene& s) {
      SceneObject& cameraObject = s.CreateObject("Main Camera");
      Camera& camera = cameraObject.AddComponent<Camera>();
      layer_ = &cameraObject.AddComponent<PostProcessLayer>();
      scaler_ = &s.CreateObject("Scaler").AddComponent<ScalerScript>();
      scaler_->CameraTransform = &cameraObject;
      scaler_->MainCamera = &camera;
      SceneObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<UiCanvas>();
      menu_ = BuildSettingsPanel(s, canvas, *scaler_, player, *layer_).menu;
    });
    rt().Scenes().LoadScene(0);
    rt().RunFrame();
    // The first frame activates the scene and the second starts its components, so the tests meet
    // a panel that is already running.
    rt().RunFrame();
    taps_ = std::make_unique<UiTaps>(*rt().Scenes().ActiveScene(), WIDTH, HEIGHT);
    // Subscribed before any test calls Init, since Init itself raises events that must reach the
    // log.
    menu_->OnChange.Subscribe([this](bool open) { log.push_back(open ? "OnChange open" : "OnChange closed"); });
    menu_->OnHintChange.Subscribe([this](bool on) { log.push_back(on ? "OnHintChange on" : "OnHintChange off"); });
    menu_->OnRefreshFramerate.Subscribe([this] { log.push_back("OnRefreshFramerate"); });
    menu_->OnSymbolsChange.Subscribe(
        [this](bool on) { log.push_back(on ? "OnSymbolsChange on" : "OnSymbolsChange off"); });
  }
  ~Panel() { GameSettings::ResetForTests(); }

  Runtime& rt() { return platform_->GetRuntime(); }
  MenuScript& menu() { return *menu_; }
  PostProcessLayer& layer() { return *layer_; }
  ScalerScript& scaler() { return *scaler_; }
  PreferenceStore& prefs() { return platform_->Prefs(); }
  size_t Haptics() const { return platform_->Haptic().Entries().size(); }
  void Tap(const std::string& name) { taps_->Tap(name); }
  // Drops what set-up steps such as Init and Show recorded, so that the lists and the haptic count
  // afterwards describe only the action under test.
  void Clear() {
    log.clear();
    player.calls.clear();
    platform_->Haptic().Clear();
  }
  // Both lookups are dereferenced directly, so the name must be that of an existing row object
  // carrying a MenuItemScript.
  MenuItemScript& Row(const std::string& name) {
    return *rt().Scenes().ActiveScene()->Find(name)->GetComponent<MenuItemScript>();
  }
  // The alpha now on screen, which moves only as frames run; TargetAlpha is where it is heading.
  float Alpha() { return menu_->CanvasGroup->alpha; }

  PlayerStandIn player;
  std::vector<std::string> log;

 private:
  // Members are destroyed in reverse order: the tap helper goes before the platform whose scene it
  // was given, and the player and log go after it, because the scene's objects were handed
  // references to them.
  std::unique_ptr<HeadlessPlatform> platform_;
  MenuScript* menu_ = nullptr;
  PostProcessLayer* layer_ = nullptr;
  ScalerScript* scaler_ = nullptr;
  std::unique_ptr<UiTaps> taps_;
};

// LooksOn and LooksOff are not opposites. A row with the enabled colour but a hidden icon
// satisfies neither, so a half-applied change fails whichever is expected.
bool LooksOn(MenuItemScript& row) { return row.Text->color == Color(1, 1, 1, 1) && row.Icon->ActiveSelf(); }
bool LooksOff(MenuItemScript& row) { return row.Text->color == row.DisabledTextColor && !row.Icon->ActiveSelf(); }

TEST(SettingsMenu, InitAppliesTheStoredValuesQuietlyAndReportsHintFrameRateAndSymbolsOnce) {
  struct Case {
    const char* name;
    bool flipped;  // every switch stored the other way from its default
  };
  for (const Case c : {Case{"defaults", false}, Case{"all flipped", true}}) {
    SCOPED_TRACE(c.name);
    auto prefs = MakeMemoryPreferenceStore();
    if (c.flipped) {
      // The complement of the defaults, in KEYS order: 1, 1, 1, 0, 1, 0, 0 becomes 0, 0, 0, 1, 0,
      // 1, 1.
      const int flipped[] = {0, 0, 0, 1, 0, 1, 1};
      for (int i = 0; i < KEY_COUNT; ++i) prefs->SetInt(KEYS[i], flipped[i]);
    }
    Panel p(prefs.get());
    p.menu().Init("v1.0");
    // True means every switch is at its default, not that every switch is on. The timer,
    // frame-rate and symbols rows start off, so their expectations are inverted below.
    const bool on = !c.flipped;
    // The exact list also proves the quiet part: an acknowledging PlaySfx during Init would be an
    // extra entry.
    EXPECT_EQ(p.player.calls, (std::vector<std::string>{on ? "ToggleBgm on" : "ToggleBgm off",
                                                        on ? "ToggleSfx on" : "ToggleSfx off"}));
    EXPECT_EQ(p.log, (std::vector<std::string>{on ? "OnHintChange on" : "OnHintChange off", "OnRefreshFramerate",
                                               on ? "OnSymbolsChange off" : "OnSymbolsChange on"}));
    EXPECT_EQ(p.Haptics(), 0u);
    EXPECT_EQ(p.layer().Enabled(), on);
    // The frame-rate switch limits the cap when on: its default, off, gives 60 and the flipped
    // value gives 30.
    EXPECT_EQ(GameSettings::ACTIVE_MAX_FRAME_RATE, on ? 60 : 30);
    for (const char* row : {"BgmMenuItem", "SfxMenuItem", "HintMenuItem", "VfxMenuItem"})
      EXPECT_TRUE(on ? LooksOn(p.Row(row)) : LooksOff(p.Row(row))) << row;
    for (const char* row : {"TimerMenuItem", "FpsMenuItem", "SymbolsMenuItem"})
      EXPECT_TRUE(on ? LooksOff(p.Row(row)) : LooksOn(p.Row(row))) << row;
  }
}

TEST(SettingsMenu, APressOnARowStoresItAppliesItAndAcknowledgesIt) {
  struct Case {
    const char* row;
    const char* key;
    // The row's default, since each case opens a fresh panel with nothing stored beforehand.
    bool before;
    std::vector<std::string> calls;  // what the sound player hears
    std::vector<std::string> log;    // the menu's events
    std::function<void(Panel&, bool)> takesEffect;
  };
  // For rows whose result is already covered by the recorded calls, the events, the stored value
  // or the row's look.
  const auto nothing = [](Panel&, bool) {};
  // Where a press toggles the player, the toggle comes before the acknowledging sound. The
  // sound-effects row still asks for its "off" sound after switching effects off; the menu does
  // not filter that request itself.
  const std::vector<Case> cases = {
      {"BgmMenuItem", "v1.0-bgm", true, {"ToggleBgm off", "PlaySfx SettingsItemOff"}, {}, nothing},
      {"SfxMenuItem", "v1.0-sfx", true, {"ToggleSfx off", "PlaySfx SettingsItemOff"}, {}, nothing},
      {"TimerMenuItem", "v1.0-timer", false, {"PlaySfx SettingsItemOn"}, {}, nothing},
      {"HintMenuItem", "v1.0-hint", true, {"PlaySfx SettingsItemOff"}, {"OnHintChange off"}, nothing},
      {"VfxMenuItem",
       "v1.0-vfx",
       true,
       {"PlaySfx SettingsItemOff"},
       {},
       [](Panel& p, bool on) { EXPECT_EQ(p.layer().Enabled(), on); }},
      {"FpsMenuItem",
       "v1.0-fps",
       false,
       {"PlaySfx SettingsItemOn"},
       {"OnRefreshFramerate"},
       [](Panel&, bool on) { EXPECT_EQ(GameSettings::ACTIVE_MAX_FRAME_RATE, on ? 30 : 60); }},
      {"SymbolsMenuItem",
       "v1.0-symbols",
       false,
       {"PlaySfx SettingsItemOn"},
       {"OnSymbolsChange on"},
       [](Panel& p, bool on) { EXPECT_EQ(p.menu().GetSettings()->Symbols(), on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Panel p;
    p.menu().Init("v1.0");
    // Rows take presses only while the panel is open, so without this the tap would do nothing.
    p.menu().Show();
    p.Clear();
    p.Tap(c.row);
    EXPECT_EQ(p.prefs().GetInt(c.key, -1), c.before ? 0 : 1);
    EXPECT_EQ(p.player.calls, c.calls);
    EXPECT_EQ(p.log, c.log);
    EXPECT_EQ(p.Haptics(), 1u);
    EXPECT_TRUE(c.before ? LooksOff(p.Row(c.row)) : LooksOn(p.Row(c.row)));
    // The callback receives the new state. For the frame-rate row that is true after the first
    // press, giving a cap of 30, and false after the second, giving 60 again.
    c.takesEffect(p, !c.before);
    // A second press at once goes back, and stores that too.
    p.Tap(c.row);
    EXPECT_EQ(p.prefs().GetInt(c.key, -1), c.before ? 1 : 0);
    // Nothing was cleared between the presses, so the count is cumulative: one pulse for each.
    EXPECT_EQ(p.Haptics(), 2u);
    EXPECT_TRUE(c.before ? LooksOn(p.Row(c.row)) : LooksOff(p.Row(c.row)));
    c.takesEffect(p, c.before);
  }
}

// Covers both ways of being closed: never opened since Init, and opened then hidden again.
TEST(SettingsMenu, RowsHearNothingWhileThePanelIsClosed) {
  Panel p;
  p.menu().Init("v1.0");
  p.Clear();
  p.Tap("BgmMenuItem");
  EXPECT_EQ(p.prefs().GetInt("v1.0-bgm"), 1);
  p.menu().Show();
  p.menu().Hide();
  p.Clear();
  p.Tap("FpsMenuItem");
  EXPECT_EQ(p.prefs().GetInt("v1.0-fps"), 0);
  EXPECT_TRUE(p.player.calls.empty());
}

TEST(SettingsMenu, ShowAndHideSwitchTheFlagsAtOnceAndFadeTheAlpha) {
  Panel p;
  p.menu().Init("v1.0");
  // Lets the fade settle, so the exact zero below is a resting value and the later one-frame check
  // starts from a known alpha.
  p.rt().RunFor(0.5);
  EXPECT_EQ(p.Alpha(), 0.0f);
  p.Clear();

  p.menu().Show();
  EXPECT_EQ(p.menu().TargetAlpha(), 1.0f);
  EXPECT_TRUE(p.menu().CanvasGroup->interactable);
  EXPECT_TRUE(p.menu().CanvasGroup->blocksRaycasts);
  // Only the scaler's target is compared, as it switches at once; 0.4 applies while the panel is
  // open and 1 after closing.
  EXPECT_FLOAT_EQ(p.scaler().TargetResizeFactor(), 0.4f);
  EXPECT_EQ(p.player.calls, std::vector<std::string>{"PlaySfx SettingsOpen"});
  EXPECT_EQ(p.log, std::vector<std::string>{"OnChange open"});
  EXPECT_EQ(p.Alpha(), 0.0f);
  p.rt().RunFrame();
  // One frame of the ease at 12 per second.
  EXPECT_FLOAT_EQ(p.Alpha(), Lerp(0, 1, p.rt().DeltaTime() * MenuScript::FADE_RATE));
  p.rt().RunFor(2);
  EXPECT_EQ(p.Alpha(), 1.0f);

  // Not guarded: a second Show plays and reports again.
  p.menu().Show();
  EXPECT_EQ(p.log, (std::vector<std::string>{"OnChange open", "OnChange open"}));
  p.Clear();

  // Closes through the button rather than by calling Hide, so the button's wiring is tested along
  // with the closing itself.
  p.Tap("CloseButton");
  EXPECT_EQ(p.menu().TargetAlpha(), 0.0f);
  EXPECT_FALSE(p.menu().CanvasGroup->interactable);
  EXPECT_FALSE(p.menu().CanvasGroup->blocksRaycasts);
  EXPECT_FLOAT_EQ(p.scaler().TargetResizeFactor(), 1.0f);
  EXPECT_EQ(p.player.calls, std::vector<std::string>{"PlaySfx SettingsClose"});
  EXPECT_EQ(p.log, std::vector<std::string>{"OnChange closed"});
  EXPECT_EQ(p.Alpha(), 1.0f);
  p.rt().RunFrame();
  EXPECT_FLOAT_EQ(p.Alpha(), Lerp(1, 0, p.rt().DeltaTime() * MenuScript::FADE_RATE));
  p.rt().RunFor(2);
  // Exact equality needs a landing step: easing by a fifth per frame alone would still leave about
  // 2e-12 after 120 frames.
  EXPECT_EQ(p.Alpha(), 0.0f);
}

}  // namespace
}  // namespace zorvane::testing
