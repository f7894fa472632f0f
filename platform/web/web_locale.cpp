// Reading the browser's decimal separator.
#include "platform/web/web_locale.h"

#include <string_view>

#include "platform/core/log.h"

extern "C" {
// The page's side, in web_locale.js: writes the separator as UTF-8 (cut to
// fit `capacity` with its terminator) and answers its full length in bytes.
int zorvane_web_decimal_separator(char* out, int capacity);
}

namespace zorvane {

void ApplyBrowserDecimalSeparator(Runtime& rt) {
  char text[16] = {};
  const int length = zorvane_web_decimal_separator(text, static_cast<int>(sizeof text));
  if (length <= 0 || length >= static_cast<int>(sizeof text)) {
    LogInfo("locale: no decimal separator from the browser; numbers keep the point");
    return;
  }
  rt.SetDecimalSeparator(std::string_view(text, static_cast<size_t>(length)));
}

}  // namespace zorvane
