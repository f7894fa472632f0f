// The headless run: store, scene, replayed pointer events, dumps, screenshots.
//
// Everything that can make a run refuse (replay, scene name, dump,
// screenshot and recording paths, an output that would land on the store,
// the replay or another output) is checked before the store is opened, so a
// refused run leaves no file.
#include "app/driver_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "app/assets_folder.h"
#include "app/dumps.h"
#include "app/output_file.h"
#include "app/replay.h"
#include "app/run_files.h"
#include "app/run_length.h"
#include "app/scene_load_log.h"
#include "app/screenshots.h"
#include "app/stop_signals.h"
#include "app/window_run.h"
#include "platform/core/claimed_store.h"
#include "platform/core/decimal_text.h"
#include "platform/core/frame_shell.h"
#include "platform/core/log.h"
#include "platform/core/picture_tracker.h"
#include "platform/core/prefs.h"
#include "platform/core/quoted.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/core/thread_mailbox.h"
#include "platform/core/ui.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/renderer.h"
#include "platform/sdl/gl_context.h"
#include "platform/sqlite/desktop_store_claim.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "scenes/scene_list.h"

namespace zorvane {
namespace {

// How long a headless run waits for another game to let the store go after
// its Play here; a game that takes longer is stuck.
constexpr std::chrono::milliseconds TAKE_OVER_WAIT{10000};

int Refuse(const std::string& message) {
  std::fprintf(stderr, "zorvane: %s\n", message.c_str());
  return 2;
}

// The scene names, read off a scene list of a platform that never runs.
std::vector<std::string> SceneNames(const std::function<void(SceneManager&)>& registerScenes) {
  HeadlessPlatform probe;
  SceneManager& scenes = probe.GetRuntime().Scenes();
  registerScenes(scenes);
  std::vector<std::string> names;
  for (int i = 0; i < scenes.SceneCount(); ++i) names.push_back(scenes.NameAt(i));
  return names;
}

// Feeds replay events to the active scene at the start of their frames.
class ReplayFeed {
 public:
  ReplayFeed(Runtime& rt, FrameShell& shell, std::vector<ReplayEvent> events)
      : rt_(rt), shell_(shell), events_(std::move(events)) {
    frameBegin_ = rt_.OnFrameBegin.Subscribe([this] { FrameBegin(); });
  }
  ~ReplayFeed() { rt_.OnFrameBegin.Unsubscribe(frameBegin_); }
  ReplayFeed(const ReplayFeed&) = delete;
  ReplayFeed& operator=(const ReplayFeed&) = delete;

  // Set once a frame has run that began with a scene active: the scene's
  // components have started.
  bool StartedUp() const { return startedUp_; }
  void FrameEnded() {
    if (sceneAtBegin_ && sceneAtBegin_ == rt_.Scenes().ActiveScene()) startedUp_ = true;
  }
  size_t Delivered() const { return next_; }

 private:
  void FrameBegin() {
    Scene* scene = shell_.BeginFrame();
    sceneAtBegin_ = scene;
    // Events timed before start-up wait for it: the touch surface is set up
    // as the board starts, and nothing before then could take a touch.
    if (!scene || !startedUp_) return;
    while (next_ < events_.size() && SecondsToNanos(events_[next_].time) <= rt_.Time().now) {
      const ReplayEvent& e = events_[next_++];
      if (e.kind == ReplayEventKind::Resize) {
        // As a window reports a resize: the canvases and the adaptive
        // resolution follow the display.
        rt_.GetDisplay().SetScreenSize(e.screen.x, e.screen.y);
        continue;
      }
      if (e.kind == ReplayEventKind::Key) {
        rt_.Keys().Deliver({e.key, e.keyDown});
        continue;
      }
      const PointerPhase phase = e.action == PointerAction::Down ? PointerPhase::Down
                                 : e.action == PointerAction::Up ? PointerPhase::Up
                                                                 : PointerPhase::Move;
      shell_.Deliver({phase, e.position});
    }
  }

  Runtime& rt_;
  FrameShell& shell_;
  std::vector<ReplayEvent> events_;
  size_t next_ = 0;
  Scene* sceneAtBegin_ = nullptr;
  bool startedUp_ = false;
  Subscription frameBegin_;
};

// A headless run that takes screenshots draws the frames it saves into a
// hidden window of the screen's size.
struct OffscreenView {
  std::unique_ptr<GlContext> gl;
  std::unique_ptr<Renderer> renderer;
  ~OffscreenView() {
    if (gl) gl->MakeCurrent();
    renderer.reset();
    gl.reset();
  }
};

// Empty when the view is up, else why not.
std::string OpenOffscreenView(OffscreenView& view, int width, int height) {
  // Headless means no display is needed: unless told otherwise, SDL draws
  // into memory with Mesa's software rasteriser.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // SDL would turn Ctrl+C into a quit event that a headless run never reads,
  // and the run would go on to its end; it stops as any batch job does.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
  std::string why;
  view.gl = CreateGlContext(width, height, false, &why);
  if (!view.gl) return "cannot draw offscreen: " + why;
  RenderSettings settings;
  settings.assetsFolder = FindAssetsFolder();
  view.renderer = MakeGlesRenderer(settings);
  if (!view.renderer) return "cannot draw offscreen: the renderer could not start with the assets in " +
                             settings.assetsFolder.string();
  return {};
}

}  // namespace

int RunDriver(const DriverOptions& o, const std::function<void(SceneManager&)>& registerScenes) {
  if (!o.headless && (!o.dumpLayoutPath.empty() || !o.dumpStatePath.empty()))
    return Refuse("--dump-layout and --dump-state need --headless");
  if (!o.headless && o.utcGiven)
    return Refuse("--utc and --utc-jump need --headless (the window keeps the device's own clock)");
  if (!o.headless && o.realTime)
    return Refuse("--real-time needs --headless (the window keeps to the clock already)");
  if (o.headless && !o.recordPath.empty())
    return Refuse("--record needs the window, whose real input it records (leave out --headless)");

  std::vector<ReplayEvent> events;
  if (!o.replayPath.empty()) {
    ParsedReplay replay = LoadReplay(o.replayPath, o.screenHeight);
    if (!replay.events) return Refuse(replay.error);
    events = std::move(*replay.events);
  }

  const std::vector<std::string> names = SceneNames(registerScenes);
  std::string sceneName = o.scene;
  if (sceneName.empty()) {
    if (names.empty()) return Refuse("this build has no scenes to open");
    sceneName = names.front();
  } else if (std::find(names.begin(), names.end(), sceneName) == names.end()) {
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    return Refuse("--scene: no scene named " + Quoted(sceneName) + " in this build (there are: " + known + ")");
  }

  // SQLite would only say "unable to open database file".
  if (std::error_code ec; !o.prefsPath.empty() && std::filesystem::is_directory(o.prefsPath, ec))
    return Refuse("--prefs: " + Quoted(o.prefsPath) + " is a folder; --prefs wants the path of a store file, such as " +
                  Quoted((std::filesystem::path(o.prefsPath) / "prefs.sqlite").string()));
  // A pipe would hold the run up for ever, and a device would be taken for a broken store.
  if (!o.prefsPath.empty())
    if (const std::string why = WhyNotAStoreFile(o.prefsPath); !why.empty())
      return Refuse("--prefs: " + Quoted(o.prefsPath) + " " + why + "; --prefs wants the path of a store file");

  if (!o.dumpLayoutPath.empty())
    if (std::string why = CheckOutputPath(o.dumpLayoutPath); !why.empty()) return Refuse("--dump-layout: " + why);
  if (!o.dumpStatePath.empty())
    if (std::string why = CheckOutputPath(o.dumpStatePath); !why.empty()) return Refuse("--dump-state: " + why);
  for (const ScreenshotRequest& shot : o.screenshots)
    if (std::string why = CheckOutputPath(shot.path); !why.empty()) return Refuse("--screenshot: " + why);
  if (!o.recordPath.empty())
    if (std::string why = CheckOutputPath(o.recordPath); !why.empty()) return Refuse("--record: " + why);
  // The window plays on the player's own store when no --prefs is given.
  const std::string storePath = !o.prefsPath.empty() ? o.prefsPath
                                : o.headless         ? std::string()
                                                     : DefaultPreferencePath().string();
  if (std::string why = CheckOutputsApart(RunOutputs(o), RunInputs(o, storePath)); !why.empty()) return Refuse(why);
  const double lastShot = LastScreenshotTime(o.screenshots);
  if (o.seconds && lastShot > *o.seconds)
    return Refuse("--screenshot at " + FormatNumber(lastShot) + " s is past the end of the run (--seconds " +
                  FormatNumber(*o.seconds) + ")");
  for (const UtcJumpRequest& jump : o.utcJumps)
    if (o.seconds && jump.at > *o.seconds)
      return Refuse("--utc-jump at " + FormatNumber(jump.at) + " s is past the end of the run (--seconds " +
                    FormatNumber(*o.seconds) + ")");
  RunLength length;
  if (o.headless) {
    length = HeadlessRunLength(o, events);
    if (!length.error.empty()) return Refuse(length.error);
  }

  if (o.seconds) {
    if (const LateEvents late = DropEventsAfter(events, *o.seconds); late.count > 0)
      LogWarn("replay ", Quoted(o.replayPath), ": ",
              late.count == 1 ? "1 event, on line " : std::to_string(late.count) + " events, from line ", late.firstLine,
              late.count == 1 ? ", is" : " on, are", " past the end of the run (--seconds ", FormatNumber(*o.seconds),
              ") and not played");
  }

  // The name was checked for its form; whether the machine has it only the C library knows.
  if (!o.locale.empty() && !LocaleDecimalSeparator(o.locale))
    return Refuse("--locale: no locale '" + o.locale + "' is installed here ('locale -a' lists those that are)");

  if (!o.headless) return RunWindow(o, sceneName, registerScenes);
  const double seconds = length.seconds;

  // Made before the store is opened, so a run that cannot draw leaves no
  // file behind; and it outlives the platform, whose scene it draws.
  OffscreenView view;
  if (!o.screenshots.empty()) {
    if (std::string why = OpenOffscreenView(view, o.screenWidth, o.screenHeight); !why.empty()) {
      std::fprintf(stderr, "zorvane: %s\n", why.c_str());
      return 1;
    }
  }

  // The store outlives the platform that reads it; what it holds comes once
  // the platform is up. The mailbox outlives the lock whose watch posts to it.
  ClaimedStore store;
  ThreadMailbox mailbox;
  // Once the store is open, a name such as /dev/fd/3 leads into it, which no
  // check before the run could see; every write looks again.
  const std::vector<KeptFile> kept = StoreFiles(o.prefsPath);

  HeadlessOptions ho;
  ho.framesPerSecond = o.fps;
  ho.seed = o.seed;
  ho.screenWidth = o.screenWidth;
  ho.screenHeight = o.screenHeight;
  ho.prefs = &store;
  if (!o.locale.empty()) ho.locale = o.locale;
  ho.utcStart = o.utcStart;
  for (const UtcJumpRequest& jump : o.utcJumps)
    ho.utcJumps.push_back({SecondsToNanos(jump.at), TimeSpan::FromSeconds(jump.seconds)});
  HeadlessPlatform platform(ho);
  platform.GetDisplay().SetReducedMotion(o.reducedMotion);
  Runtime& rt = platform.GetRuntime();
  // Another game's words reach this one at a frame's start, before its input.
  const Subscription posted = rt.OnFrameBegin.Subscribe([&mailbox] { mailbox.RunPosted(); });
  // A store file is shared with any other game on it; it goes before the
  // platform, whose scene shows it.
  std::optional<DesktopStoreClaim> claim;
  if (o.prefsPath.empty()) {
    store.Replace(MakeMemoryPreferenceStore());
    ApplyPrefWrites(store, o.prefWrites);
  } else {
    claim.emplace(store, o.prefsPath, o.prefWrites, rt, mailbox);
  }
  registerScenes(rt.Scenes());
  const SceneLoadLog sceneLoads(rt);
  rt.Scenes().LoadScene(sceneName);

  // Every frame's picture is gathered and compared, as the window does, so
  // the run counts the frames a screen would have drawn; the GPU draws only
  // the frames a screenshot saves.
  ScreenshotTaker shots(o.screenshots, kept);
  PictureTracker pictures;
  const PictureDefaults defaults = view.renderer ? view.renderer->Defaults() : PictureDefaults{};
  // The board's place and size, frame by frame, for the state dump.
  float boardFarthest = 0, boardScaleFarthest = 0;
  const Subscription drawn = rt.OnRender.Subscribe([&] {
    const Scene* scene = rt.Scenes().ActiveScene();
    if (const SceneObject* boardObject = scene ? scene->Find("Board") : nullptr) {
      boardFarthest = std::max(boardFarthest, glm::length(boardObject->Position()));
      const glm::vec3 off = glm::abs(boardObject->LocalScale() - glm::vec3(1));
      boardScaleFarthest = std::max({boardScaleFarthest, off.x, off.y, off.z});
    }
    const bool changed = pictures.Update(scene, rt.GetDisplay(), defaults);
    if (scene && view.renderer && shots.Due(rt.Time().now)) {
      view.renderer->Render(pictures.Current());
      shots.FrameDrawn(rt.Time().now, *view.renderer);
    }
    if (changed) pictures.Drawn();
  });

  int status = 0;
  {
    FrameShell shell(rt);
    ReplayFeed feed(rt, shell, std::move(events));
    const Nanos end = SecondsToNanos(seconds);
    bool layoutWritten = false;
    EndRunOnSignals();
    const std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    do {
      rt.RunFrame();
      // Game time stands still while another game hands the store over.
      if (claim) claim->WaitWhileTakingOver(TAKE_OVER_WAIT);
      if (o.realTime) std::this_thread::sleep_until(wallStart + std::chrono::nanoseconds(rt.Time().now));
      feed.FrameEnded();
      if (feed.StartedUp() && !layoutWritten) {
        layoutWritten = true;
        if (!o.dumpLayoutPath.empty()) {
          if (std::string why = WriteOutput(o.dumpLayoutPath, LayoutDump(platform, rt.GetDisplay().Width(), rt.GetDisplay().Height()), kept);
              !why.empty()) {
            // A run whose layout is lost is of no use to whoever asked for it.
            LogError("--dump-layout: ", why);
            status = 1;
            break;
          }
        }
      }
    } while ((!feed.StartedUp() || rt.Time().now < end) && !RunEndRequested());

    if (status == 0) {
      LogInfo("ran ", rt.FrameCount(), " frames (", rt.Now(), " s of game time, ", pictures.FramesDrawn(),
              " with a new picture) in scene '", rt.Scenes().ActiveSceneName(), "', ", feed.Delivered(),
              " replay event(s)");
      if (!o.dumpStatePath.empty()) {
        RenderState render = RenderStateOf(pictures);
        render.boardFarthest = boardFarthest;
        render.boardScaleFarthest = boardScaleFarthest;
        const std::string state = StateDump(platform, render, sceneLoads.Activations(), &sceneLoads.Sounds());
        if (std::string why = WriteOutput(o.dumpStatePath, state, kept); !why.empty()) {
          LogError("--dump-state: ", why);
          status = 1;
        }
      }
    }
  }
  rt.OnRender.Unsubscribe(drawn);
  rt.OnFrameBegin.Unsubscribe(posted);
  if (shots.Failed()) status = 1;
  if (!store.Finish()) status = EXIT_PREFS_NOT_SAVED;
  return status;
}

}  // namespace zorvane
