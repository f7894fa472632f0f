// The desktop frame loop: SDL events in, the game's frame, the scene drawn, the frame shown.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <signal.h>

#include <csignal>
#include <iterator>

#include "platform/core/camera.h"
#include "platform/core/decimal_text.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace zorvane {
namespace {

// SDL turns SIGINT and SIGTERM into its quit event. A hang-up (the terminal
// closed, the session ending) and a quit from the keyboard (Ctrl+\ in a
// terminal) deserve the same clean close: the player's progress saved and
// the store closed, rather than the process dying with the store's log left
// behind.
constexpr int QUIT_SIGNALS[] = {SIGHUP, SIGQUIT};
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void NoteQuitSignal(int) { quitSignalled = 1; }

}  // namespace

SdlApp::SdlApp(const SdlAppOptions& o) : prefs_(*o.prefs), display_(o.windowWidth, o.windowHeight) {}

std::unique_ptr<SdlApp> SdlApp::Create(const SdlAppOptions& o, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!o.prefs) return fail("the desktop app needs a preference store");
  std::unique_ptr<SdlApp> app(new SdlApp(o));
  std::string why;
  app->gl_ = CreateGlContext(o.windowWidth, o.windowHeight, o.visible, &why);
  if (!app->gl_) return fail(why);
  app->renderer_ = MakeGlesRenderer(o.render);
  if (!app->renderer_) return fail("the renderer could not start (see the log above)");

  // The display reports the drawable's pixels, which is what the game
  // renders at and what pointer positions are measured in.
  int w = 0, h = 0;
  app->gl_->DrawableSize(&w, &h);
  app->display_.SetScreenSize(w, h);
  app->runtime_ = std::make_unique<Runtime>(app->clock_, *o.prefs, app->utc_, app->display_, o.seed);
  app->shell_ = std::make_unique<FrameShell>(*app->runtime_);
  if (const std::optional<std::string> separator = LocaleDecimalSeparator(o.locale)) {
    app->runtime_->SetDecimalSeparator(*separator);
  } else {
    LogWarn("sdl: the locale ", o.locale.empty() ? "the environment names" : "'" + o.locale + "'",
            " is not installed; decimals are written with '.'");
  }
  SdlApp* self = app.get();
  app->frameBegin_ = app->runtime_->OnFrameBegin.Subscribe([self] { self->FrameBegin(); });
  app->render_ = app->runtime_->OnRender.Subscribe([self] { self->Render(); });
  app->ApplySwapInterval();
  app->CatchQuitSignals();
  app->wakeEvent_ = SDL_RegisterEvents(1);
  if (app->wakeEvent_ != static_cast<uint32_t>(-1)) {
    const uint32_t wake = app->wakeEvent_;
    app->mailbox_.SetWake([wake] {
      SDL_Event e{};
      e.type = wake;
      SDL_PushEvent(&e);
    });
  } else {
    // No event to spare: the calls run at every frame's start instead.
    app->wakeEvent_ = 0;
  }
  return app;
}

void SdlApp::CatchQuitSignals() {
  quitSignalled = 0;
  for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) {
    struct sigaction before {};
    if (sigaction(QUIT_SIGNALS[i], nullptr, &before) != 0) continue;
    // A signal someone set aside (nohup ignores hang-ups) stays theirs, as SDL leaves its own.
    if (before.sa_handler != SIG_DFL || (before.sa_flags & SA_SIGINFO)) continue;
    struct sigaction note {};
    note.sa_handler = NoteQuitSignal;
    sigemptyset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    if (sigaction(QUIT_SIGNALS[i], &note, nullptr) == 0) caughtSignals_[i] = true;
  }
}

void SdlApp::ReleaseQuitSignals() {
  for (size_t i = 0; i < std::size(QUIT_SIGNALS); ++i) {
    if (!caughtSignals_[i]) continue;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(QUIT_SIGNALS[i], &standard, nullptr);
    caughtSignals_[i] = false;
  }
}

SdlApp::~SdlApp() {
  ReleaseQuitSignals();
  mailbox_.SetWake(nullptr);
  // The scene goes while the context it is drawn with still exists.
  if (runtime_) runtime_->Scenes().UnloadAll();
  shell_.reset();
  runtime_.reset();
  if (gl_) gl_->MakeCurrent();
  renderer_.reset();
  gl_.reset();
}

WindowMetrics SdlApp::Metrics() const {
  WindowMetrics m;
  gl_->WindowSize(&m.windowWidth, &m.windowHeight);
  gl_->DrawableSize(&m.drawableWidth, &m.drawableHeight);
  return m;
}

void SdlApp::FollowDrawableSize() {
  int w = 0, h = 0;
  gl_->DrawableSize(&w, &h);
  // The shell re-lays the canvases and the adaptive resolution re-bases,
  // both on the display's word.
  if (w > 0 && h > 0 && (w != display_.Width() || h != display_.Height())) display_.SetScreenSize(w, h);
}

void SdlApp::ApplySwapInterval() {
  // Frames are paced to the target frame rate, not to the screen's refresh,
  // unless the game asks for vertical sync.
  const int wanted = display_.VSyncCount() > 0 ? 1 : 0;
  if (wanted == swapInterval_) return;
  swapInterval_ = wanted;
  if (!gl_->SetSwapInterval(wanted)) LogInfo("sdl: the driver keeps its own vertical sync setting");
}

void SdlApp::Deliver(const PointerInput& input) {
  OnPointer.Raise(input);
  shell_->Deliver(input);
}

void SdlApp::FrameBegin() {
  // Not every driver reports every size change as an event; the canvas
  // follows the screen before any input lands on it.
  FollowDrawableSize();
  shell_->BeginFrame();
  if (quitSignalled && !quit_) {
    quit_ = true;
    LetGo();
    prefs_.Save();
  }
  if (wakeEvent_ == 0) mailbox_.RunPosted();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (wakeEvent_ != 0 && e.type == wakeEvent_) {
      mailbox_.RunPosted();
      continue;
    }
    if (e.type == SDL_QUIT) {
      // The window is closed, or the game was told to stop (SIGINT, SIGTERM).
      quit_ = true;
      LetGo();
      prefs_.Save();
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          LetGo();
          prefs_.Save();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The player may not come back; what they did is kept.
          LetGo();
          prefs_.Save();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          FollowDrawableSize();
          pictures_.ForceDraw();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          // What the window showed may be gone; put the picture back.
          pictures_.ForceDraw();
          break;
        default:
          break;
      }
      continue;
    }
    if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.repeat == 0) {
      DeliverKey({SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN});
      continue;
    }
    if (auto input = pointer_.Map(e, Metrics())) Deliver(*input);
  }
}

void SdlApp::Inject(const PointerInput& input) {
  if (input.phase == PointerPhase::Up) {
    injectedHeld_.reset();
  } else if (input.phase == PointerPhase::Down || injectedHeld_) {
    injectedHeld_ = input.position;
  }
  Deliver(input);
}

void SdlApp::LetGo() {
  // A drag in progress will not hear its release, so it ends here, before
  // the store is saved: its release is what keeps the steps it made.
  if (auto up = pointer_.Release()) Deliver(*up);
  if (injectedHeld_) {
    const glm::vec2 at = *injectedHeld_;
    injectedHeld_.reset();
    Deliver({PointerPhase::Up, at});
  }
  // Nor will a key held down hear its release.
  for (const std::string& name : runtime_->Keys().Held()) DeliverKey({name, false});
}

void SdlApp::DeliverKey(const KeyInput& key) {
  Keyboard& keys = runtime_->Keys();
  // Told once a change, as the game hears it.
  if (key.name.empty() || keys.IsDown(key.name) == key.down) return;
  OnKey.Raise(key);
  keys.Deliver(key);
}

void SdlApp::Render() {
  const Scene* scene = runtime_->Scenes().ActiveScene();
  const bool wanted = wantsFrame && wantsFrame();
  if (!pictures_.Update(scene, display_, renderer_->Defaults()) && !(wanted && scene)) return;
  renderer_->Render(pictures_.Current());
  pictures_.Drawn();
  drawn_ = true;
  OnFrameDrawn.Raise();
}

bool SdlApp::RunFrame() {
  if (quit_) return false;
  drawn_ = false;
  runtime_->RunFrame();
  // The screen keeps showing the last frame presented.
  if (drawn_) gl_->Swap();
  ApplySwapInterval();
  pacer_.Wait(display_.TargetFrameRate());
  return !quit_;
}

void SdlApp::Run(const std::function<bool()>& stop) {
  while (RunFrame())
    if (stop && stop()) break;
}

}  // namespace zorvane
