// The page's hook for tests and outside tools: window.zorvane.state() and
// window.zorvane.layout() return what the game gives here, as parsed JSON.
#pragma once

#include <functional>
#include <string>

namespace zorvane {

// Either may be empty until the game has something to say; the hook then
// returns null.
void SetPageHook(std::function<std::string()> state, std::function<std::string()> layout);

}  // namespace zorvane
