// The hook's two calls, made from the page's script.
#include "platform/web/page_hook.h"

#include <emscripten.h>

#include <utility>

namespace zorvane {
namespace {

struct Hook {
  std::function<std::string()> state, layout;
  std::string text;  // the last answer, alive until the next call
};

Hook& TheHook() {
  static Hook hook;
  return hook;
}

const char* Answer(const std::function<std::string()>& source) {
  Hook& hook = TheHook();
  hook.text = source ? source() : std::string();
  return hook.text.c_str();
}

}  // namespace

void SetPageHook(std::function<std::string()> state, std::function<std::string()> layout) {
  TheHook().state = std::move(state);
  TheHook().layout = std::move(layout);
}

}  // namespace zorvane

extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvane_hook_state() { return zorvane::Answer(zorvane::TheHook().state); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* zorvane_hook_layout() {
  return zorvane::Answer(zorvane::TheHook().layout);
}
