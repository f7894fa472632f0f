// Finding the assets folder from the environment, the binary's place, or the build.
#include "app/assets_folder.h"

#include <cstdlib>
#include <system_error>

namespace zorvane {

std::filesystem::path FindAssetsFolder() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("ZORVANE_ASSETS"); env && *env) return env;
  std::error_code ec;
  // A build tree moved as a whole still finds its own assets.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path beside = exe.parent_path().parent_path() / "assets";
    if (fs::is_directory(beside, ec)) return beside;
  }
#ifdef ZORVANE_ASSETS_DIR
  return ZORVANE_ASSETS_DIR;
#else
  return "assets";
#endif
}

}  // namespace zorvane
