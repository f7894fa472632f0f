// zorvane-soak: random play on the board scenes under the sanitizer build.
//
//   zorvane-soak [--events N] [--seed S] [--scene NAME] [--per-scene N] [--hostile-store 0|1] [--trace 0|1]
//                [--min-reloads N]
//
// --hostile-store 1 (the default) spoils the stored arrangement before some
// scene loads; --trace 1 prints every event, to follow a failing seed;
// --min-reloads N fails a run in which the game reloaded its scene (the
// reset command) fewer than N times.
// Prints its seed first, so a crash can be replayed; exits 1 with the seed
// and the event index when a check fails.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "tests/soak/soak_run.h"

namespace {

template <typename T>
bool ReadNumber(std::string_view text, T& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "zorvane-soak: %s\n"
               "usage: zorvane-soak [--events N] [--seed S] [--scene NAME] [--per-scene N] [--hostile-store 0|1] [--trace 0|1]\n"
               "                    [--min-reloads N]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zorvane::soak::SoakOptions options;
  options.seed = std::random_device{}();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage("every option takes a value");
    const std::string_view value = argv[++i];
    bool ok = true;
    if (arg == "--events") {
      ok = ReadNumber(value, options.events) && options.events > 0;
    } else if (arg == "--seed") {
      ok = ReadNumber(value, options.seed);
    } else if (arg == "--scene") {
      options.scene = value;
    } else if (arg == "--hostile-store") {
      ok = value == "0" || value == "1";
      options.hostileStore = value == "1";
    } else if (arg == "--trace") {
      ok = value == "0" || value == "1";
      options.trace = value == "1";
    } else if (arg == "--min-reloads") {
      ok = ReadNumber(value, options.minGameLoads) && options.minGameLoads >= 0;
    } else if (arg == "--per-scene") {
      ok = ReadNumber(value, options.eventsPerScene) && options.eventsPerScene > 0;
    } else {
      return Usage(("unknown option " + std::string(arg)).c_str());
    }
    if (!ok) return Usage(("bad value for " + std::string(arg) + ": " + std::string(value)).c_str());
  }

  std::printf("soak: seed %llu, %ld events, %s\n", static_cast<unsigned long long>(options.seed), options.events,
              options.scene.empty() ? "every board scene in turn" : options.scene.c_str());
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const zorvane::soak::SoakResult r = zorvane::soak::RunSoak(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "soak: %ld events in %ld gestures, %ld scene loads (%ld over a spoiled store, %ld reloads by the game), %ld "
      "saves, %ld presses on other elements, %.1f s\n",
      r.events, r.gestures, r.sceneLoads, r.spoiledLoads, r.gameLoads, r.saves, r.elementsPressed, seconds);
  if (!r.failure.empty()) {
    std::printf("soak FAILED with seed %llu at %s\n", static_cast<unsigned long long>(options.seed), r.failure.c_str());
    return 1;
  }
  std::printf("soak: clean\n");
  return 0;
}
