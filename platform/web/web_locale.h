// The locale in the browser: numbers are shown with the decimal separator
// of the browser's language.
#pragma once

#include "platform/core/runtime.h"

namespace zorvane {

// Reads the separator from the page and gives it to the runtime; a language
// the browser cannot format for leaves the runtime's point.
void ApplyBrowserDecimalSeparator(Runtime& rt);

}  // namespace zorvane
