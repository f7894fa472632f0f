// The page's way of handing over the game's files, which it fetched: the
// browser build has no file system of its own.
#include <emscripten.h>

#include <string>

#include "platform/core/whole_file.h"

extern "C" EMSCRIPTEN_KEEPALIVE void zorvane_provide_file(const char* path, const char* bytes, int size) {
  zorvane::ProvideFile(path, std::string(bytes, size > 0 ? static_cast<size_t>(size) : 0));
}
