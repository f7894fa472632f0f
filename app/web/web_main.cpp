// The game in a browser: the scene list the desktop game opens, on the page's
// canvas, with the hook that reports its state and layout in CSS pixels.
#include <cmath>
#include <memory>
#include <random>

#include "app/dumps.h"
#include "app/scene_load_log.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/web/page_hook.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_app.h"
#include "platform/web/web_haptics.h"
#include "platform/web/web_locale.h"
#include "platform/web/web_motion.h"
#include "platform/web/web_motion_preference.h"
#include "platform/web/web_safe_area.h"
#include "scenes/scene_list.h"

namespace {

using namespace zorvane;

// The page owns the game from here on: it lives until the page goes.
struct Game {
  std::unique_ptr<WebApp> app;
  std::unique_ptr<SceneLoadLog> sceneLoads;
  // The phone's devices as the page reaches them.
  std::unique_ptr<WebAudioDevice> audio;
  std::unique_ptr<WebHaptics> haptics;
  std::unique_ptr<WebMotionSensor> motion;
  std::unique_ptr<WebSafeArea> safeArea;
  std::unique_ptr<WebMotionPreference> motionPreference;
};

Game& TheGame() {
  static Game game;
  return game;
}

int CssPixels(double size) { return static_cast<int>(std::lround(size)); }

}  // namespace

int main() {
  Game& game = TheGame();
  WebAppOptions options;
  // Every visit deals its own puzzles, as a fresh start of the desktop game does.
  options.seed = (static_cast<uint64_t>(std::random_device{}()) << 32) | std::random_device{}();
  // The page's script puts the models and fonts here before the game starts.
  options.render.assetsFolder = "/assets";
  std::string why;
  game.app = WebApp::Create(options, &why);
  if (!game.app) {
    LogError("web: ", why);
    return 1;
  }
  WebApp& app = *game.app;
  Runtime& rt = app.GetRuntime();
  game.audio = std::make_unique<WebAudioDevice>();
  rt.OnRender.Subscribe([audio = game.audio.get()] { audio->Pump(); });
  game.haptics = std::make_unique<WebHaptics>();
  app.Haptic().SetDevice(game.haptics.get());
  game.motion = std::make_unique<WebMotionSensor>();
  rt.SetAccelerometer(game.motion.get());
  ApplyBrowserDecimalSeparator(rt);
  game.safeArea = std::make_unique<WebSafeArea>(app.GetDisplay());
  // Before the first scene is built, so its first frame already moves as the player asked.
  game.motionPreference = std::make_unique<WebMotionPreference>(app.GetDisplay());
  RegisterScenes(rt.Scenes());
  if (rt.Scenes().SceneCount() == 0) {
    LogError("web: this build has no scenes to open");
    return 1;
  }
  game.sceneLoads = std::make_unique<SceneLoadLog>(rt);
  rt.Scenes().LoadScene(rt.Scenes().NameAt(0));

  WebApp* a = &app;
  SetPageHook(
      [a] {
        return StateDump(a->GetRuntime(), a->Prefs(), a->Haptic().Count(), RenderStateOf(a->Pictures()),
                         TheGame().sceneLoads->Activations(), CssPixels(a->CssWidth()), CssPixels(a->CssHeight()),
                         &TheGame().sceneLoads->Sounds());
      },
      [a] { return LayoutDump(a->GetRuntime(), CssPixels(a->CssWidth()), CssPixels(a->CssHeight())); });
  app.Start();
  return 0;
}
