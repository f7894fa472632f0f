// Fuzzes the stored solve history: whatever it holds, reading it never
// fails, what it reads writes back to a text that reads the same, the
// averages of what it reads lie between its best and worst solve, and every
// solve shows as a short text.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "features/solve_stats.h"
#include "features/timer_script.h"
#include "fuzz/fuzz_check.h"

using namespace zorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto text = fuzz::AsText(data, size);
  SolveHistory history = ReadSolveHistory(text);
  for (const TimeSpan solve : history.solves) FUZZ_CHECK(solve >= TimeSpan::Zero());

  const SolveHistory again = ReadSolveHistory(FormatSolveHistory(history.solves));
  FUZZ_CHECK(again.unreadable == 0);
  FUZZ_CHECK(again.solves == history.solves);

  for (const size_t count : {size_t{5}, size_t{12}}) {
    const std::optional<TimeSpan> mean = TrimmedMean(history.solves, count);
    FUZZ_CHECK(mean.has_value() == (history.solves.size() >= count));
    if (!mean) continue;
    const auto last = std::span<const TimeSpan>(history.solves).last(count);
    const auto [best, worst] = std::minmax_element(last.begin(), last.end());
    FUZZ_CHECK(*best <= *mean && *mean <= *worst);
  }

  // Trimming to the limit keeps the latest solves in their order.
  std::vector<TimeSpan> kept;
  for (const TimeSpan solve : history.solves) AddSolve(kept, solve);
  FUZZ_CHECK(kept.size() == std::min(history.solves.size(), SOLVE_HISTORY_LIMIT));
  FUZZ_CHECK(std::equal(kept.rbegin(), kept.rend(), history.solves.rbegin()));

  for (const TimeSpan solve : history.solves) {
    const std::string shown = TimeText(solve, ",");
    FUZZ_CHECK(!shown.empty() && shown.size() <= 24);
  }
  return 0;
}
