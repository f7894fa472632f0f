// Finding the assets folder from the environment, the binary's place, or the build.
#include "app/assets_folder.h"

#include <cstdlib>
#include <system_error>

namespace zorvane {

namespace fs = std::filesystem;

fs::path InstalledAssetsFromBinary() {
#ifdef ZORVANE_INSTALLED_ASSETS
  return ZORVANE_INSTALLED_ASSETS;
#else
  return "../share/zorvane";
#endif
}

fs::path AssetsBesideBinary(const fs::path& exe) {
  std::error_code ec;
  // An installed tree finds its own data wherever it was put (a DESTDIR
  // tree runs in place), and a build tree moved as a whole its own assets.
  const fs::path candidates[] = {(exe.parent_path() / InstalledAssetsFromBinary()).lexically_normal(),
                                 exe.parent_path().parent_path() / "assets"};
  for (const fs::path& c : candidates)
    if (fs::is_directory(c, ec)) return c;
  return {};
}

fs::path FindAssetsFolder() {
  if (const char* env = std::getenv("ZORVANE_ASSETS"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    if (fs::path beside = AssetsBesideBinary(exe); !beside.empty()) return beside;
  }
#ifdef ZORVANE_ASSETS_DIR
  return ZORVANE_ASSETS_DIR;
#else
  return "assets";
#endif
}

}  // namespace zorvane
