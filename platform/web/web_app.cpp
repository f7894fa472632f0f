// The page's frame loop: queued input in, the game's frame, the scene drawn when it changed.
#include "platform/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/web/local_storage_items.h"
#include "platform/web/web_keys.h"

namespace zorvane {
namespace {

// The page shows what went wrong where the board would be.
EM_JS(void, zv_page_show_error, (const char* text), {
  var message = UTF8ToString(text);
  if (Module.showError) Module.showError(message);
});

EM_JS(void, zv_page_first_frame, (), {
  if (Module.onFirstFrame) Module.onFirstFrame();
});

// The page's history holds one entry of the game's above the page itself:
// the browser's back gesture or key then lands in the game, which hears
// Escape, instead of leaving it (web_history.js).
extern "C" void zorvane_web_history_listen(void* app);

// The page holds the frames after the first while the program's second part
// is on its way (web/page.js): the game goes on once it has come instead of
// fetching it a second time, synchronously, at its first call into it.
EM_JS(int, zv_page_holds_frames, (), { return Module.zvHoldsFrames && Module.zvHoldsFrames() ? 1 : 0; });

// pagehide has no html5.h callback of its own.
EM_JS(void, zv_page_listen_hide, (void* app), {
  window.addEventListener('pagehide', function() { Module._zorvane_page_hidden(app); });
});

WebApp* AppOf(void* user) { return static_cast<WebApp*>(user); }

EM_BOOL OnAnimationFrame(double nowMs, void* user) {
  AppOf(user)->RunAnimationFrame(nowMs);
  return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  if (e->hidden) {
    AppOf(user)->PageHidden();
  } else {
    AppOf(user)->PageShown();
  }
  return EM_FALSE;
}

// The browser may take the GPU context away (a driver reset, too many
// pages); the game plays on undrawn and draws again once it is back.
EM_BOOL OnContextLost(int, const void*, void* user) {
  AppOf(user)->ContextLost();
  return EM_TRUE;  // without this the context is never given back
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
  AppOf(user)->ContextRestored();
  return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  AppOf(user)->CanvasMayHaveResized();
  return EM_FALSE;
}

// Taken touches are not passed on, so the browser neither scrolls, zooms
// nor makes mouse events of its own from them.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  WebApp& app = *AppOf(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const glm::dvec2 css(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    const int id = static_cast<int>(t.identifier);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        app.QueuePointer(app.Pointer().TouchStart(id, css, e->timestamp, app.Metrics()));
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        app.QueuePointer(app.Pointer().TouchMove(id, css, e->timestamp, app.Metrics()));
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        app.QueuePointer(app.Pointer().TouchEnd(id, css, e->timestamp, app.Metrics()));
        break;
      default:
        app.QueuePointer(app.Pointer().TouchEnd(id, std::nullopt, e->timestamp, app.Metrics()));
        break;
    }
  }
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  WebApp& app = *AppOf(user);
  const glm::dvec2 css(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      app.QueuePointer(app.Pointer().MouseDown(e->button, css, e->timestamp, app.Metrics()));
      break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      app.QueuePointer(app.Pointer().MouseMove(css, e->timestamp, app.Metrics()));
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      app.QueuePointer(app.Pointer().MouseUp(e->button, css, e->timestamp, app.Metrics()));
      break;
    default:
      break;
  }
  return EM_FALSE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  const bool taken = DomKeyTakenFromBrowser(e->code, e->ctrlKey, e->altKey, e->metaKey);
  // A key held down is told once; the browser's repeats are not.
  if (e->repeat) return taken;
  std::string name = DomKeyName(e->key, e->code, e->shiftKey);
  if (!name.empty()) AppOf(user)->QueueKey({std::move(name), type == EMSCRIPTEN_EVENT_KEYDOWN});
  return taken;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  AppOf(user)->ReleaseKeys();
  return EM_FALSE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zorvane_page_hidden(void* app) { AppOf(app)->PageHidden(); }
extern "C" EMSCRIPTEN_KEEPALIVE void zorvane_page_back(void* app) { AppOf(app)->BackGesture(); }

WebApp::WebApp(const WebAppOptions& o) : canvas_(o.canvas), renderSettings_(o.render), display_(1, 1) {}

std::unique_ptr<WebApp> WebApp::Create(const WebAppOptions& o, std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    zv_page_show_error(why.c_str());
    return nullptr;
  };
  std::unique_ptr<WebApp> app(new WebApp(o));
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The renderer draws the scene into targets of its own, multisampled
  // there; the page's buffer only takes the finished frame.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(app->canvas_.c_str(), &attributes);
  if (context <= 0)
    return fail("This browser cannot show the game: it needs WebGL 2, which is missing or switched off.");
  app->context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);

  app->FollowCanvasSize();
  app->renderer_ = MakeGlesRenderer(o.render);
  if (!app->renderer_) return fail("The game could not start its drawing (the browser's console says why).");
  app->pictureDefaults_ = app->renderer_->Defaults();
  app->runtime_ = std::make_unique<Runtime>(app->clock_, app->prefs_, app->utc_, app->display_, o.seed);
  app->runtime_->Claim().Share(app->prefs_, app->lock_, app->runtime_->Scenes());
  app->runtime_->Claim().Begin();
  app->shell_ = std::make_unique<FrameShell>(*app->runtime_);
  Haptics::SetInstance(&app->haptics_);
  WebApp* self = app.get();
  app->frameBegin_ = app->runtime_->OnFrameBegin.Subscribe([self] { self->FrameBegin(); });
  app->render_ = app->runtime_->OnRender.Subscribe([self] { self->Render(); });
  if (!app->ListenToPage()) LogWarn("web: the page would not report some of its events; input may be missing");
  return app;
}

WebApp::~WebApp() {
  Haptics::SetInstance(nullptr);
  if (runtime_) runtime_->Scenes().UnloadAll();
  shell_.reset();
  runtime_.reset();
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebApp::ListenToPage() {
  const char* c = canvas_.c_str();
  bool ok = true;
  ok &= emscripten_set_touchstart_callback(c, this, EM_FALSE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_touchmove_callback(c, this, EM_FALSE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_touchend_callback(c, this, EM_FALSE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_touchcancel_callback(c, this, EM_FALSE, OnTouch) == EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_mousedown_callback(c, this, EM_FALSE, OnMouse) == EMSCRIPTEN_RESULT_SUCCESS;
  // A drag that leaves the canvas still moves and ends the pointer.
  ok &= emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse) ==
        EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse) ==
        EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize) ==
        EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility) == EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_webglcontextlost_callback(c, this, EM_FALSE, OnContextLost) == EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_webglcontextrestored_callback(c, this, EM_FALSE, OnContextRestored) ==
        EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey) ==
        EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey) ==
        EMSCRIPTEN_RESULT_SUCCESS;
  ok &= emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur) ==
        EMSCRIPTEN_RESULT_SUCCESS;
  zv_page_listen_hide(this);
  zorvane_web_history_listen(this);
  return ok;
}

void WebApp::Start() { emscripten_request_animation_frame_loop(OnAnimationFrame, this); }

void WebApp::QueuePointer(const std::optional<PointerInput>& input) {
  if (input) queued_.push_back(*input);
}

void WebApp::PageHidden() {
  // The player may not come back: what they did is kept, and a drag in
  // progress will not hear its release. No frame may come to hand the
  // release over (a page going away gets none), and it is the release that
  // keeps the steps the drag made, so it is told here, before the save.
  hidden_ = true;
  QueuePointer(pointer_.Release());
  ReleaseKeys();
  DeliverQueued();
  prefs_.Save();
  OnPageHidden.Raise();
}

void WebApp::BackGesture() {
  QueueKey({"Escape", true});
  QueueKey({"Escape", false});
}

void WebApp::ReleaseKeys() {
  for (std::string& name : runtime_->Keys().Held()) QueueKey({std::move(name), false});
}

void WebApp::PageShown() {
  hidden_ = false;
  // The browser may have dropped what the canvas showed.
  pictures_.ForceDraw();
}

void WebApp::ContextLost() {
  // What the renderer held went with the context; a lost context takes
  // its deletions as no-ops.
  LogWarn("web: the browser took the GPU context away; the board is drawn again when it is back");
  renderer_.reset();
}

void WebApp::ContextRestored() {
  emscripten_webgl_make_context_current(context_);
  renderer_ = MakeGlesRenderer(renderSettings_);
  if (!renderer_) {
    zv_page_show_error("The game could not start its drawing again (the browser's console says why).");
    return;
  }
  LogInfo("web: the GPU context is back");
  pictures_.ForceDraw();
}

void WebApp::RunAnimationFrame(double nowMs) {
  if (hidden_ || zv_page_holds_frames()) return;
  if (!skipper_.Due(nowMs, display_.TargetFrameRate())) return;
  runtime_->RunFrame();
}

void WebApp::FollowCanvasSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
  if (cssWidth <= 0 || cssHeight <= 0) return;
  const double ratio = emscripten_get_device_pixel_ratio();
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  metrics_.cssWidth = cssWidth;
  metrics_.cssHeight = cssHeight;
  if (width == metrics_.pixelWidth && height == metrics_.pixelHeight && width == display_.Width() &&
      height == display_.Height())
    return;
  metrics_.pixelWidth = width;
  metrics_.pixelHeight = height;
  emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
  // A canvas given a new size is cleared; the shell re-lays the canvases.
  display_.SetScreenSize(width, height);
  pictures_.ForceDraw();
}

void WebApp::FrameBegin() {
  // Resizes and rotations reach the canvas's CSS size without an event
  // every browser sends; the canvas follows before any input lands on it.
  FollowCanvasSize();
  shell_->BeginFrame();
  DeliverQueued();
}

void WebApp::DeliverQueued() {
  std::vector<PointerInput> inputs;
  inputs.swap(queued_);
  for (const PointerInput& input : inputs) shell_->Deliver(input);
  std::vector<KeyInput> keys;
  keys.swap(queuedKeys_);
  for (const KeyInput& key : keys) runtime_->Keys().Deliver(key);
}

void WebApp::Render() {
  const Scene* scene = runtime_->Scenes().ActiveScene();
  if (!pictures_.Update(scene, display_, pictureDefaults_)) return;
  // Undrawn while the context is away; the picture is forced once it is back.
  if (!renderer_) return;
  renderer_->Render(pictures_.Current());
  pictures_.Drawn();
  OnFrameDrawn.Raise();
  if (!toldFirstFrame_ && scene) {
    toldFirstFrame_ = true;
    zv_page_first_frame();
  }
}

}  // namespace zorvane
