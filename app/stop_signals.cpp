// The headless run's signal handlers: a flag, and nothing else a handler may not do.
#include "app/stop_signals.h"

#include <signal.h>

namespace zorvane {
namespace {

volatile sig_atomic_t endRequested = 0;

void OnSignal(int) { endRequested = 1; }

}  // namespace

void EndRunOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool RunEndRequested() { return endRequested != 0; }

}  // namespace zorvane
