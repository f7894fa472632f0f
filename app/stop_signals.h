// SIGTERM and SIGINT end a headless run as its time running out would: the
// frame under way finishes, the dumps are written and the store is finished.
// (The window hears them through SDL, as a close.)
#pragma once

namespace zorvane {

// From here on, the signals only ask the run to end.
void EndRunOnSignals();
// Whether one of them has come.
bool RunEndRequested();

}  // namespace zorvane
