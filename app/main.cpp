// The game binary. Until the desktop window exists it runs the game on the
// headless back end and says so.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/headless/headless_platform.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "scenes/scene_list.h"

namespace {

constexpr const char* kUsage =
    "usage: zorvane [--headless] [--scene NAME] [--fps N] [--seed N] [--seconds S] [--prefs PATH]\n"
    "  --headless      run without a window or sound (the only mode for now)\n"
    "  --scene NAME    the scene to open (default: the first of the build)\n"
    "  --fps N         fixed frame rate of the headless run (default 60)\n"
    "  --seed N        seed of the random generator (default 1)\n"
    "  --seconds S     how long to run, in seconds of game time (default 2)\n"
    "  --prefs PATH    use that preference store file (default: in memory when headless)\n";

int BadUse(const std::string& message) {
  std::fprintf(stderr, "zorvane: %s\n%s", message.c_str(), kUsage);
  return 2;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zorvane;
  bool headless = false;
  std::string scene;
  int fps = 60;
  uint64_t seed = 1;
  double seconds = 2;
  std::string prefsPath;

  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (flag == "--help" || flag == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (flag == "--headless") {
      headless = true;
    } else if (flag == "--scene") {
      auto v = value();
      if (!v || v->empty()) return BadUse("--scene needs a scene name");
      scene = *v;
    } else if (flag == "--fps") {
      auto v = value();
      auto n = v ? ParseNumber<int>(*v) : std::nullopt;
      if (!n || *n < 1 || *n > 1000) return BadUse("--fps needs a whole number of frames per second from 1 to 1000");
      fps = *n;
    } else if (flag == "--seed") {
      auto v = value();
      auto n = v ? ParseNumber<uint64_t>(*v) : std::nullopt;
      if (!n) return BadUse("--seed needs a non-negative whole number");
      seed = *n;
    } else if (flag == "--seconds") {
      auto v = value();
      auto n = v ? ParseNumber<double>(*v) : std::nullopt;
      if (!n || !(*n >= 0) || *n > 86400) return BadUse("--seconds needs a number of seconds from 0 to 86400");
      seconds = *n;
    } else if (flag == "--prefs") {
      auto v = value();
      if (!v || v->empty()) return BadUse("--prefs needs a file path");
      prefsPath = *v;
    } else {
      return BadUse("unknown flag '" + std::string(flag) + "'");
    }
  }

  if (!headless) LogInfo("the desktop window is not built yet; running headless");

  std::unique_ptr<PreferenceStore> store;
  if (!prefsPath.empty()) store = OpenSqlitePreferenceStore(prefsPath);

  HeadlessOptions options;
  options.framesPerSecond = fps;
  options.seed = seed;
  options.prefs = store.get();
  HeadlessPlatform platform(options);
  Runtime& runtime = platform.GetRuntime();
  SceneManager& scenes = runtime.Scenes();
  RegisterScenes(scenes);

  if (!scene.empty()) {
    if (scenes.IndexOf(scene) < 0) return BadUse("--scene: no scene named '" + scene + "' in this build");
    scenes.LoadScene(scene);
  } else if (scenes.SceneCount() > 0) {
    scenes.LoadScene(0);
  } else {
    LogInfo("this build has no scenes yet; running the frame loop alone");
  }

  // The first frame only loads the scene; game time starts with the scene.
  runtime.RunFrame();
  runtime.RunFor(seconds);
  platform.Prefs().Save();
  std::printf("ran %llu frames (%.3f s of game time) in scene '%s'\n",
              static_cast<unsigned long long>(runtime.FrameCount()), runtime.Now(),
              scenes.ActiveSceneName().c_str());
  return 0;
}
