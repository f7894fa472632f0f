// Fuzzes the two stored time texts, the ISO date and the span, and their
// formatters: what parses formats back to text that parses to the same value.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/core/datetime.h"

using namespace zorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = fuzz::AsText(data, size);

  // The date form has exactly one spelling per instant.
  if (const std::optional<DateTime> date = ParseIsoDate(text)) {
    FUZZ_CHECK(date->ticks >= 0);
    FUZZ_CHECK(FormatIsoDate(*date) == text);
  }
  // A span may be spelled with a short fraction or a zero day count; its
  // formatted text must read back exactly.
  if (const std::optional<TimeSpan> span = ParseSpan(text)) {
    const std::string formatted = FormatSpan(*span);
    const std::optional<TimeSpan> again = ParseSpan(formatted);
    FUZZ_CHECK(again && *again == *span);
  }

  // The input's first bytes as a value: every span and every instant of
  // years 1 to 9999 formats to a text that reads back.
  if (size >= sizeof(int64_t)) {
    int64_t ticks = 0;
    std::memcpy(&ticks, data, sizeof ticks);
    const TimeSpan span{ticks};
    const std::optional<TimeSpan> spanBack = ParseSpan(FormatSpan(span));
    FUZZ_CHECK(spanBack && *spanBack == span);

    static const int64_t lastTick = DateTime::FromParts(9999, 12, 31, 23, 59, 59, TICKS_PER_SECOND - 1).ticks;
    const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    const DateTime date{static_cast<int64_t>(magnitude % (static_cast<uint64_t>(lastTick) + 1))};
    const std::optional<DateTime> dateBack = ParseIsoDate(FormatIsoDate(date));
    FUZZ_CHECK(dateBack && *dateBack == date);
  }
  return 0;
}
