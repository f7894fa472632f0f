// The game binary: the desktop window, or with --headless a run driven by its flags.
#include <cstdio>
#include <span>

#include "app/driver_options.h"
#include "app/driver_run.h"

int main(int argc, char** argv) {
  using namespace zorvane;
  const ParsedOptions parsed = ParseDriverOptions(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  if (!parsed.options) {
    std::fprintf(stderr, "zorvane: %s\nrun 'zorvane --help' for the flags\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(DriverUsage(), stdout);
    return 0;
  }
  return RunDriver(*parsed.options);
}
