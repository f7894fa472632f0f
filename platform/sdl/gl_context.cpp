// The SDL window and its OpenGL ES 3.0 context.
#include "platform/sdl/gl_context.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/core/log.h"

// Sanitized builds: Mesa's driver takes its thread-local storage through
// __tls_get_addr in a way the address sanitizer's tracking of it misreads,
// and the leak check at exit then follows a bogus range and crashes. Without
// the tracking the check only stops scanning dynamically loaded libraries'
// thread-locals; the program's own are static and still seen. (A program
// that sets ASAN_OPTIONS still has the last word.)
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

namespace zorvane {

namespace {

bool Fail(std::string* error, const std::string& what) {
  const std::string reason = what + ": " + SDL_GetError();
  if (error) *error = reason;
  LogError("gl: ", reason);
  return false;
}

void RequestEs3() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer draws into its own buffers and only composites into the
  // window, so the window needs no depth and no multisampling of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Keeps every library loaded so far (the GL driver among them) loaded for
// the rest of the process. SDL unloads the driver with the last window; a
// test run that opens many windows would load it again each time, and a
// driver gone before exit leaves the leak checker with frames it cannot name.
void KeepLoadedLibraries() {
#if defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlContext::MakeCurrent() {
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0) return true;
  LogError("gl: cannot make the context current: ", SDL_GetError());
  return false;
}

void GlContext::Swap() { SDL_GL_SwapWindow(window_); }

void GlContext::Resize(int width, int height) { SDL_SetWindowSize(window_, std::max(width, 1), std::max(height, 1)); }

void GlContext::WindowSize(int* width, int* height) const { SDL_GetWindowSize(window_, width, height); }

void GlContext::DrawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window_, width, height); }

bool GlContext::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void GlContext::Finish() { glFinish(); }

std::unique_ptr<GlContext> CreateGlContext(int width, int height, bool visible, std::string* error) {
  std::unique_ptr<GlContext> gl(new GlContext());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, "cannot start SDL's video");
    return nullptr;
  }
  gl->videoStarted_ = true;
  RequestEs3();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  gl->window_ = SDL_CreateWindow("Zorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                                 std::max(height, 1), flags);
  if (!gl->window_) {
    Fail(error, "cannot open a window with OpenGL ES");
    return nullptr;
  }
  gl->context_ = SDL_GL_CreateContext(gl->window_);
  if (!gl->context_) {
    Fail(error, "cannot create an OpenGL ES 3.0 context");
    return nullptr;
  }
  if (!gl->MakeCurrent()) {
    Fail(error, "cannot make the OpenGL ES context current");
    return nullptr;
  }
  KeepLoadedLibraries();
  return gl;
}

}  // namespace zorvane
