// The windowed run: the player's store, the window, recording and screenshots.
#include "app/window_run.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <variant>

#include "app/assets_folder.h"
#include "app/replay.h"
#include "app/replay_recorder.h"
#include "app/run_files.h"
#include "app/screenshots.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/quoted.h"
#include "platform/sdl/desktop_motion.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/core/claimed_store.h"
#include "platform/sqlite/desktop_store_claim.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace zorvane {
namespace {

PointerAction ActionOf(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down: return PointerAction::Down;
    case PointerPhase::Move: return PointerAction::Move;
    case PointerPhase::Up: return PointerAction::Up;
  }
  // Reached only by a value outside the three phases, which then counts as a move.
  return PointerAction::Move;
}

}  // namespace

int RunWindow(const DriverOptions& o, const std::string& sceneName,
              const std::function<void(SceneManager&)>& registerScenes) {
  // The store outlives the app that plays on it; what it holds comes once
  // the app is up, so a game with no window opens no store.
  ClaimedStore store;
  SdlAppOptions ao;
  ao.windowWidth = o.screenGiven ? o.screenWidth : DEFAULT_WINDOW_WIDTH;
  ao.windowHeight = o.screenGiven ? o.screenHeight : DEFAULT_WINDOW_HEIGHT;
  ao.seed = o.seed;
  ao.prefs = &store;
  ao.render.assetsFolder = FindAssetsFolder();
  ao.locale = o.locale;
  std::string why;
  std::unique_ptr<SdlApp> app = SdlApp::Create(ao, &why);
  if (!app) {
    std::fprintf(stderr,
                 "zorvane: cannot open the game's window: %s\n"
                 "zorvane: without a display, run with --headless (or set SDL_VIDEODRIVER=offscreen)\n",
                 why.c_str());
    return 1;
  }
  // The player's store, shared with any other game on it; it goes before
  // the app, whose scene shows it.
  const std::filesystem::path storePath = o.prefsPath.empty() ? DefaultPreferencePath() : std::filesystem::path(o.prefsPath);
  std::optional<DesktopStoreClaim> claim;
  if (storePath.empty()) {
    // Without a home folder the store says so, and lives in memory.
    store.Replace(OpenSqlitePreferenceStore(storePath));
    ApplyPrefWrites(store, o.prefWrites);
  } else {
    claim.emplace(store, storePath, o.prefWrites, app->GetRuntime(), app->Mailbox());
  }
  Runtime& rt = app->GetRuntime();
  Display& display = app->GetDisplay();
  display.SetReducedMotion(o.reducedMotion);
  // Unless the command line asked already, the desktop may ask for less
  // motion: asked once the first frame is up, heard when it answers.
  DesktopMotionQuery desktopMotion;
  bool motionHeard = o.reducedMotion;
  app->OnFrameDrawn.Subscribe([&] {
    if (!motionHeard) desktopMotion.Start();
  });
  rt.OnFrameBegin.Subscribe([&] {
    if (motionHeard) return;
    if (const std::optional<bool> reduce = desktopMotion.Poll()) {
      motionHeard = true;
      if (*reduce) {
        LogInfo("motion: the desktop asks for less motion");
        display.SetReducedMotion(true);
      }
    }
  });
  // No device, or one that will not open: the game plays on silently.
  SdlAudioDevice audio;
  rt.OnRender.Subscribe([&audio] { audio.Pump(); });

  // Outputs stay out of the open store, however they are named (/dev/fd/3).
  const std::vector<KeptFile> kept = StoreFiles(storePath.string());
  std::unique_ptr<ReplayRecorder> recorder;
  if (!o.recordPath.empty()) {
    recorder = ReplayRecorder::Open(o.recordPath, &why, kept);
    if (!recorder) {
      std::fprintf(stderr, "zorvane: --record: %s\n", why.c_str());
      return store.Finish() ? 1 : EXIT_PREFS_NOT_SAVED;
    }
    recorder->Header(sceneName, display.Width(), display.Height(), o.seed);
  }
  int recordedWidth = display.Width(), recordedHeight = display.Height();
  app->OnPointer.Subscribe([&](const PointerInput& input) {
    if (!recorder) return;
    if (display.Width() != recordedWidth || display.Height() != recordedHeight) {
      recordedWidth = display.Width();
      recordedHeight = display.Height();
      recorder->ScreenChanged(rt.Now(), recordedWidth, recordedHeight);
    }
    recorder->Record(rt.Now(), ActionOf(input.phase), input.position, display.Height());
  });
  app->OnKey.Subscribe([&](const KeyInput& key) {
    if (recorder) recorder->KeyChanged(rt.Now(), key.name, key.down);
  });

  // A replay plays into the window as if the player's hand made it, from the
  // first frame after the board has started (frame 1 loads, frame 2 starts).
  std::vector<ReplayEvent> replay;
  if (!o.replayPath.empty()) {
    ParsedReplay parsed = LoadReplay(o.replayPath, display.Height());
    if (!parsed.events) {
      std::fprintf(stderr, "zorvane: %s\n", parsed.error.c_str());
      return 2;
    }
    replay = std::move(*parsed.events);
  }
  size_t nextEvent = 0;
  bool toldResize = false;
  rt.OnFrameBegin.Subscribe([&] {
    if (rt.FrameCount() < 3) return;
    while (nextEvent < replay.size() && SecondsToNanos(replay[nextEvent].time) <= rt.Time().now) {
      const ReplayEvent& e = replay[nextEvent++];
      if (e.kind == ReplayEventKind::Resize) {
        // The player owns the window's size; positions after it are
        // still taken as the replay gives them.
        if (!toldResize) LogInfo("--replay: line ", e.line, ": the window is not resized to play a resize");
        toldResize = true;
        continue;
      }
      if (e.kind == ReplayEventKind::Key) {
        app->InjectKey({e.key, e.keyDown});
        continue;
      }
      const PointerPhase phase = e.action == PointerAction::Down ? PointerPhase::Down
                                 : e.action == PointerAction::Up ? PointerPhase::Up
                                                                 : PointerPhase::Move;
      app->Inject({phase, e.position});
    }
  });

  ScreenshotTaker shots(o.screenshots, kept);
  // A frame a screenshot wants is drawn even if it shows nothing new.
  app->wantsFrame = [&] { return shots.Due(rt.Time().now); };
  app->OnFrameDrawn.Subscribe([&] { shots.FrameDrawn(rt.Time().now, app->GetRenderer()); });

  registerScenes(rt.Scenes());
  rt.Scenes().LoadScene(sceneName);
  const Nanos end = o.seconds ? SecondsToNanos(*o.seconds) : 0;
  app->Run([&] { return o.seconds && rt.Time().now >= end; });

  LogInfo("played ", rt.FrameCount(), " frames (", rt.Now(), " s of game time, ", app->FramesDrawn(),
          " drawn) in scene '", rt.Scenes().ActiveSceneName(), "'");
  // Frames too slow to keep the device fed cut the sound; say how long.
  if (audio.SoundGaps() > 0)
    LogInfo("audio: ", audio.SoundGaps(), " gaps in the sound, for ", audio.LongestSoundGapSeconds(),
            " s at the longest: the frames were too slow to keep the device fed");
  int status = 0;
  if (shots.Failed()) status = 1;
  if (recorder && !recorder->Good()) {
    LogError("--record: could not write all of ", Quoted(recorder->Path()));
    status = 1;
  }
  if (!store.Finish()) status = EXIT_PREFS_NOT_SAVED;
  return status;
}

}  // namespace zorvane
